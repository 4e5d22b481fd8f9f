/*
 * Builds and runs the browser's frameless top-level window. The constructor first registers the
 * command handlers on the router by stage. It then lays out the rows from top to bottom: the rebar
 * (caption with menu bar, navigation row, favorites row), the tab strip, the splitter body, the
 * find bar and the status bar. Each band's widget is kept in bands_, so SetBand can swap a
 * placeholder for a real bar and ApplyBandVisibility can show or hide every band from the config.
 * In full screen a timer polls the cursor to reveal the bars. Because the system frame is off,
 * resizing is done here through a border margin and a system resize.
 */
#include "app/MainFrame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QWindow>

#include "app/AboutDialog.h"
#include "app/AppConfig.h"
#include "app/BossKeyDialog.h"
#include "app/CloseFrameDialog.h"
#include "app/FrameCaption.h"
#include "app/FrameCommands.h"
#include "app/FrameInputFilter.h"
#include "app/FrameMenus.h"
#include "app/MainToolBar.h"
#include "app/RegistryKeys.h"
#include "app/X11GlobalHotKey.h"
#include "app/XMenuBar.h"
#include "app/XSystemButtonBar.h"
#include "app/XTitleBar.h"
#include "browsing/BrowserView.h"
#include "browsing/HungTabWatchdog.h"
#include "browsing/InternalPages.h"
#include "browsing/PageZoom.h"
#include "browsing/TabCommands.h"
#include "browsing/TabHost.h"
#include "browsing/TabMenuBuilder.h"
#include "browsing/UntrustedText.h"
#include "browsing/XTabBar.h"
#include "commands/AcceleratorTable.h"
#include "commands/Commands.h"
#include "platform/Registry.h"

namespace {

// Width of the resize grab zone along each edge. It is also the layout margin that keeps child
// widgets out of that zone unless the frame is maximised or full screen.
constexpr int kResizeBorder = 4;
// Cursor poll period for revealing the bars in full screen.
constexpr int kRevealIntervalMs = 500;
constexpr int kInitialBarWidth = 250;
constexpr int kBarRowHeight = 26;
constexpr int kStatusBarHeight = 22;

// Every command a menu item, the tab strip's menu or an accelerator sends:
// what no handler takes yet is the pending handler's.
QSet<int> MenuAndKeyCommands() {
  QSet<int> ids = frame_menus::Commands();
  // Ids from all three sources merge into one set, so an id that appears in several sources counts
  // once.
  for (const int id : TabMenuBuilder::Commands()) ids.insert(id);
  for (const Accelerator& accelerator : accelerators::Table()) ids.insert(accelerator.command);
  return ids;
}

// Rows sit flush with 2-pixel spacing; callers override the margins where they need them.
QHBoxLayout* RowLayout(QWidget* row) {
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  return layout;
}

}  // namespace

MainFrame::MainFrame(AppConfig& config, QWebEngineProfile* profile, QWidget* parent)
    : MainFrame(config, profile, CreateSystemHotKey(), parent) {}

