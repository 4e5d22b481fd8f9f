#pragma once

#include <QObject>
#include <QString>
#include <vector>

// The frame's tabs in strip order and the rules that change them. A tab is
// known by its zero-based position (-1: none); its id never changes while it
// lives, so views, icons and widgets key their data by id and survive moves.
//
// Every change is made first and announced afterwards, so a slot always sees
// the finished state: an insertion that activates emits TabInserted and then
// ActiveChanged, closing the active tab emits TabClosed and then ActiveChanged.
// Whenever there is a tab, one of them is active.
//
// The model also keeps the strip's scroll state (first visible item and how
// many items fit), because the closing rules depend on it; the bar reports the
// number that fits after each layout.
class TabModel : public QObject {
  Q_OBJECT

 public:
  // Loading state shown on a tab's item.
  enum class Loading {
    kNone = 0,        // idle: the page's icon is shown
    kAlmostDone = 1,  // past 80 percent of the progress
    kLoading = 2,     // a top-level navigation is under way
  };
  Q_ENUM(Loading)

  enum class Change { kTitle, kLoading, kAddress };
  Q_ENUM(Change)

  // What OpenTab decided. For kNavigateBlank and kNavigateActive no tab was
  // made: the caller tells the tab at `position` to navigate to `address`.
  // For kCreated the tab was inserted at `position` and the caller creates its
  // view opened with `address`; when that fails it closes the tab silently.
  struct OpenResult {
    enum class Action { kNavigateBlank, kNavigateActive, kCreated };
    Action action = Action::kCreated;
    int position = -1;
    QString address;
  };

  explicit TabModel(QObject* parent = nullptr);

  int Count() const { return static_cast<int>(tabs_.size()); }
  bool IsValid(int position) const { return position >= 0 && position < Count(); }
  int ActivePosition() const { return PositionOf(active_id_); }
  int IdAt(int position) const;  // 0 when there is no such tab
  int PositionOf(int tab_id) const;
  QString AddressAt(int position) const;
  QString TitleAt(int position) const;
  // What the strip shows: the title, or the address while there is none.
  QString LabelAt(int position) const;
  Loading LoadingAt(int position) const;
  bool AnyLoading() const;
  // The first tab whose address equals `address`, or -1.
  int FindByAddress(const QString& address) const;

  // Opens `address` for the tab left of `position`, its usual opener. When
  // that tab shows "about:blank" it takes the address itself; when it shows
  // "mnu:start" a new address other than the start page goes to the active
  // tab ("http://" in front of a bare host). Otherwise a tab is inserted: at
  // the head for position < 1, at the end for position >= Count(), else before
  // `position`. It becomes active unless `activate` is off, in which case its
  // left neighbour is (none at the head). The model records the address at
  // once in every case; the caller applies the rest of the result.
  OpenResult OpenTab(int position, const QString& address, bool activate);
  void Activate(int position);
  // Wrap around; nothing with fewer than 2 tabs.
  void ActivatePrevious();
  void ActivateNext();
  // `silent` is handed on with TabClosed: the tab's view never came to be.
  void Close(int position, bool silent = false);
  // Every tab but the active one, from the last to the first.
  void CloseOthers();
  // From the last to the first; IsClosingAll() holds while the tabs go.
  void CloseAll();
  bool IsClosingAll() const { return closing_all_; }
  // A target at or after the end appends. Nothing when from = to or either is
  // no tab.
  void Move(int from, int to);

  void SetAddress(int position, const QString& address);
  void SetTitle(int position, const QString& title);
  void SetLoading(int position, Loading loading);

  // "TabLock": a locked strip drags nothing, and a single tab never drags.
  void SetLocked(bool locked) { locked_ = locked; }
  bool IsLocked() const { return locked_; }
  bool CanDrag() const { return !locked_ && Count() >= 2; }

  int FirstVisible() const { return first_visible_; }
  // 0 (no layout yet) counts as room for every tab.
  void SetVisibleCount(int count);
  bool AllFit() const { return visible_count_ <= 0 || Count() <= visible_count_; }
  bool CanScrollLeft() const { return first_visible_ > 0; }
  bool CanScrollRight() const { return first_visible_ < MaxFirstVisible(); }
  void ScrollBy(int items);

 signals:
  void TabInserted(int position);
  void TabClosed(int position, int tab_id, bool silent);
  // `previous_position` is where the previously active tab is now, -1 when it
  // was closed or there was none.
  void ActiveChanged(int position, int previous_position);
  void TabMoved(int from, int to);
  void TabChanged(int position, TabModel::Change change);
  void FirstVisibleChanged(int first_visible);

 private:
  struct Tab {
    int id = 0;
    QString address;
    QString title;
    Loading loading = Loading::kNone;
  };

  int Insert(int position, const QString& address, bool activate);
  // The tab that becomes active when the active tab at `position` closes.
  int SuccessorOfActive(int position);
  int MaxFirstVisible() const;
  // Scrolls the least that shows the active tab; used when the mark moves,
  // never when the user scrolled away on purpose.
  void KeepActiveVisible();
  // Emits ActiveChanged and FirstVisibleChanged for what changed since.
  void Announce(int previous_active_id, int first_before);

  std::vector<Tab> tabs_;
  int next_id_ = 1;
  int active_id_ = 0;
  bool closing_all_ = false;
  bool locked_ = false;
  int first_visible_ = 0;
  int visible_count_ = 0;
};
