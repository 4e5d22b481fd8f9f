/*
 * Wraps one tab's engine view, its page and a PageBridge, which are owned through Qt parents.
 * Navigate increments a serial, records the address in the NavigationState, and loads it via
 * ToUrl. The engine's start, loading, title and progress reports come back through the On…
 * handlers, which update state_ and loading_ and re-emit them as the view's signals. A new tab may
 * load "about:blank" first and then the page held in delayed_page_, once the blank load ends and a
 * short timer fires. Element helpers run wrapped scripts in the bridge's own world, and only on
 * the program's "mnu:" pages.
 */
#include "browsing/BrowserView.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "browsing/AddressFixup.h"
#include "browsing/EnginePage.h"
#include "browsing/InternalPages.h"
#include "browsing/PageBridge.h"
#include "browsing/PageZoom.h"
#include "common/FaultLog.h"

namespace {

// The engine's code for a navigation that was stopped or replaced: not a failure.
constexpr int kAbortedError = -3;
// HTTP 503 is the only HTTP status handled as a failed load; other statuses show the server's
// page.
constexpr int kServiceUnavailable = 503;
// Progress above this moves kLoading to kAlmostDone.
constexpr int kAlmostDonePercent = 80;
// The start and recovery pages load this long after "about:blank".
constexpr int kFirstPageDelayMs = 100;
const QString kViewSourceScheme = QStringLiteral("view-source");

QUrl ToUrl(const QString& address) {
  if (address == internal_pages::kBlank) return QUrl(internal_pages::kAboutBlank);
  const QString full = AddressFixup::WithScheme(address);
  const QUrl url(full);
  if (url.isValid() && !url.scheme().isEmpty()) return url;
  return QUrl::fromUserInput(full);
}

// The entry whose load failed into the error page after it: going back to
// it would only fail again and push a new error page.
bool FailedIntoNext(const QList<QWebEngineHistoryItem>& items, qsizetype index) {
  // The last entry has nothing after it, so it cannot have failed into an error page.
  if (index + 1 >= items.size()) return false;
  const QString next = items[index + 1].url().toString();
  return internal_pages::IsErrorPage(next) && QUrl(internal_pages::FailedAddressOf(next)) == items[index].url();
}

QString ToAddress(const QUrl& url) { return url.toString(); }

// The program's element scripts run apart from page script and act only on
// a document that is still one of the program's pages when they arrive.
QString ElementScript(const QString& body, const QJsonArray& arguments) {
  // Arguments are inserted as a compact JSON array literal and read as a[0], a[1], so text values
  // are never spliced into the script source; on a non-"mnu:" document the function returns null.
  return QStringLiteral("(function (a) { 'use strict'; if (location.protocol !== 'mnu:') return null; %1 })(%2)")
      .arg(body, QString::fromUtf8(QJsonDocument(arguments).toJson(QJsonDocument::Compact)));
}

}  // namespace

BrowserView::BrowserView(QWebEngineProfile* profile, const PageSwitches& switches, QWidget* parent)
    : QWidget(parent),
      view_(new EngineWebView(this)),
      page_(new EnginePage(profile, view_)),
      bridge_(new PageBridge(page_)),
      switches_(switches) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_);
  view_->setPage(page_);
  // Applied after setPage so the settings reach the page the view shows.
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
            // A normal exit is ignored; any other ending is logged with its exit code, and the tab
            // asks to be closed.
            if (status == QWebEnginePage::NormalTerminationStatus) return;
            LogFault(MachineFaultText(__FILE__, __LINE__, static_cast<quint32>(exit_code), 0));
            emit CloseRequested();
          });

  // Queued: a handler may open a dialog or close the tab, which must not
  // happen inside the page's call.
  connect(bridge_, &PageBridge::AddFavoriteRequested, this, &BrowserView::AddFavoriteRequested, Qt::QueuedConnection);
  connect(bridge_, &PageBridge::InternalPageClicked, this, &BrowserView::InternalPageClicked, Qt::QueuedConnection);
  connect(bridge_, &PageBridge::PageTakesDropChanged, view_, &EngineWebView::SetPageTakesDrop);
  connect(view_, &EngineWebView::EncodingChosen, this, &BrowserView::SetEncoding);
  connect(view_, &EngineWebView::OpenInNewTabsRequested, this, &BrowserView::OpenInNewTabsRequested);
  connect(view_, &EngineWebView::FocusLeavesPage, this, &BrowserView::FocusLeavesPage);
}