// boss_key_ dereferences hot_key_, which works only because hot_key_ is declared before boss_key_
// in the class. Swapping their declarations would dereference an empty pointer.
MainFrame::MainFrame(AppConfig& config, QWebEngineProfile* profile, std::unique_ptr<GlobalHotKey> hot_key,
                     QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      config_(config),
      tabs_(new TabHost(config, profile, this)),
      frame_commands_(std::make_unique<FrameCommands>(*this)),
      tab_commands_(std::make_unique<TabCommands>(*tabs_, config)),
      ad_filter_toggles_(config),
      pending_commands_(MenuAndKeyCommands()),
      hot_key_(std::move(hot_key)),
      boss_key_(config, *hot_key_) {
  setObjectName(QStringLiteral("VelloBR_FRAME"));
  setMouseTracking(true);
  RegisterHandlers();

  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(0);
  layout->addWidget(BuildRebar());
  // TabHost owns the tab strip, so its band slot is filled by hand rather than through
  // Placeholder.
  bands_[static_cast<int>(Band::kTabStrip)] = tabs_->Bar();
  layout->addWidget(tabs_->Bar());
  tabs_->Bar()->SetColors(skin_.tab_strip);
  // Stretch 1 gives the body all spare height, while the bar rows keep their fixed heights.
  layout->addWidget(BuildBody(), 1);
  layout->addWidget(Placeholder(Band::kFindBar, "XFindBar", kBarRowHeight));
  layout->addWidget(BuildStatusPlaceholder());
  // Margins, visibility and caption are applied once here because none of their triggers (state
  // change, toggle, title change) has fired yet.
  UpdateFrameMargins();
  ApplyBandVisibility();
  UpdateCaption(QString());

  reveal_timer_.setInterval(kRevealIntervalMs);
  // QCursor::pos is in global coordinates; mapping it into the frame's coordinates matches what
  // FullScreenReveal compares against.
  connect(&reveal_timer_, &QTimer::timeout, this, [this] { RevealBarsAt(mapFromGlobal(QCursor::pos())); });
  connect(&boss_key_, &BossKey::ToggleRequested, this, &MainFrame::ToggleHidden);
  // Kept as a raw pointer so the destructor can delete it before the boss key it consults.
  input_filter_ = new FrameInputFilter(this, router_, boss_key_);

  ConnectTabs();
  ConnectToolBar();
  StartHungTabWatchdogWhenAsked();
  // Reads the boss-key options only after the toggle signal is connected.
  boss_key_.ApplyOptions();
}

MainFrame::~MainFrame() {
  // The filter asks the boss key about every click; it goes first.
  delete input_filter_;
}

void MainFrame::RegisterHandlers() {
  // pending_commands_ was built from every menu, tab-menu and accelerator id, so it sits in the
  // last stage behind the real handlers.
  router_.Add(CommandRouter::Stage::kFrame, frame_commands_.get());
  router_.Add(CommandRouter::Stage::kTabs, tab_commands_.get());
  router_.Add(CommandRouter::Stage::kRest, &ad_filter_toggles_);
  router_.Add(CommandRouter::Stage::kPending, &pending_commands_);
}

QWidget* MainFrame::BuildRebar() {
  rebar_ = new QWidget(this);
  rebar_->setObjectName(QStringLiteral("Rebar"));
  auto* rows = new QVBoxLayout(rebar_);
  rows->setContentsMargins(0, 0, 0, 2);
  rows->setSpacing(1);

  title_bar_ = new XTitleBar(rebar_);
  // The menu bar is a child of the title bar, so it shares the caption row, and it sends its
  // commands through the router.
  menu_bar_ = new XMenuBar(router_, title_bar_);
  title_bar_->SetMenuBar(menu_bar_);
  title_bar_->SetColors(skin_.caption);
  bands_[static_cast<int>(Band::kMenuBar)] = menu_bar_;
  rows->addWidget(title_bar_);

  navigation_row_ = new QWidget(rebar_);
  QHBoxLayout* navigation = RowLayout(navigation_row_);
  tool_bar_ = new MainToolBar(navigation_row_);
  bands_[static_cast<int>(Band::kMainToolBar)] = tool_bar_;
  navigation->addWidget(tool_bar_);
  navigation->addWidget(Placeholder(Band::kAddress, "XAddrBar", kBarRowHeight), 1);
  navigation->addWidget(Placeholder(Band::kSearch, "XSearchBar", kBarRowHeight));
  // The address bar stretches but never narrows below 250 pixels; the search bar stays at exactly
  // 250.
  BandWidget(Band::kAddress)->setMinimumWidth(kInitialBarWidth);
  BandWidget(Band::kSearch)->setFixedWidth(kInitialBarWidth);
  rows->addWidget(navigation_row_);

  favorites_row_ = new QWidget(rebar_);
  QHBoxLayout* favorites = RowLayout(favorites_row_);
  // Favorites row bands are 24 pixels high, two less than the navigation row.
  favorites->addWidget(Placeholder(Band::kFavorites, "XFavBar", kBarRowHeight - 2), 1);
  favorites->addWidget(Placeholder(Band::kExpansion, "XExpandBar", kBarRowHeight - 2));
  rows->addWidget(favorites_row_);

  connect(title_bar_, &XTitleBar::MaximizeToggled, this, &MainFrame::ToggleMaximized);
  XSystemButtonBar* buttons = title_bar_->SystemButtons();
  connect(buttons, &XSystemButtonBar::MinimizeClicked, this, &QWidget::showMinimized);
  connect(buttons, &XSystemButtonBar::MaximizeClicked, this, &MainFrame::ToggleMaximized);
  connect(buttons, &XSystemButtonBar::CloseClicked, this, &QWidget::close);
  return rebar_;
}

QWidget* MainFrame::BuildBody() {
  body_ = new QSplitter(Qt::Horizontal, this);
  // Neither pane can be dragged down to zero width.
  body_->setChildrenCollapsible(false);
  QWidget* side_bar = Placeholder(Band::kSideBar, "XSideBar", 0);
  side_bar->setMinimumWidth(config_.side_bar_width);
  body_->addWidget(tabs_->HostView());
  // "MovedSideBar" puts the side bar on the right.
  body_->insertWidget(config_.moved_side_bar ? 1 : 0, side_bar);
  // The host view's index depends on where the side bar went, so it is looked up. Stretch 1 gives
  // the host view the extra width on resize.
  body_->setStretchFactor(body_->indexOf(tabs_->HostView()), 1);
  return body_;
}

QWidget* MainFrame::Placeholder(Band band, const char* name, int height) {
  auto* widget = new QWidget(this);
  widget->setObjectName(QString::fromLatin1(name));
  // Height 0 leaves the height free, as for the side bar.
  if (height > 0) widget->setFixedHeight(height);
  bands_[static_cast<int>(band)] = widget;
  return widget;
}

QWidget* MainFrame::BuildStatusPlaceholder() {
  QWidget* status_bar = Placeholder(Band::kStatusBar, "StateBar", kStatusBarHeight);
  status_text_ = new QLabel(status_bar);
  // Link addresses and status texts are the page's words, never markup.
  status_text_->setTextFormat(Qt::PlainText);
  progress_text_ = new QLabel(status_bar);
  zoom_text_ = new QLabel(status_bar);
  zoom_text_->setObjectName(QStringLiteral("ZoomText"));
  zoom_text_->setToolTip(QStringLiteral("网页大小"));
  QHBoxLayout* layout = RowLayout(status_bar);
  layout->setContentsMargins(6, 0, 6, 0);
  layout->setSpacing(12);
  layout->addWidget(status_text_, 1);
  layout->addWidget(progress_text_);
  layout->addWidget(zoom_text_);
  // Fills the zoom label before any tab exists, so it starts at the default percent.
  UpdateZoom();
  return status_bar;
}

void MainFrame::SetBand(Band band, QWidget* widget) {
  const int index = static_cast<int>(band);
  QWidget* old = bands_[index];
  // A refused call returns before touching anything, so the old widget stays in place.
  if (!widget || band == Band::kMenuBar || band == Band::kTabStrip || widget == old) return;
  // The side bar lives in the splitter, which has no layout, so it is swapped by splitter index.
  // Every other placeholder sits in its parent's layout: a bar row or the frame itself.
  if (old && body_->indexOf(old) >= 0) {
    body_->replaceWidget(body_->indexOf(old), widget);
  } else if (old) {
    old->parentWidget()->layout()->replaceWidget(old, widget);
  }
  bands_[index] = widget;
  // Deleted later so that any event it is handling can finish. Because bands_ holds QPointer, a
  // widget destroyed elsewhere reads as null and is skipped.
  if (old) old->deleteLater();
  ApplyBandVisibility();
}

void MainFrame::ToggleBand(Band band) {
  frame_bands::Toggle(config_, band);
  ApplyBandVisibility();
}

void MainFrame::ApplyBandVisibility() {
  // Outside full screen the top area is always allowed; in full screen only while the reveal state
  // says the bars are shown.
  const bool top_shown = !full_screen_ || reveal_.BarsShown();
  for (int i = 0; i < kBandCount; ++i) {
    const Band band = static_cast<Band>(i);
    if (!bands_[i]) continue;
    bool shown = frame_bands::IsShown(config_, band);
    // The tab strip sits outside the rebar, so it needs the full-screen check itself. The status
    // bar never shows in full screen.
    if (band == Band::kTabStrip) shown = shown && top_shown;
    if (band == Band::kStatusBar) shown = shown && !full_screen_;
    bands_[i]->setVisible(shown);
  }
  const auto any_shown = [this](std::initializer_list<Band> bands) {
    return std::any_of(bands.begin(), bands.end(), [this](Band band) { return frame_bands::IsShown(config_, band); });
  };
  // A row whose bands are all off is hidden, so it takes no height.
  navigation_row_->setVisible(any_shown({Band::kMainToolBar, Band::kAddress, Band::kSearch}));
  favorites_row_->setVisible(any_shown({Band::kFavorites, Band::kExpansion}));
  rebar_->setVisible(top_shown);
}

bool MainFrame::BarAreaShown() const { return rebar_->isVisible(); }

// One past the bottom of the lowest visible top bar, in frame coordinates: the tab strip, else the
// rebar, else 0. Example: a tab strip ending at y=79 gives 80.
int MainFrame::BarAreaBottom() const {
  if (tabs_->Bar()->isVisible()) return tabs_->Bar()->geometry().bottom() + 1;
  return rebar_->isVisible() ? rebar_->geometry().bottom() + 1 : 0;
}

void MainFrame::SetFullScreen(bool on) {
  if (on == full_screen_) return;
  full_screen_ = on;
  config_.full_screen = on ? 1 : 0;
  // Entering and leaving both start with the bars hidden, so the reveal state never carries over.
  reveal_.Reset();
  if (on) {
    was_maximized_ = isMaximized();
    // The restore rectangle is taken before showFullScreen changes the geometry. When maximised,
    // normalGeometry holds the size to return to.
    normal_rect_ = was_maximized_ ? normalGeometry() : geometry();
    showFullScreen();
    raise();
    activateWindow();
    // The timer runs only while in full screen.
    reveal_timer_.start();
  } else {
    reveal_timer_.stop();
    if (was_maximized_) {
      showMaximized();
    } else {
      showNormal();
      setGeometry(normal_rect_);
    }
  }
  // changeEvent recomputes the margins again when the window state change actually arrives.
  UpdateFrameMargins();
  ApplyBandVisibility();
}

QRect MainFrame::RectangleToSave(const QRect& work_area) const {
  // In full screen geometry() is the screen, so the remembered pre-full-screen state is saved
  // instead.
  if (full_screen_) return was_maximized_ ? work_area : normal_rect_;
  return isMaximized() ? work_area : geometry();
}

void MainFrame::RevealBarsAt(QPoint frame_point) {
  // Outside full screen the call does nothing. Band visibility is reapplied only when the bars'
  // visibility flipped.
  if (full_screen_ && reveal_.Update(frame_point, size(), BarAreaBottom())) ApplyBandVisibility();
}

void MainFrame::FocusAddressBar() {
  QWidget* address = BandWidget(Band::kAddress);
  // A hidden address bar is never focused, so the request does nothing while the bar is off.
  if (address && address->isVisible()) address->setFocus(Qt::ShortcutFocusReason);
}

void MainFrame::FocusNextPane() {
  QWidget* address = BandWidget(Band::kAddress);
  QWidget* focus = QApplication::focusWidget();
  // isAncestorOf also counts an editor inside the address bar widget.
  const bool in_address = address && focus && (focus == address || address->isAncestorOf(focus));
  BrowserView* view = tabs_->ActiveView();
  // From the address bar focus goes to the page. From anywhere else, or when no tab exists, it
  // goes to the address bar.
  if (in_address && view) view->setFocus(Qt::TabFocusReason);
  else FocusAddressBar();
}

void MainFrame::OpenAddress(const QString& address) { tabs_->OpenTabRightOfActive(address); }

void MainFrame::BringForward() {
  // showNormal undoes minimising; show brings back a frame the boss key hid.
  if (isMinimized()) showNormal();
  else show();
  raise();
  activateWindow();
}

void MainFrame::ShowFirstTime(const QRect& saved, const QRect& work_area) {
  // Covers the work area even where nothing carries out the maximised state
  // (no window manager).
  setGeometry(saved);
  // A saved rectangle equal to the work area is how RectangleToSave records the maximised state.
  if (saved == work_area) showMaximized();
  else show();
  // Without a window manager nobody else gives the window the input focus.
  activateWindow();
}

void MainFrame::ToggleHidden() {
  // A minimised frame counts as hidden, so the boss key brings it back instead of hiding it.
  if (isVisible() && !isMinimized()) hide();
  else BringForward();
}

void MainFrame::ToggleMaximized() {
  // Maximising is ignored in full screen. Leaving full screen restores the maximised state from
  // was_maximized_.
  if (full_screen_) return;
  if (isMaximized()) showNormal();
  else showMaximized();
}

void MainFrame::ShowBossKeyDialog() {
  BossKeyDialog dialog(config_.boss_hot_key, this);
  if (dialog.exec() != QDialog::Accepted) return;
  // A cancelled dialog or no chosen key leaves the key unchanged.
  if (const std::optional<int> key = dialog.ChosenKey()) boss_key_.ChangeKey(*key);
}

void MainFrame::ShowAboutDialog() {
  AboutDialog dialog(this);
  dialog.exec();
}

void MainFrame::closeEvent(QCloseEvent* event) {
  // closing_ limits the confirmation to one time. Any later close event is accepted without asking
  // and does not emit CloseAccepted again.
  if (!closing_) {
    if (!ConfirmFrameClose(this, tabs_->Model().Count(), config_.tip_close)) {
      event->ignore();
      return;
    }
    closing_ = true;
    emit CloseAccepted();
  }
  event->accept();
}

void MainFrame::changeEvent(QEvent* event) {
  if (event->type() == QEvent::WindowStateChange) {
    // Keeps the maximise button and the resize border in step with state changes from any source,
    // including the window manager.
    title_bar_->SystemButtons()->SetMaximized(isMaximized());
    UpdateFrameMargins();
  }
  QWidget::changeEvent(event);
}

void MainFrame::UpdateFrameMargins() {
  const int border = isMaximized() || full_screen_ ? 0 : kResizeBorder;
  layout()->setContentsMargins(border, border, border, border);
}

// Example: with width 800, x=797 is at least 796, so it gives RightEdge. A corner sets two edges.
Qt::Edges MainFrame::EdgesAt(QPoint point) const {
  Qt::Edges edges;
  if (isMaximized() || full_screen_) return edges;
  if (point.x() < kResizeBorder) edges |= Qt::LeftEdge;
  if (point.x() >= width() - kResizeBorder) edges |= Qt::RightEdge;
  if (point.y() < kResizeBorder) edges |= Qt::TopEdge;
  if (point.y() >= height() - kResizeBorder) edges |= Qt::BottomEdge;
  return edges;
}

void MainFrame::mouseMoveEvent(QMouseEvent* event) {
  const Qt::Edges edges = EdgesAt(event->position().toPoint());
  // Corners get diagonal cursors: top-left/bottom-right slant one way, top-right/bottom-left the
  // other. A single edge gets a horizontal or vertical cursor.
  const bool diagonal_down = edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge);
  const bool diagonal_up = edges == (Qt::RightEdge | Qt::TopEdge) || edges == (Qt::LeftEdge | Qt::BottomEdge);
  if (diagonal_down) setCursor(Qt::SizeFDiagCursor);
  else if (diagonal_up) setCursor(Qt::SizeBDiagCursor);
  else if (edges & (Qt::LeftEdge | Qt::RightEdge)) setCursor(Qt::SizeHorCursor);
  else if (edges & (Qt::TopEdge | Qt::BottomEdge)) setCursor(Qt::SizeVerCursor);
  else unsetCursor();
  QWidget::mouseMoveEvent(event);
}

