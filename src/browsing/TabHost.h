#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include "browsing/BrowserView.h"
#include "browsing/TabModel.h"

struct AppConfig;
class QStackedWidget;
class QWebEngineNewWindowRequest;
class QWebEngineProfile;
class XTabBar;

// The frame's tabs: the model, the strip that draws it, and the host view
// that shows the active tab's page. Applies the model's decisions to the
// browser views and keeps model and views in step.
class TabHost : public QObject {
  Q_OBJECT

 public:
  // The tip shown when the pop-up filter refuses a window.
  static inline const QString kPopupBlockedTip = QStringLiteral("拦截到一个弹窗广告");

  TabHost(AppConfig& config, QWebEngineProfile* profile, QWidget* parent_widget);
  ~TabHost() override;

  TabModel& Model() { return model_; }
  XTabBar* Bar() const { return bar_; }
  QStackedWidget* HostView() const { return host_view_; }
  QWebEngineProfile* Profile() const { return profile_; }

  // Opens `address` at `position` (see TabModel::OpenTab); returns the position
  // of the tab that shows it, or -1.
  int OpenTab(int position, const QString& address, bool activate);
  // Right of the active tab (at 0 with none), activated.
  int OpenTabRightOfActive(const QString& address);
  // From the last to the first; the frame is then left with the start page.
  void CloseAll();
  BrowserView* ViewAt(int position) const;
  BrowserView* ViewOf(int tab_id) const { return views_.value(tab_id); }
  BrowserView* ActiveView() const;
  // The address the frame navigates: the active tab, or a new one when there is none.
  void NavigateActive(const QString& address);
  // The address every tab shows, in strip order.
  QStringList Addresses() const;

 signals:
  void ActiveViewChanged(BrowserView* view);
  // The active view's address bar text, title, status text or progress changed.
  void ActiveAddressChanged(const QString& text);
  void ActiveTitleChanged(const QString& title);
  void ActiveStatusTextChanged(const QString& text);
  void ActiveProgressChanged(int percent);
  void ActiveHistoryChanged();
  // A tab's document completed; a tab was closed while showing a page.
  void PageCompleted(int tab_id, const QString& address, const QString& title);
  void TabGone(int tab_id, const QString& address, const QString& title);
  // A click on an element with an id in one of the program's pages.
  void InternalPageClicked(int tab_id, const QString& page_name, const QString& element_id);
  // A page asked to add a page to the favorites; the frame shows the dialog.
  void AddFavoriteRequested(const QString& address, const QString& title);
  // Tab or Shift+Tab left the active page.
  void FocusLeavesPage(bool forward);

 private:
  BrowserView* CreateView(int tab_id);
  void ConnectView(BrowserView* view, int tab_id);
  void OnTabClosed(int position, int tab_id);
  void OnActiveChanged(int position);
  // Navigates an existing tab; a script address never runs in the program's own pages.
  void NavigateView(BrowserView& view, const QString& address);
  void OnNewWindow(int requester_id, QWebEngineNewWindowRequest& request);
  void ShowPopupBlockedTip();
  // A frame with no tab shows the start page.
  void OpenStartPageWhenEmpty();
  void Detach(int position);
  bool IsActive(int tab_id) const;

  AppConfig& config_;
  QWebEngineProfile* profile_;
  TabModel model_;
  XTabBar* bar_;
  QStackedWidget* host_view_;
  QHash<int, QPointer<BrowserView>> views_;  // by tab id
  // Tabs that windows nobody asked for opened, and the tab of their opener.
  QHash<int, int> unrequested_openers_;
};
