#pragma once

#include <QList>
#include <QString>
#include <optional>

// The addresses a browser view keeps and the rules that move them: what was
// asked for, the last address that was not an error page, what is loaded,
// what the address bar shows, and the view's own list of visited pages for
// the back and forward lists.
class NavigationState {
 public:
  struct HistoryEntry {
    QString title;
    QString address;
    bool operator==(const HistoryEntry&) const = default;
  };

  const QString& LastRealAddress() const { return last_real_; }
  // The page the view last started or completed, error pages left out.
  const QString& CurrentAddress() const { return current_; }
  // The page the view shows, error pages included.
  const QString& PageAddress() const { return page_; }
  // While an error page is shown the address that failed stays visible.
  QString AddressBarText() const;

  // The view is asked to load `address`.
  void Navigate(const QString& address);
  // A top-level navigation starts; returns false for addresses that change
  // nothing further ("mailto:", "javascript:").
  bool NavigationStarted(const QString& address);
  // A top-level navigation completed with this title and address.
  void NavigationCompleted(const QString& address, const QString& title);

  const QList<HistoryEntry>& History() const { return history_; }
  int HistoryIndex() const { return history_index_; }
  // Entries before / after the current one, nearest first.
  QList<HistoryEntry> BackEntries() const;
  QList<HistoryEntry> ForwardEntries() const;
  // Makes entry `index` current and returns it, for a navigation from the list.
  std::optional<HistoryEntry> GoToHistoryEntry(int index);

  // The error page for a page title that some servers and resolvers give
  // their own error pages, or nothing for an ordinary title.
  static std::optional<QString> ErrorPageForTitle(const QString& title);
  // Where a failed top-level load goes: an error page with the failed address,
  // or nothing when the failure is left alone.
  static std::optional<QString> PageForFailedLoad(const QString& failed_address);
  // A blank or start page waits for an address: the address bar takes the
  // focus with its text selected.
  static bool AddressBarTakesFocus(const QString& shown_address);
  // "http://" in front of an address with neither "//" nor ":".
  static QString WithScheme(const QString& address);

 private:
  QString last_real_;
  QString current_;
  QString page_;
  QString shown_;
  QList<HistoryEntry> history_;
  int history_index_ = -1;
  bool by_history_ = false;
};

// The first navigation of a new view: the start and recovery pages load only
// after "about:blank" has.
QStringList FirstNavigationSteps(const QString& requested_address);