void MainFrame::mousePressEvent(QMouseEvent* event) {
  const Qt::Edges edges = EdgesAt(event->position().toPoint());
  // The drag is handed to the windowing system. Without a native window handle, the press falls
  // through to normal handling.
  if (event->button() == Qt::LeftButton && edges && windowHandle()) {
    windowHandle()->startSystemResize(edges);
    return;
  }
  QWidget::mousePressEvent(event);
}

void MainFrame::ConnectTabs() {
  XTabBar* strip = tabs_->Bar();
  // Tab-strip menu commands are routed with the clicked tab's index as the argument.
  connect(strip, &XTabBar::CommandRequested, this, [this](int id, int tab) { router_.Route(id, tab); });
  // The strip asks the router whether each command is enabled when it greys its menu items.
  strip->SetCommandTest([this](int id) { return router_.StateOf(id).enabled; });
  connect(tabs_, &TabHost::ActiveViewChanged, this, [this](BrowserView* view) {
    // The previous page's texts are cleared at once; the new page fills them on its next signals.
    status_text_->clear();
    progress_text_->clear();
    if (view) {
      // UniqueConnection keeps a view that becomes active again from being connected twice.
      // Connections to inactive views stay, but the slots read ActiveView, so they show only the
      // active page.
      connect(view, &BrowserView::LoadingChanged, this, &MainFrame::UpdateNavigation, Qt::UniqueConnection);
      connect(view, &BrowserView::ZoomChanged, this, &MainFrame::UpdateZoom, Qt::UniqueConnection);
    }
    UpdateNavigation();
    UpdateZoom();
  });
  connect(tabs_, &TabHost::ActiveTitleChanged, this, &MainFrame::UpdateCaption);
  connect(tabs_, &TabHost::ActiveHistoryChanged, this, &MainFrame::UpdateNavigation);
  connect(tabs_, &TabHost::ActiveStatusTextChanged, status_text_, &QLabel::setText);
  connect(tabs_, &TabHost::ActiveProgressChanged, progress_text_, [this](int percent) {
    // 100 or more clears the label, so a finished load shows no percent.
    progress_text_->setText(percent >= 100 ? QString() : QStringLiteral("%1%").arg(percent));
  });
  // Progress changes also refresh the loading state shown on the tool bar.
  connect(tabs_, &TabHost::ActiveProgressChanged, this, &MainFrame::UpdateNavigation);
}

