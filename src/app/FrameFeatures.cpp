/*
 * Builds the address and search bars, places them in the frame's bands, and wires the tab host,
 * the tool bar and the session records to them with signal connections. In the constructor,
 * CreateBars must run first, because every later step uses address_bar_ or search_bar_. The router
 * stages are added only once the bars exist, and the destructor removes the same three handlers.
 * FollowActiveView holds a single loading connection to the active view and replaces it on each
 * change, so the address bar's loading state tracks that view alone.
 */
#include "app/FrameFeatures.h"

#include <QFileInfo>

#include "app/AppConfig.h"
#include "app/BrowsingSession.h"
#include "app/ClosedPagesMenu.h"
#include "app/CpuLoadSampler.h"
#include "app/MainFrame.h"
#include "app/MainToolBar.h"
#include "app/StartPageSearch.h"
#include "browsing/BrowserView.h"
#include "browsing/InternalPages.h"
#include "browsing/OfflineErrorHint.h"
#include "browsing/PageCommands.h"
#include "browsing/SearchAddress.h"
#include "browsing/TabHost.h"
#include "browsing/XAddrBar.h"
#include "browsing/XAddressEdit.h"
#include "browsing/XSearchBar.h"
#include "browsing/XSearchEdit.h"
#include "commands/Commands.h"

FrameFeatures::FrameFeatures(MainFrame& frame, BrowsingSession& session, OfflineMode& offline)
    : frame_(frame),
      page_commands_(new PageCommands(frame.Tabs(), frame.Config(), offline, &frame)),
      session_commands_(session.Records(),
                        [&frame](const QString& address) { frame.Tabs().OpenTabRightOfActive(address); }) {
  CreateBars(session);
  // Both belong to this object as their parent.
  new OfflineErrorHint(frame.Tabs(), offline, this);
  new StartPageSearch(frame.Tabs(), [this](const QString& text) { address_bar_->OpenText(text); }, this);
  ConnectAddressBar();
  ConnectSearchBar();
  ConnectClosedPages(session.Records());
  FeedSessionRecords(session.Records());
  frame_.Router().Add(CommandRouter::Stage::kBars, address_bar_);
  frame_.Router().Add(CommandRouter::Stage::kTabs, page_commands_);
  frame_.Router().Add(CommandRouter::Stage::kTabs, &session_commands_);
  connect(&frame_.Tabs(), &TabHost::ActiveViewChanged, this, &FrameFeatures::FollowActiveView);
  connect(&frame_.Tabs(), &TabHost::FocusLeavesPage, this, &FrameFeatures::MoveFocusOutOfPage);
  // Called once directly, so the bar's loading state matches the view that is active before any
  // change signal arrives.
  FollowActiveView(frame_.Tabs().ActiveView());
}

FrameFeatures::~FrameFeatures() {
  // session_commands_ is a member of this object and dies with it, so its router entry has to go
  // here first.
  frame_.Router().Remove(address_bar_);
  frame_.Router().Remove(page_commands_);
  frame_.Router().Remove(&session_commands_);
}

void FrameFeatures::CreateBars(BrowsingSession& session) {
  engines_ = SearchEngines::LoadShared(session.Recent().Path());

  BarServices services;
  services.config = &frame_.Config();
  services.recent = &session.Recent();
  services.history = &session.History().Index();
  services.engines = &engines_;
  services.palette = frame_.Skin();
  // The files folder is the absolute directory of the recent list's file; the closed-pages menu
  // uses it as well.
  files_folder_ = QFileInfo(session.Recent().Path()).absolutePath();
  services.files_folder = files_folder_;
  // The bars read the sampler's latest value through this function, which stays 0 until a running
  // sampler has stored a reading.
  services.cpu_load_percent = &CpuLoadPercent;
  // Evaluated on each call, so it describes the tab active at that moment; with no active view it
  // returns an empty Page.
  services.active_page = [this]() -> AddressBarText::Page {
    BrowserView* view = frame_.Tabs().ActiveView();
    if (!view) return {};
    const QString address = view->State().CurrentAddress();
    return {view->Title(), address, internal_pages::FailedAddressOf(address)};
  };
  address_bar_ = new XAddrBar(services, &frame_);
  address_bar_->setObjectName(QStringLiteral("XAddrBar"));
  address_bar_->setFocusProxy(address_bar_->Edit());
  search_bar_ = new XSearchBar(services, &frame_);
  search_bar_->setObjectName(QStringLiteral("XSearchBar"));
  search_bar_->setFocusProxy(search_bar_->Edit());
  frame_.SetBand(Band::kAddress, address_bar_);
  frame_.SetBand(Band::kSearch, search_bar_);
}

