/*
 * Keeps one web view per tab in a stacked widget, keyed by the tab id of a TabModel that the tab
 * strip also shows. Opening goes through the model first, which either reuses a tab to navigate or
 * creates one; a new tab then gets a view that is made and wired up. The model's close and
 * activation signals remove views and switch the stack. Each view's signals carry its tab id,
 * which is mapped back to a position when they arrive, and they are forwarded as Active… signals
 * only while that tab is active.
 */
#include "browsing/TabHost.h"

#include <QCoreApplication>
#include <QStackedWidget>
#include <QTimer>
#include <QToolTip>
#include <QWebEngineHistory>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineView>

#include "app/AppConfig.h"
#include "browsing/EnginePage.h"
#include "browsing/InternalPages.h"
#include "browsing/PageSwitchOptions.h"
#include "browsing/ScriptAddress.h"
#include "browsing/TabDetach.h"
#include "browsing/XTabBar.h"
#include "platform/MemoryTrim.h"

namespace {

constexpr int kTrimDelayMs = 1000;
// Memory is returned to the system only when more than 100 MiB is resident, checked one second
// after a tab closes.
constexpr qint64 kTrimAboveBytes = 100LL * 1024 * 1024;
// Where the blocked pop-up tip shows: from the frame's lower right corner.
constexpr int kTipFromRight = 155;
constexpr int kTipFromBottom = 18;

// The address shown may already be that of a navigation not yet done, while
// the document is still ours: both count.
bool ShowsInternalPage(const BrowserView& view) {
  return view.IsInternalPage() ||
         view.EngineView()->history()->currentItem().url().scheme() == internal_pages::kScheme;
}

}  // namespace

TabHost::TabHost(AppConfig& config, QWebEngineProfile* profile, QWidget* parent_widget)
    : QObject(parent_widget),
      config_(config),
      profile_(profile),
      bar_(new XTabBar(&model_, parent_widget)),
      host_view_(new QStackedWidget(parent_widget)) {
  host_view_->setObjectName(QStringLiteral("XHostView"));
  // The model starts with the stored lock. The bar asks the configuration on each call whether an
  // address is a home page, so it sees later changes to the list.
  model_.SetLocked(config_.tab_lock != 0);
  bar_->SetHomePageTest([this](const QString& address) { return config_.home_pages.contains(address); });

  connect(&model_, &TabModel::TabClosed, this,
          [this](int position, int tab_id, bool) { OnTabClosed(position, tab_id); });
  connect(&model_, &TabModel::ActiveChanged, this, [this](int position, int) { OnActiveChanged(position); });
  connect(bar_, &XTabBar::DetachRequested, this, &TabHost::Detach);
}

TabHost::~TabHost() = default;

int TabHost::OpenTab(int position, const QString& address, bool activate) {
  // The model decides whether an existing tab is navigated or a new one is created, and at which
  // position.
  const TabModel::OpenResult result = model_.OpenTab(position, address, activate);
  switch (result.action) {
    case TabModel::OpenResult::Action::kNavigateBlank:
    case TabModel::OpenResult::Action::kNavigateActive:
      if (BrowserView* view = ViewAt(result.position)) NavigateView(*view, result.address);
      return result.position;
    case TabModel::OpenResult::Action::kCreated:
      break;
  }
  BrowserView* view = CreateView(model_.IdAt(result.position));
  // Without a view, the new tab is closed again and -1 is returned, so callers must check the
  // result.
  if (!view) {
    model_.Close(result.position, true);
    return -1;
  }
  view->Open(result.address);
  return result.position;
}

int TabHost::OpenTabRightOfActive(const QString& address) {
  return OpenTab(model_.ActivePosition() + 1, address, true);
}

void TabHost::CloseAll() {
  model_.CloseAll();
  OpenStartPageWhenEmpty();
}

void TabHost::OpenStartPageWhenEmpty() {
  if (model_.Count() == 0) OpenTab(0, internal_pages::kStart, true);
}

BrowserView* TabHost::ViewAt(int position) const { return views_.value(model_.IdAt(position)); }

BrowserView* TabHost::ActiveView() const { return ViewAt(model_.ActivePosition()); }

