#pragma once

#include <QIcon>
#include <QWidget>

#include "browsing/NavigationState.h"
#include "browsing/TabModel.h"

class EnginePage;
class QWebEngineNewWindowRequest;
class QWebEngineProfile;
class QWebEngineView;
class QWebEngineLoadingInfo;

// One tab's page: the engine's view plus the navigation rules around it
// (internal pages, error pages, own history, zoom, text size, encodings).
class BrowserView : public QWidget {
  Q_OBJECT

 public:
  struct PageSwitches {
    bool images = true;
    bool scripts = true;
    int text_size_index = 2;  // 0 largest .. 4 smallest
  };

  BrowserView(QWebEngineProfile* profile, const PageSwitches& switches, QWidget* parent = nullptr);
  ~BrowserView() override;

  // The first navigation of a new view; an empty address leaves the view to
  // the engine (a page's new window fills it).
  void Open(const QString& requested_address);
  void Navigate(const QString& address);
  void NavigateToHistoryEntry(int index);
  void Stop();
  void Reload(bool bypass_cache);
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

  const NavigationState& State() const { return state_; }
  QString Title() const;
  QIcon Icon() const;
  int ProgressPercent() const { return progress_percent_; }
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

 private:
  void LoadAddress(const QString& address);
  void OnNavigationStarted(const QUrl& url);
  void OnLoadingChanged(const QWebEngineLoadingInfo& info);
  void OnTitleChanged(const QString& title);
  void OnProgress(int percent);
  void SetLoading(TabModel::Loading loading);
  void ApplyScriptSwitch(const QUrl& url);

  QWebEngineView* view_;
  EnginePage* page_;
  NavigationState state_;
  PageSwitches switches_;
  int zoom_percent_ = 100;
  int progress_percent_ = 0;
  TabModel::Loading loading_ = TabModel::Loading::kNone;
};