BrowserView::~BrowserView() = default;

void BrowserView::Open(const QString& requested_address) {
  // No steps leaves the view untouched; one step loads at once; with more, the first loads now and
  // the last waits for the blank load to end.
  const QStringList steps = FirstNavigationSteps(requested_address);
  if (steps.isEmpty()) return;
  Navigate(steps.first());
  if (steps.size() > 1) {
    delayed_page_ = steps.last();
    // The serial is taken after the first Navigate, so any later Navigate makes the delayed page
    // stale.
    delayed_serial_ = navigation_serial_;
    blank_step_behind_ = true;
  }
}

void BrowserView::StartDelayedPage() {
  if (delayed_page_.isEmpty()) return;
  // Clearing delayed_page_ here makes the timer start only once, even if several reports about the
  // blank page arrive.
  const QString page = std::exchange(delayed_page_, {});
  const int serial = delayed_serial_;
  QTimer::singleShot(kFirstPageDelayMs, this, [this, page, serial] {
    // A navigation asked for in the meantime wins over the delayed page.
    if (serial == navigation_serial_) Navigate(page);
  });
}

void BrowserView::Navigate(const QString& address) {
  // The increment comes before loading, so a pending delayed page sees that a newer navigation
  // exists.
  ++navigation_serial_;
  state_.Navigate(address);
  LoadAddress(address);
}

void BrowserView::NavigateToHistoryEntry(int index) {
  // Nothing loads when the state has no entry at that index.
  if (const auto entry = state_.GoToHistoryEntry(index)) LoadAddress(entry->address);
}

void BrowserView::LoadAddress(const QString& address) { view_->load(ToUrl(address)); }

void BrowserView::Stop() { view_->stop(); }

void BrowserView::Reload(bool bypass_cache) {
  // An error page is reloaded by trying the address that failed again.
  const QString page = state_.PageAddress();
  // For an error page, the failed address comes from the error page's own address and is loaded
  // anew, which also resets the serial and state.
  const QString failed = internal_pages::IsErrorPage(page) ? internal_pages::FailedAddressOf(page) : QString();
  if (!failed.isEmpty()) {
    Navigate(failed);
    return;
  }
  page_->triggerAction(bypass_cache ? QWebEnginePage::ReloadAndBypassCache : QWebEnginePage::Reload);
}

int BrowserView::BackIndex() const {
  const QWebEngineHistory* history = view_->history();
  const QList<QWebEngineHistoryItem> items = history->items();
  // Example: with history [A, B, error(B)] and error(B) current, index 1 is skipped because B
  // failed into the next entry, and Back goes to A at 0.
  for (int index = history->currentItemIndex() - 1; index >= 0; --index) {
    if (!FailedIntoNext(items, index)) return index;
  }
  return -1;
}

void BrowserView::Back() {
  const int index = BackIndex();
  if (index >= 0) view_->history()->goToItem(view_->history()->itemAt(index));
}

void BrowserView::Forward() { view_->forward(); }
bool BrowserView::CanGoBack() const { return BackIndex() >= 0; }
bool BrowserView::CanGoForward() const { return view_->history()->canGoForward(); }

void BrowserView::SetZoom(int percent) {
  zoom_percent_ = percent;
  // zoom_percent_ is kept so OnLoadingChanged can apply it again to each completed document.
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
  // With videos off, media waits for a user gesture.
  settings->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, !switches.videos);
  settings->setFontSize(QWebEngineSettings::DefaultFontSize, page_zoom::DefaultFontPixels(switches.text_size_index));
  // The script switch depends on the page's scheme, so it is re-evaluated for the current URL.
  ApplyScriptSwitch(page_->url());
}

void BrowserView::ApplyScriptSwitch(const QUrl& url) {
  // The program's own pages always run their scripts.
  const bool internal = url.scheme() == internal_pages::kScheme;
  page_->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, switches_.scripts || internal);
}

