#include "browsing/BrowserView.h"

#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "browsing/EnginePage.h"
#include "browsing/InternalPages.h"
#include "browsing/PageZoom.h"
#include "common/FaultLog.h"

namespace {

// The engine's code for a navigation that was stopped or replaced: not a failure.
constexpr int kAbortedError = -3;
constexpr int kServiceUnavailable = 503;
constexpr int kAlmostDonePercent = 80;
// The start and recovery pages load this long after "about:blank".
constexpr int kFirstPageDelayMs = 100;

QUrl ToUrl(const QString& address) {
  if (address == internal_pages::kBlank) return QUrl(internal_pages::kAboutBlank);
  const QUrl url(address);
  if (url.isValid() && !url.scheme().isEmpty()) return url;
  return QUrl::fromUserInput(NavigationState::WithScheme(address));
}

QString ToAddress(const QUrl& url) { return url.toString(); }

}  // namespace

BrowserView::BrowserView(QWebEngineProfile* profile, const PageSwitches& switches, QWidget* parent)
    : QWidget(parent), view_(new QWebEngineView(this)), page_(new EnginePage(profile, view_)), switches_(switches) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_);
  view_->setPage(page_);
  SetPageSwitches(switches);

  connect(page_, &EnginePage::MainFrameNavigationStarted, this, &BrowserView::OnNavigationStarted);
  connect(page_, &QWebEnginePage::loadingChanged, this, &BrowserView::OnLoadingChanged);
  connect(page_, &QWebEnginePage::titleChanged, this, &BrowserView::OnTitleChanged);
  connect(page_, &QWebEnginePage::loadProgress, this, &BrowserView::OnProgress);
  connect(page_, &QWebEnginePage::iconChanged, this, &BrowserView::IconChanged);
  connect(page_, &QWebEnginePage::linkHovered, this,
          [this](const QString& url) { emit StatusTextChanged(url); });
  connect(page_, &QWebEnginePage::newWindowRequested, this,
          [this](QWebEngineNewWindowRequest& request) { emit NewWindowRequested(request); });
  connect(page_, &QWebEnginePage::renderProcessTerminated, this,
          [this](QWebEnginePage::RenderProcessTerminationStatus status, int exit_code) {
            if (status == QWebEnginePage::NormalTerminationStatus) return;
            LogFault(MachineFaultText(__FILE__, __LINE__, static_cast<quint32>(exit_code), 0));
            emit CloseRequested();
          });
}

BrowserView::~BrowserView() = default;

void BrowserView::Open(const QString& requested_address) {
  const QStringList steps = FirstNavigationSteps(requested_address);
  if (steps.isEmpty()) return;
  Navigate(steps.first());
  if (steps.size() > 1) {
    const QString page = steps.last();
    QTimer::singleShot(kFirstPageDelayMs, this, [this, page] { Navigate(page); });
  }
}

void BrowserView::Navigate(const QString& address) {
  state_.Navigate(address);
  LoadAddress(address);
}

void BrowserView::NavigateToHistoryEntry(int index) {
  if (const auto entry = state_.GoToHistoryEntry(index)) LoadAddress(entry->address);
}

void BrowserView::LoadAddress(const QString& address) { view_->load(ToUrl(address)); }

void BrowserView::Stop() { view_->stop(); }

void BrowserView::Reload(bool bypass_cache) {
  page_->triggerAction(bypass_cache ? QWebEnginePage::ReloadAndBypassCache : QWebEnginePage::Reload);
}

void BrowserView::Back() { view_->back(); }
void BrowserView::Forward() { view_->forward(); }
bool BrowserView::CanGoBack() const { return view_->history()->canGoBack(); }
bool BrowserView::CanGoForward() const { return view_->history()->canGoForward(); }

void BrowserView::SetZoom(int percent) {
  zoom_percent_ = percent;
  view_->setZoomFactor(page_zoom::EngineFactor(percent));
  emit ZoomChanged(percent);
}