void MainFrame::ConnectToolBar() {
  // Wraps a BrowserView action so a click with no active tab does nothing.
  const auto with_view = [this](void (BrowserView::*action)()) {
    return [this, action] {
      if (BrowserView* view = tabs_->ActiveView()) (view->*action)();
    };
  };
  connect(tool_bar_, &MainToolBar::BackClicked, this, with_view(&BrowserView::Back));
  connect(tool_bar_, &MainToolBar::ForwardClicked, this, with_view(&BrowserView::Forward));
  connect(tool_bar_, &MainToolBar::StopClicked, this, with_view(&BrowserView::Stop));
  connect(tool_bar_, &MainToolBar::RefreshClicked, this, [this] {
    if (BrowserView* view = tabs_->ActiveView()) view->Reload(false);
  });
  connect(tool_bar_, &MainToolBar::HomeClicked, this, [this] {
    // Home goes to the first of the user's own pages only for home type 2 with a non-empty list;
    // every other case goes to the built-in start page.
    const bool own_list = config_.home_type == 2 && !config_.home_pages.isEmpty();
    tabs_->NavigateActive(own_list ? config_.home_pages.first() : internal_pages::kStart);
  });
  // New tab goes through the router, so it uses the same handler as the menu and the keys.
  connect(tool_bar_, &MainToolBar::NewTabClicked, this, [this] { router_.Route(kCmdNewTab); });
}