void FrameFeatures::ConnectAddressBar() {
  TabHost& tabs = frame_.Tabs();
  connect(address_bar_, &XAddrBar::NavigateRequested, &tabs, &TabHost::NavigateActive);
  connect(address_bar_, &XAddrBar::OpenInNewTabRequested, &tabs, &TabHost::OpenTabRightOfActive);
  connect(address_bar_, &XAddrBar::SearchRequested, search_bar_, [this](const QString& keywords) {
    search_bar_->SetKeyword(keywords);
    // The keywords are copied into the search bar's field and the search runs there, tagged as
    // coming from the address bar.
    search_bar_->Search(true, SearchAddress::kFromAddressBar);
  });
  connect(address_bar_, &XAddrBar::StopRequested, this, [&tabs] {
    if (BrowserView* view = tabs.ActiveView()) view->Stop();
  });
  connect(address_bar_, &XAddrBar::RefreshRequested, this, [&tabs] {
    if (BrowserView* view = tabs.ActiveView()) view->Reload(false);
  });
  connect(address_bar_, &XAddrBar::FocusPageRequested, this, [&tabs] {
    if (BrowserView* view = tabs.ActiveView()) view->setFocus(Qt::OtherFocusReason);
  });
  connect(&tabs, &TabHost::ActiveAddressChanged, address_bar_, [this](const QString& text) {
    // NavigationState decides from the address whether the bar takes focus, and that one flag is
    // passed for both of SetAddress's flags.
    const bool takes_focus = NavigationState::AddressBarTakesFocus(text);
    address_bar_->SetAddress(text, takes_focus, takes_focus);
  });
  connect(&frame_, &MainFrame::AddressListRequested, address_bar_, &XAddrBar::ShowTypedList);
}

void FrameFeatures::ConnectSearchBar() {
  TabHost& tabs = frame_.Tabs();
  connect(search_bar_, &XSearchBar::OpenInNewTabRequested, &tabs, [&tabs](const QString& address, bool activate) {
    // A search tab opens at the position after the active one; whether it becomes active is passed
    // through from the search bar.
    tabs.OpenTab(tabs.Model().ActivePosition() + 1, address, activate);
  });
  connect(&tabs, &TabHost::ActiveTitleChanged, search_bar_, &XSearchBar::SetActiveTitle);
}

void FrameFeatures::FeedSessionRecords(SessionRecords& records) {
  connect(&frame_.Tabs(), &TabHost::PageCompleted, &records,
          [&records](int tab_id, const QString& address, const QString& title) {
            records.PageCompleted(tab_id, {address, title});
          });
  connect(&frame_.Tabs(), &TabHost::TabGone, &records,
          [&records](int tab_id, const QString& address, const QString& title) {
            records.TabGone(tab_id, {address, title});
          });
}

void FrameFeatures::ConnectClosedPages(SessionRecords& records) {
  MainToolBar* tool_bar = frame_.ToolBar();
  connect(tool_bar, &MainToolBar::ReopenClosedClicked, this, [this] { frame_.Router().Route(kCmdReopenClosedPage); });
  connect(tool_bar, &MainToolBar::ClosedPagesMenuShowing, this, [this, &records](QMenu* menu) {
    // The menu is refilled each time it is about to show, so it lists the records as they are at
    // that moment.
    closed_pages_menu::Fill(menu, records.ClosedNewestFirst(), files_folder_);
  });
  connect(tool_bar, &MainToolBar::ClosedPagesMenuChosen, this, [this, &records](int item_id) {
    if (item_id == closed_pages_menu::kClear) records.ClearClosed();
    else if (item_id >= closed_pages_menu::kFirstPage) session_commands_.Reopen(item_id - closed_pages_menu::kFirstPage);
  });
}

void FrameFeatures::FollowActiveView(BrowserView* view) {
  // The old connection is dropped first, so a previously active view can no longer change the
  // bar's loading state.
  disconnect(active_loading_);
  address_bar_->SetLoading(view && view->LoadingState() != TabModel::Loading::kNone);
  if (!view) return;
  active_loading_ = connect(view, &BrowserView::LoadingChanged, address_bar_, [this](TabModel::Loading loading) {
    address_bar_->SetLoading(loading != TabModel::Loading::kNone);
  });
}

void FrameFeatures::MoveFocusOutOfPage(bool forward) {
  // Tab wraps round to the first bar; Shift+Tab goes to the bar just above the page.
  QWidget* target = forward ? static_cast<QWidget*>(address_bar_) : static_cast<QWidget*>(search_bar_);
  // A hidden first choice falls back to the other bar; if both are hidden, focus stays where it
  // is.
  if (!target->isVisible()) target = forward ? static_cast<QWidget*>(search_bar_) : address_bar_;
  if (target->isVisible()) target->setFocus(Qt::TabFocusReason);
}