void TabHost::NavigateActive(const QString& address) {
  // With no active view, the address opens in a new first tab instead.
  if (BrowserView* view = ActiveView()) NavigateView(*view, NavigationState::WithScheme(address));
  else OpenTab(0, NavigationState::WithScheme(address), true);
}

void TabHost::NavigateView(BrowserView& view, const QString& address) {
  // Script run in one of the program's own pages would have that page's
  // reach into the program.
  if (IsScriptAddress(address) && ShowsInternalPage(view)) return;
  // Tells the page's pop-up filter about this navigation before it starts.
  view.Page()->Popups().SentByUser();
  view.Navigate(address);
}

QStringList TabHost::Addresses() const {
  QStringList addresses;
  for (int position = 0; position < model_.Count(); ++position) addresses.append(model_.AddressAt(position));
  return addresses;
}

BrowserView* TabHost::CreateView(int tab_id) {
  // An id of 0 gets no view, and OpenTab then closes the tab.
  if (tab_id == 0) return nullptr;
  auto* view = new BrowserView(profile_, PageSwitchesOf(config_), host_view_);
  view->SetAccountProvider([this] {
    // No network-favorites sign-in exists yet: the stored account name only.
    return PageExternal::Account{false, config_.user_id};
  });
  views_.insert(tab_id, view);
  host_view_->addWidget(view);
  ConnectView(view, tab_id);
  // The model has already reported the activation before this view existed, so a view made for the
  // active tab is brought forward here.
  if (IsActive(tab_id)) OnActiveChanged(model_.PositionOf(tab_id));
  return view;
}

void TabHost::ConnectView(BrowserView* view, int tab_id) {
  // Every handler captures the tab id rather than the position and looks the position up when the
  // signal arrives, so moving or closing other tabs does not send it to the wrong tab.
  connect(view, &BrowserView::TitleChanged, this, [this, tab_id](const QString& title) {
    model_.SetTitle(model_.PositionOf(tab_id), title);
    if (IsActive(tab_id)) emit ActiveTitleChanged(title);
  });
  connect(view, &BrowserView::IconChanged, this,
          [this, tab_id](const QIcon& icon) { bar_->SetTabIcon(model_.PositionOf(tab_id), icon); });
  connect(view, &BrowserView::LoadingChanged, this,
          [this, tab_id](TabModel::Loading loading) { model_.SetLoading(model_.PositionOf(tab_id), loading); });
  connect(view, &BrowserView::AddressBarTextChanged, this, [this, view, tab_id](const QString& text) {
    // The model stores the view's current address, while the signal forwards the address bar text,
    // which can differ from it.
    model_.SetAddress(model_.PositionOf(tab_id), view->State().CurrentAddress());
    if (IsActive(tab_id)) emit ActiveAddressChanged(text);
  });
  connect(view, &BrowserView::StatusTextChanged, this, [this, tab_id](const QString& text) {
    if (IsActive(tab_id)) emit ActiveStatusTextChanged(text);
  });
  connect(view, &BrowserView::ProgressChanged, this, [this, tab_id](int percent) {
    if (IsActive(tab_id)) emit ActiveProgressChanged(percent);
  });
  connect(view, &BrowserView::HistoryChanged, this, [this, tab_id] {
    if (IsActive(tab_id)) emit ActiveHistoryChanged();
  });
  connect(view, &BrowserView::DocumentCompleted, this, [this, tab_id](const QString& address, const QString& title) {
    emit PageCompleted(tab_id, address, title);
  });
  connect(view, &BrowserView::InternalPageClicked, this,
          [this, tab_id](const QString& page_name, const QString& element_id) {
            emit InternalPageClicked(tab_id, page_name, element_id);
          });
  connect(view, &BrowserView::AddFavoriteRequested, this, &TabHost::AddFavoriteRequested);
  connect(view, &BrowserView::OpenInNewTabsRequested, this, [this](const QStringList& addresses) {
    for (const QString& address : addresses) OpenTabRightOfActive(address);
  });
  connect(view, &BrowserView::FocusLeavesPage, this, [this, tab_id](bool forward) {
    if (IsActive(tab_id)) emit FocusLeavesPage(forward);
  });
  connect(view, &BrowserView::NewWindowRequested, this,
          [this, tab_id](QWebEngineNewWindowRequest& request) { OnNewWindow(tab_id, request); });
  // Queued, so the tab is closed from the event loop after the view's signal has returned, not
  // inside it.
  connect(view, &BrowserView::CloseRequested, this,
          [this, tab_id] { model_.Close(model_.PositionOf(tab_id)); }, Qt::QueuedConnection);
}