void BrowserView::ApplyZoomCommand(int command) {
  if (const std::optional<int> zoom = page_zoom::ForCommand(command, zoom_percent_)) SetZoom(*zoom);
}

void BrowserView::SetPageSwitches(const PageSwitches& switches) {
  switches_ = switches;
  QWebEngineSettings* settings = page_->settings();
  settings->setAttribute(QWebEngineSettings::AutoLoadImages, switches.images);
  settings->setFontSize(QWebEngineSettings::DefaultFontSize, page_zoom::DefaultFontPixels(switches.text_size_index));
  ApplyScriptSwitch(page_->url());
}

void BrowserView::ApplyScriptSwitch(const QUrl& url) {
  // The program's own pages always run their scripts.
  const bool internal = url.scheme() == internal_pages::kScheme;
  page_->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, switches_.scripts || internal);
}

void BrowserView::SetEncoding(int choice) {
  static const char* const kEncodings[] = {"GBK", "Big5", "UTF-8"};
  if (choice < 1 || choice > 3) return;
  // The engine decides a page's encoding itself; the choice is what it
  // falls back to for pages that name none.
  page_->settings()->setDefaultTextEncoding(QString::fromLatin1(kEncodings[choice - 1]));
  Reload(false);
}

QString BrowserView::Title() const { return page_->title(); }
QIcon BrowserView::Icon() const { return page_->icon(); }

void BrowserView::OnNavigationStarted(const QUrl& url) {
  ApplyScriptSwitch(url);
  if (!state_.NavigationStarted(ToAddress(url))) return;
  SetLoading(TabModel::Loading::kLoading);
  emit AddressBarTextChanged(state_.AddressBarText());
}

void BrowserView::OnLoadingChanged(const QWebEngineLoadingInfo& info) {
  const QString address = ToAddress(info.url());
  switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
      return;
    case QWebEngineLoadingInfo::LoadStoppedStatus:
      SetLoading(TabModel::Loading::kNone);
      return;
    case QWebEngineLoadingInfo::LoadFailedStatus: {
      const bool http_error = info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain;
      const bool failed = http_error ? info.errorCode() == kServiceUnavailable : info.errorCode() != kAbortedError;
      if (failed) {
        SetLoading(TabModel::Loading::kNone);
        if (const std::optional<QString> error_page = NavigationState::PageForFailedLoad(address)) Navigate(*error_page);
        return;
      }
      if (!http_error) {
        SetLoading(TabModel::Loading::kNone);
        return;
      }
      // Other HTTP statuses show the server's own page: a completed load.
      break;
    }
    case QWebEngineLoadingInfo::LoadSucceededStatus:
      break;
  }
  if (zoom_percent_ != page_zoom::kDefaultPercent) view_->setZoomFactor(page_zoom::EngineFactor(zoom_percent_));
  state_.NavigationCompleted(address, page_->title());
  SetLoading(TabModel::Loading::kNone);
  emit HistoryChanged();
  emit AddressBarTextChanged(state_.AddressBarText());
  emit DocumentCompleted(address, page_->title());
}

void BrowserView::OnTitleChanged(const QString& title) {
  if (const std::optional<QString> error_page = NavigationState::ErrorPageForTitle(title)) {
    Navigate(internal_pages::ErrorPageFor(*error_page, state_.CurrentAddress()));
    return;
  }
  emit TitleChanged(title);
}

void BrowserView::OnProgress(int percent) {
  progress_percent_ = qBound(0, percent, 100);
  if (progress_percent_ > kAlmostDonePercent && loading_ == TabModel::Loading::kLoading)
    SetLoading(TabModel::Loading::kAlmostDone);
  emit ProgressChanged(progress_percent_);
}

void BrowserView::SetLoading(TabModel::Loading loading) {
  if (loading_ == loading) return;
  loading_ = loading;
  emit LoadingChanged(loading);
}