void MainFrame::UpdateNavigation() {
  BrowserView* view = tabs_->ActiveView();
  tool_bar_->SetHistory(view && view->CanGoBack(), view && view->CanGoForward());
  // Any loading state other than kNone counts as loading.
  tool_bar_->SetLoading(view && view->LoadingState() != TabModel::Loading::kNone);
}

void MainFrame::UpdateZoom() {
  const BrowserView* view = tabs_->ActiveView();
  zoom_text_->setText(QStringLiteral("%1%").arg(view ? view->Zoom() : page_zoom::kDefaultPercent));
}

void MainFrame::UpdateCaption(const QString& title) {
  const QString caption = FrameCaption(title);
  title_bar_->SetCaption(caption);
  // The title bar shows the caption as it is. The window title passes it through
  // untrusted_text::ForWindowTitle, because the title comes from the page.
  setWindowTitle(untrusted_text::ForWindowTitle(caption));
}

void MainFrame::StartHungTabWatchdogWhenAsked() {
  // Any value named "DefLock", of any type, turns the watchdog on.
  const QStringList values =
      platform::Registry::Current().ValueNames(platform::RegistryHive::kCurrentUser, registry_keys::kVellobr);
  if (!values.contains(QStringLiteral("DefLock"), Qt::CaseInsensitive)) return;
  // Parented to the frame, so it lives as long as the frame. Without the value, no watchdog runs.
  auto* watchdog = new HungTabWatchdog(*tabs_, this);
  connect(watchdog, &HungTabWatchdog::TabClosed, this, [this] {
    // Shown whenever the watchdog reports that it closed a tab.
    QMessageBox::critical(this, QStringLiteral("Vello"), QStringLiteral("抱歉，一个页面因为长时间无响应已被关闭。"));
  });
  watchdog->Start();
}