void BrowserView::SetEncoding(int choice) {
  static const char* const kEncodings[] = {"GBK", "Big5", "UTF-8"};
  // Choices 1 to 3 index the table at choice - 1; any other value changes nothing.
  if (choice < 1 || choice > 3) return;
  // The engine decides a page's encoding itself; the choice is what it
  // falls back to for pages that name none.
  page_->settings()->setDefaultTextEncoding(QString::fromLatin1(kEncodings[choice - 1]));
  // The page reloads so the new fallback encoding takes effect.
  Reload(false);
}

void BrowserView::SetAccountProvider(PageExternal::AccountProvider provider) {
  bridge_->SetAccountProvider(std::move(provider));
}

bool BrowserView::IsInternalPage() const { return bridge_->IsInternalPage(); }

void BrowserView::RunElementScript(const QString& body, const QJsonArray& arguments,
                                   std::function<void(const QVariant&)> done) {
  // On a page that is not internal, done is called right away with an empty QVariant and no script
  // runs.
  if (!IsInternalPage()) {
    if (done) done({});
    return;
  }
  page_->runJavaScript(ElementScript(body, arguments), PageBridge::kWorld, done);
}

void BrowserView::ClickElement(const QString& element_id) {
  RunElementScript(QStringLiteral("var e = document.getElementById(a[0]); if (e) e.click();"), {element_id}, {});
}

void BrowserView::SetElementHtml(const QString& element_id, const QString& html) {
  RunElementScript(QStringLiteral("var e = document.getElementById(a[0]); if (e) e.innerHTML = a[1];"),
                   {element_id, html}, {});
}

void BrowserView::SetElementChecked(const QString& element_id, bool checked) {
  RunElementScript(QStringLiteral("var e = document.getElementById(a[0]); if (e) e.checked = a[1];"),
                   {element_id, checked}, {});
}

void BrowserView::ReadElementChecked(const QString& element_id, std::function<void(std::optional<bool>)> done) {
  RunElementScript(
      QStringLiteral("var e = document.getElementById(a[0]); return e && 'checked' in e ? !!e.checked : null;"),
      {element_id}, [done = std::move(done)](const QVariant& result) {
        // A result that is not a Bool, such as the null returned for a missing element or one
        // without "checked", becomes nullopt.
        done(result.typeId() == QMetaType::Bool ? std::optional<bool>(result.toBool()) : std::nullopt);
      });
}

void BrowserView::ReadElementAttribute(const QString& element_id, const QString& attribute,
                                       std::function<void(const QString&)> done) {
  // A null result converts to an empty string.
  RunElementScript(QStringLiteral("var e = document.getElementById(a[0]); return e ? e.getAttribute(a[1]) : null;"),
                   {element_id, attribute},
                   [done = std::move(done)](const QVariant& result) { done(result.toString()); });
}

void BrowserView::ReadElementValue(const QString& element_id, std::function<void(const QString&)> done) {
  RunElementScript(
      QStringLiteral("var e = document.getElementById(a[0]); return e && 'value' in e ? String(e.value) : null;"),
      {element_id}, [done = std::move(done)](const QVariant& result) { done(result.toString()); });
}

void BrowserView::ReadCheckedBoxes(const QString& id_prefix, std::function<void(const QStringList&)> done) {
  RunElementScript(QStringLiteral("return Array.prototype.filter.call("
                                  "document.querySelectorAll('input[type=checkbox]'),"
                                  " function (e) { return e.checked && e.id.indexOf(a[0]) === 0; })"
                                  ".map(function (e) { return e.id; });"),
                   {id_prefix}, [done = std::move(done)](const QVariant& result) { done(result.toStringList()); });
}

void BrowserView::CallPageFunction(const QString& name, const QStringList& arguments) {
  if (!IsInternalPage()) return;
  // The page's functions live in the page's own world.
  const QString call = QStringLiteral("var f = window[a[0]]; if (typeof f === 'function') f.apply(window, a[1]);");
  // MainWorld lets the call see the page's window functions; ElementScript still limits it to
  // "mnu:" documents.
  page_->runJavaScript(ElementScript(call, {name, QJsonArray::fromStringList(arguments)}), QWebEngineScript::MainWorld);
}

