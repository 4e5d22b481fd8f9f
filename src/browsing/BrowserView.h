#pragma once

#include <QIcon>
#include <QWidget>
#include <functional>
#include <optional>

#include "browsing/EngineWebView.h"
#include "browsing/NavigationState.h"
#include "browsing/PageExternal.h"
#include "browsing/TabModel.h"

class EnginePage;
class PageBridge;
class QWebEngineNewWindowRequest;
class QWebEngineProfile;
class QWebEngineLoadingInfo;
class QJsonArray;

// One tab's page: the engine's view plus the navigation rules around it
// (internal pages, error pages, own history, zoom, text size, encodings),
// the page bridge and the element helpers of the program's own pages.
class BrowserView : public QWidget {
  Q_OBJECT

 public:
  // The "WebSet" options the engine follows. "ActiveX" and "ExecJava" have
  // nothing to switch: the engine runs neither.
  struct PageSwitches {
    bool images = true;   // "ShowMap"
    bool scripts = true;  // "ExecScripts"; the program's own pages always run theirs
    int text_size_index = 2;  // 0 largest .. 4 smallest
    bool videos = true;   // "ShowVedio": media may start without a click
  };

  BrowserView(QWebEngineProfile* profile, const PageSwitches& switches, QWidget* parent = nullptr);
  ~BrowserView() override;

  // The first navigation of a new view; an empty address leaves the view to
  // the engine (a page's new window fills it).
  void Open(const QString& requested_address);
  void Navigate(const QString& address);
  void NavigateToHistoryEntry(int index);
  void Stop();
  // On an error page: loads the address that failed again.
  void Reload(bool bypass_cache);
  // Leaves an error page for the page before the one that failed.
  void Back();
  void Forward();
  bool CanGoBack() const;
  bool CanGoForward() const;

  int Zoom() const { return zoom_percent_; }
  void SetZoom(int percent);
  void ApplyZoomCommand(int command);
  void SetPageSwitches(const PageSwitches& switches);
  // 1: GBK, 2: Big5, 3: UTF-8 for pages that do not name their encoding.
  void SetEncoding(int choice);

  // Where "IsLogin" and "GetUsername" of the program's pages get their answer;
  // without one there is no account.
  void SetAccountProvider(PageExternal::AccountProvider provider);

  // Element helpers for the program's own pages ("mnu:"). On any other page
  // they do nothing and callbacks get the empty answer. Callbacks run later,
  // and not at all when the page goes away first.
  bool IsInternalPage() const;
  void ClickElement(const QString& element_id);
  // `html` is trusted markup: whatever comes from the web in it must be escaped.
  void SetElementHtml(const QString& element_id, const QString& html);
  void SetElementChecked(const QString& element_id, bool checked);
  void ReadElementChecked(const QString& element_id, std::function<void(std::optional<bool>)> done);
  // The attribute as written in the page; empty when missing.
  void ReadElementAttribute(const QString& element_id, const QString& attribute,
                            std::function<void(const QString&)> done);
  // What the user typed into a field; empty when there is no such field.
  void ReadElementValue(const QString& element_id, std::function<void(const QString&)> done);
  // Ids of the checked check boxes whose id starts with `id_prefix`, in page order.
  void ReadCheckedBoxes(const QString& id_prefix, std::function<void(const QStringList&)> done);
  // Calls the page's own function `name` with text arguments.
  void CallPageFunction(const QString& name, const QStringList& arguments);
  // Clicks `element_id` once, when the next internal page completes.
  void SetPendingClick(const QString& element_id) { pending_click_ = element_id; }

  const NavigationState& State() const { return state_; }
  QString Title() const;
  TabModel::Loading LoadingState() const { return loading_; }
  EnginePage* Page() const { return page_; }
  QWebEngineView* EngineView() const { return view_; }

 signals:
  void TitleChanged(const QString& title);
  void IconChanged(const QIcon& icon);
  void AddressBarTextChanged(const QString& text);
  void LoadingChanged(TabModel::Loading loading);
  void StatusTextChanged(const QString& text);
  void ProgressChanged(int percent);
  void HistoryChanged();
  // The document at `address` finished loading (also a server's own error page).
  void DocumentCompleted(const QString& address, const QString& title);
  void ZoomChanged(int percent);
  // Handled at once by the frame: the request is valid only during the call.
  void NewWindowRequested(QWebEngineNewWindowRequest& request);
  // The page's process ended abnormally or stopped answering.
  void CloseRequested();
  // A page's "AddFavorite" after a user action: the frame opens the dialog.
  void AddFavoriteRequested(const QString& address, const QString& title);
  // A click on an element with an id in one of the program's pages.
  void InternalPageClicked(const QString& page_name, const QString& element_id);
  // Dropped links, addresses and files: each in a new tab right of the active one.
  void OpenInNewTabsRequested(const QStringList& addresses);
  // Tab (forward) or Shift+Tab left the page: the frame moves focus to its bars.
  void FocusLeavesPage(bool forward);

 private:
  void LoadAddress(const QString& address);
  void StartDelayedPage();
  void OnNavigationStarted(const QUrl& url);
  // The address of the document a load report concerns.
  QString LoadedAddress(const QWebEngineLoadingInfo& info) const;
  void OnLoadingChanged(const QWebEngineLoadingInfo& info);
  void OnTitleChanged(const QString& title);
  void OnProgress(int percent);
  void SetLoading(TabModel::Loading loading);
  void ApplyScriptSwitch(const QUrl& url);
  // The engine history entry Back goes to, or -1.
  int BackIndex() const;
  void RunElementScript(const QString& body, const QJsonArray& arguments, std::function<void(const QVariant&)> done);

  EngineWebView* view_;
  EnginePage* page_;
  PageBridge* bridge_;
  QString pending_click_;
  NavigationState state_;
  PageSwitches switches_;
  int zoom_percent_ = 100;
  int navigation_serial_ = 0;  // counts Navigate calls
  // The start or recovery page a new tab opens once its blank page has loaded.
  QString delayed_page_;
  int delayed_serial_ = 0;
  // The engine's list still holds that blank page behind the first real one.
  bool blank_step_behind_ = false;
  int progress_percent_ = 0;
  TabModel::Loading loading_ = TabModel::Loading::kNone;
};