bool TabHost::IsActive(int tab_id) const { return model_.ActivePosition() == model_.PositionOf(tab_id); }

void TabHost::OnTabClosed(int, int tab_id) {
  // The opener may keep another window open.
  if (BrowserView* opener = views_.value(unrequested_openers_.take(tab_id)))
    opener->Page()->Popups().UnrequestedClosed();
  if (QPointer<BrowserView> view = views_.take(tab_id)) {
    emit TabGone(tab_id, view->State().CurrentAddress(), view->Title());
    host_view_->removeWidget(view);
    view->deleteLater();
  }
  // While CloseAll runs, the model reports each tab in turn; CloseAll opens the start page once
  // afterwards, so it is skipped here.
  if (!model_.IsClosingAll()) OpenStartPageWhenEmpty();
  // Each close schedules its own check, so several closes in a row give several checks.
  QTimer::singleShot(kTrimDelayMs, this, [] {
    if (platform::ResidentBytes() > kTrimAboveBytes) platform::ReturnFreeMemory();
  });
}

void TabHost::OnActiveChanged(int position) {
  BrowserView* view = ViewAt(position);
  if (view) {
    host_view_->setCurrentWidget(view);
    view->setFocus();
  }
  emit ActiveViewChanged(view);
  // With no view, the address bar text and the title are sent empty, which clears what the frame
  // shows.
  emit ActiveAddressChanged(view ? view->State().AddressBarText() : QString());
  emit ActiveTitleChanged(view ? view->Title() : QString());
}

void TabHost::OnNewWindow(int requester_id, QWebEngineNewWindowRequest& request) {
  BrowserView* requester = views_.value(requester_id);
  if (!requester) return;
  // The filter decides from whether the user started the request, the requesting page's address
  // and the configuration.
  const PopupFilter::Verdict verdict =
      requester->Page()->Popups().Decide(request.isUserInitiated(), requester->State().CurrentAddress(), config_);
  if (verdict == PopupFilter::Verdict::kBlocked) {
    // Only a blocked verdict is counted and shows the tip; other refusals stay silent.
    ++config_.block_count;
    ShowPopupBlockedTip();
  }
  // A request that is not opened is refused.
  if (verdict != PopupFilter::Verdict::kOpen) return;
  // A blank tab opens to the right of the active one and is activated or not as the configuration
  // says; the request is then loaded into its page.
  const int position = OpenTab(model_.ActivePosition() + 1, QString(), config_.new_page_actived != 0);
  BrowserView* view = ViewAt(position);
  if (!view) return;
  view->SetZoom(requester->Zoom());
  if (!request.isUserInitiated()) {
    // A pop-up the user did not ask for records its opener, so that OnTabClosed can tell the
    // opener when the pop-up closes.
    view->Page()->Popups().OpenedUnasked();
    unrequested_openers_.insert(model_.IdAt(position), requester_id);
  }
  request.openIn(view->Page());
}

void TabHost::ShowPopupBlockedTip() {
  QWidget* frame = bar_->window();
  // The tip sits 155 px left of and 18 px above the frame's lower right corner, mapped to global
  // coordinates.
  const QPoint corner(frame->width() - kTipFromRight, frame->height() - kTipFromBottom);
  QToolTip::showText(frame->mapToGlobal(corner), kPopupBlockedTip, frame);
}

void TabHost::Detach(int position) {
  const QString address = model_.AddressAt(position);
  // The address is read before the close, because afterwards the position no longer names this
  // tab.
  model_.Close(position);
  StartDetachedProcess(BuildDetachCommand(QCoreApplication::applicationFilePath(), address));
}