QString BrowserView::Title() const { return page_->title(); }

void BrowserView::OnNavigationStarted(const QUrl& url) {
  // The script switch follows the new URL before its document runs.
  ApplyScriptSwitch(url);
  // When the state rejects the start, neither the loading state nor the address text changes.
  if (!state_.NavigationStarted(ToAddress(url))) return;
  SetLoading(TabModel::Loading::kLoading);
  emit AddressBarTextChanged(state_.AddressBarText());
}

QString BrowserView::LoadedAddress(const QWebEngineLoadingInfo& info) const {
  // A page's source loads under the page's own address: only the view's
  // address tells it apart, so it is never taken for the page itself.
  const QString address = ToAddress(info.url());
  return page_->url().scheme() == kViewSourceScheme ? kViewSourceScheme + u':' + address : address;
}

void BrowserView::OnLoadingChanged(const QWebEngineLoadingInfo& info) {
  const QString address = LoadedAddress(info);
  // The engine drops a navigation asked for while the blank page still
  // loads: the page after it waits for the blank page's end.
  if (info.status() != QWebEngineLoadingInfo::LoadStartedStatus && address == internal_pages::kAboutBlank)
    StartDelayedPage();
  switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
      return;
    case QWebEngineLoadingInfo::LoadStoppedStatus:
      SetLoading(TabModel::Loading::kNone);
      return;
    case QWebEngineLoadingInfo::LoadFailedStatus: {
      const bool http_error = info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain;
      // For HTTP errors only 503 fails; in other domains every code but the aborted one fails. For
      // example, 404 falls through as a completed load, and an aborted load just ends the loading
      // state.
      const bool failed = http_error ? info.errorCode() == kServiceUnavailable : info.errorCode() != kAbortedError;
      if (failed) {
        SetLoading(TabModel::Loading::kNone);
        // The error page is loaded only when the state provides one for this address.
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
  // Zoom is set again after each completed load when it differs from the default percent.
  if (zoom_percent_ != page_zoom::kDefaultPercent) view_->setZoomFactor(page_zoom::EngineFactor(zoom_percent_));
  state_.NavigationCompleted(address, page_->title());
  if (blank_step_behind_ && address != internal_pages::kAboutBlank) {
    // The blank page a new tab loads first is no page to go back to.
    blank_step_behind_ = false;
    // The history is cleared once, at the first completed load that is not the blank page.
    view_->history()->clear();
  }
  SetLoading(TabModel::Loading::kNone);
  emit HistoryChanged();
  emit AddressBarTextChanged(state_.AddressBarText());
  emit DocumentCompleted(address, page_->title());
  // The pending click is used only when an internal page completes; otherwise it waits for a later
  // one.
  if (!pending_click_.isEmpty() && IsInternalPage()) ClickElement(std::exchange(pending_click_, {}));
}

void BrowserView::OnTitleChanged(const QString& title) {
  // A title the state maps to an error page replaces the current page with that error page for the
  // current address, and the title is not emitted.
  if (const std::optional<QString> error_page = NavigationState::ErrorPageForTitle(title)) {
    Navigate(internal_pages::ErrorPageFor(*error_page, state_.CurrentAddress()));
    return;
  }
  emit TitleChanged(title);
}

void BrowserView::OnProgress(int percent) {
  // Values outside the range are clamped, for example -5 becomes 0 and 120 becomes 100.
  progress_percent_ = qBound(0, percent, 100);
  // Only kLoading moves to kAlmostDone, so a page that has already finished is not marked as
  // loading again.
  if (progress_percent_ > kAlmostDonePercent && loading_ == TabModel::Loading::kLoading)
    SetLoading(TabModel::Loading::kAlmostDone);
  emit ProgressChanged(progress_percent_);
}

void BrowserView::SetLoading(TabModel::Loading loading) {
  // Repeating the same state emits nothing.
  if (loading_ == loading) return;
  loading_ = loading;
  emit LoadingChanged(loading);
}
