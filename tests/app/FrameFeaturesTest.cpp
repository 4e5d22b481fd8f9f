/*
 * Drives a real MainFrame with FrameFeatures attached, using keys, menus, the tab strip and router
 * commands, and checks what a user would see: tabs, the address field, caption, history, zoom
 * label and loading state. The fixture builds everything over a temporary folder and a local HTTP
 * server. Before the frame exists, it writes a one-entry search engine list into the session's
 * recent file. Pages open through TabHost::OpenTab, and most tests then block in WaitForPage until
 * the caption and the view's loading state both settle. Teardown drops the features, then the
 * frame, runs deferred deletes, and only then deletes the profile.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QSemaphore>
#include <QTest>
#include <QToolButton>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <atomic>
#include <memory>

#include "TempDir.h"
#include "TestHttpServer.h"
#include "WaitUntil.h"
#include "app/AppConfig.h"
#include "app/BrowsingSession.h"
#include "app/ClosedPagesMenu.h"
#include "app/FrameFeatures.h"
#include "app/MainFrame.h"
#include "app/MainToolBar.h"
#include "browsing/BrowserProfile.h"
#include "browsing/BrowserView.h"
#include "browsing/EnginePage.h"
#include "browsing/OfflineMode.h"
#include "browsing/SearchEngines.h"
#include "browsing/TabHost.h"
#include "browsing/XAddrBar.h"
#include "browsing/XAddressEdit.h"
#include "browsing/XTabBar.h"
#include "commands/Commands.h"
#include "common/IniFile.h"
#include "history/HistoryStore.h"
#include "platform/FileRegistry.h"

// The frame as the program assembles it: the real bars in their bands, the
// page commands and the session stores behind the tabs.
namespace {

// Shared upper bound, in milliseconds, for every wait on a page load, a script result or a state
// the web engine reports later.
constexpr int kLoadMs = 20000;

class FrameFeaturesTest : public ::testing::Test {
 protected:
  FrameFeaturesTest() {
    // The ini path is set here, after config_ has already been handed to session_ in its member
    // initializer.
    config_.cfg_path = files_.Path("cfg.ini");
    server_.Serve("/news", "<html><head><title>新闻中心</title></head><body><h1>今日要闻</h1></body></html>");
    server_.Serve("/sport", "<html><head><title>体育</title></head><body><h1>比分</h1></body></html>");
    profile_ = CreateBrowserProfile(files_.Path(), QStringLiteral(VELLO_HTML_DIR), nullptr);
    // The profile is passed twice, together with the registry that lives in the temporary folder.
    offline_ = new OfflineMode(profile_, registry_, profile_);
    // Searches go to an engine on the test server.
    IniFile recent(session_.Recent().Path());
    // The list is saved before the frame is built, with search_index set right after, so the start
    // page box test can expect its query at /s on this server.
    SearchEngines({{QStringLiteral("本机搜索"), server_.Url("/s?q=%s")}}).Save(recent);
    config_.search_index = 1;
    frame_ = new MainFrame(config_, profile_);
    // FrameFeatures keeps references to the frame, session and offline mode, so it must be
    // destroyed before any of them; the destructor resets it first.
    features_ = std::make_unique<FrameFeatures>(*frame_, session_, *offline_);
    frame_->resize(1100, 700);
    frame_->show();
    frame_->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(frame_));
  }
  ~FrameFeaturesTest() override {
    // Features first, since they hold a reference to the frame deleted next.
    features_.reset();
    delete frame_;
    // Runs deleteLater requests queued while the frame went down, so no page object is still
    // pending when its profile is deleted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete profile_;
  }

  // The text edit inside the address bar that FrameFeatures installed; tests read its text,
  // selection and focus.
  XAddressEdit* AddressField() const { return features_->AddressBar()->Edit(); }
  // Where the keys go: the focused widget, or the frame.
  void Press(QKeyCombination keys) {
    QWidget* focus = QApplication::focusWidget();
    // QTest needs a target widget, so the frame stands in when nothing has focus.
    QTest::keyClick(focus ? focus : frame_, keys.key(), keys.keyboardModifiers());
  }
  void FocusPage() {
    QWebEngineView* view = frame_->Tabs().ActiveView()->EngineView();
    // A web view takes its keys through its focus proxy when it has one, so that child is the
    // widget to focus and to compare against.
    QWidget* input = view->focusProxy() ? view->focusProxy() : view;
    input->setFocus(Qt::OtherFocusReason);
    // The focus change is checked by polling for up to 2 s; a fatal failure here ends only this
    // helper, not the calling test.
    ASSERT_TRUE(WaitUntil([&] { return QApplication::focusWidget() == input; }, 2000));
  }
  // Right-clicks the tab at `position` and returns the strip's menu that opened.
  QMenu* StripMenuOn(int position) {
    XTabBar* strip = frame_->Tabs().Bar();
    // Clicks the centre of the tab's rectangle as the strip's own layout places it.
    QTest::mouseClick(strip, Qt::RightButton, {}, strip->Layout().ItemRect(position).center());
    // The opened menu is found as a visible QMenu child of the strip; nullptr means no menu
    // appeared.
    for (QMenu* menu : strip->findChildren<QMenu*>()) {
      if (menu->isVisible()) return menu;
    }
    return nullptr;
  }
  // Matches on the command id stored in each action's data, skipping separators; nullptr when no
  // item carries the id.
  static QAction* ActionOf(QMenu* menu, int id) {
    for (QAction* action : menu->actions()) {
      if (!action->isSeparator() && action->data().toInt() == id) return action;
    }
    return nullptr;
  }
  // Looks the button up by its object name on the frame's tool bar.
  bool BackButtonEnabled() const { return frame_->ToolBar()->findChild<QToolButton*>("BackButton")->isEnabled(); }
  // The caption shows the title while the page still loads: wait for both.
  bool WaitForPage(const QString& title) {
    return WaitUntil(
        [&] {
          // The active view can be null while no tab is active, hence the check before asking for
          // its loading state.
          const BrowserView* view = frame_->Tabs().ActiveView();
          return frame_->windowTitle() == title + " - Vello" && view &&
                 view->LoadingState() == TabModel::Loading::kNone;
        },
        kLoadMs);
  }

  // Declared first so the folder exists before, and is removed after, every member below that
  // keeps files in it.
  TempDir files_;
  TestHttpServer server_;
  AppConfig config_;
  // Built in member initializers from files_ and config_, which the declaration order guarantees
  // are already constructed.
  platform::FileRegistry registry_{files_.Path("registry")};
  BrowsingSession session_{config_, files_.Path()};
  // Raw pointers owned by the fixture and freed in its destructor, in that order.
  QWebEngineProfile* profile_ = nullptr;
  OfflineMode* offline_ = nullptr;
  MainFrame* frame_ = nullptr;
  std::unique_ptr<FrameFeatures> features_;
};

TEST_F(FrameFeaturesTest, TypedAddressOpensAndIsRemembered) {
  frame_->Tabs().OpenTab(0, server_.Url("/news"), true);
  ASSERT_TRUE(WaitForPage("新闻中心"));
  EXPECT_EQ(AddressField()->text(), server_.Url("/news"));

  // Focus comes through the router command, so the test also covers the command's route to the
  // field.
  frame_->Router().Route(kCmdFocusAddress);
  ASSERT_TRUE(WaitUntil([&] { return AddressField()->hasFocus(); }, 2000));
  // Selecting everything makes the typed address replace the current one instead of being
  // appended.
  AddressField()->selectAll();
  QTest::keyClicks(AddressField(), server_.Url("/sport"));
  QTest::keyClick(AddressField(), Qt::Key_Return);
  ASSERT_TRUE(WaitForPage("体育"));
  // Still one tab: a typed address navigates the active tab rather than opening another.
  EXPECT_EQ(frame_->Tabs().Model().Count(), 1);

  // Flushed so a fresh HistoryStore reading the folder sees both visits, /news and /sport.
  session_.History().Flush();
  EXPECT_EQ(HistoryStore(files_.Path()).Entries().size(), 2);
  // The first visited entry is expected to be the last page opened.
  EXPECT_EQ(session_.Recent().VisitedPages().first().address, server_.Url("/sport"));
}

TEST_F(FrameFeaturesTest, CopyInTheAddressFieldStaysInTheField) {
  frame_->Tabs().OpenTab(0, server_.Url("/news"), true);
  ASSERT_TRUE(WaitForPage("新闻中心"));
  const int tabs = frame_->Tabs().Model().Count();
  AddressField()->setFocus();
  ASSERT_TRUE(WaitUntil([&] { return AddressField()->hasFocus(); }, 2000));
  AddressField()->selectAll();
  // Cleared so a leftover clipboard text cannot satisfy the check below.
  QApplication::clipboard()->clear();
  QTest::keyClick(AddressField(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), server_.Url("/news"));
  // An unchanged tab count shows that Ctrl+C stayed with the field and opened nothing.
  EXPECT_EQ(frame_->Tabs().Model().Count(), tabs);
}

TEST_F(FrameFeaturesTest, ClosedPageReopensRightOfTheActiveTab) {
  TabHost& tabs = frame_->Tabs();
  tabs.OpenTab(0, server_.Url("/news"), true);
  tabs.OpenTab(1, server_.Url("/sport"), true);
  ASSERT_TRUE(WaitForPage("体育"));
  // Nothing has been closed yet, so reopening is off.
  EXPECT_FALSE(frame_->Router().StateOf(kCmdReopenClosedPage).enabled);

  frame_->Router().Route(kCmdCloseActiveTab);
  ASSERT_EQ(tabs.Model().Count(), 1);
  EXPECT_TRUE(frame_->Router().StateOf(kCmdReopenClosedPage).enabled);
  QWidget* focus = QApplication::focusWidget();
  // Ctrl+E goes to the focused widget, the same path Press takes.
  QTest::keyClick(focus ? focus : frame_, Qt::Key_E, Qt::ControlModifier);
  ASSERT_EQ(tabs.Model().Count(), 2);
  // The /sport tab closed from position 1 leaves /news active at 0; the reopened page lands right
  // of it, at 1, and becomes active.
  EXPECT_EQ(tabs.Model().ActivePosition(), 1);
  EXPECT_TRUE(WaitForPage("体育"));
  // The closed list held one page, so reopening it empties the list and turns the command off
  // again.
  EXPECT_FALSE(frame_->Router().StateOf(kCmdReopenClosedPage).enabled);
}

TEST_F(FrameFeaturesTest, ClosedPagesListReopensAnyPageAndClears) {
  TabHost& tabs = frame_->Tabs();
  tabs.OpenTab(0, server_.Url("/news"), true);
  ASSERT_TRUE(WaitForPage("新闻中心"));
  tabs.OpenTab(1, server_.Url("/sport"), true);
  ASSERT_TRUE(WaitForPage("体育"));
  tabs.OpenTab(2, server_.Url("/news?again"), true);
  ASSERT_TRUE(WaitForPage("新闻中心"));
  frame_->Router().Route(kCmdCloseActiveTab);
  // The first close drops /news?again at position 2, the second drops the tab that became active
  // after it, /sport.
  frame_->Router().Route(kCmdCloseActiveTab);

  QMenu menu;
  // Emitting the signal fills a plain QMenu without showing a popup; the entries run most recently
  // closed first, then a separator and the clear item.
  emit frame_->ToolBar()->ClosedPagesMenuShowing(&menu);
  QStringList texts;
  for (const QAction* action : menu.actions()) texts.append(action->text());
  EXPECT_EQ(texts, QStringList({"体育", "新闻中心", "", "清空列表"}));

  // kFirstPage + 1 is the second entry, /news?again; it reopens to the right of the one remaining
  // tab, at position 1.
  emit frame_->ToolBar()->ClosedPagesMenuChosen(closed_pages_menu::kFirstPage + 1);
  ASSERT_EQ(tabs.Model().Count(), 2);
  EXPECT_EQ(tabs.Model().AddressAt(1), server_.Url("/news?again"));
  // The clear item empties the list, so reopening turns off.
  emit frame_->ToolBar()->ClosedPagesMenuChosen(closed_pages_menu::kClear);
  EXPECT_FALSE(frame_->Router().StateOf(kCmdReopenClosedPage).enabled);
}

// The start page's box: keywords go to the chosen engine, an address (a
// host with a port too) opens; both in the start page's own tab.
TEST_F(FrameFeaturesTest, StartPageBoxSearchesKeywordsAndOpensAddresses) {
  server_.Serve("/s", "<html><head><title>搜索结果</title></head></html>");
  TabHost& tabs = frame_->Tabs();
  const QString host_and_port = QStringLiteral("127.0.0.1:%1/news").arg(server_.Port());
  const std::pair<QString, QString> cases[] = {
      {QStringLiteral("Vello"), server_.Url("/s?q=vello")},
      {host_and_port, "http://" + host_and_port},
  };
  for (const auto& [typed, opened] : cases) {
    SCOPED_TRACE(typed.toStdString());
    // Each case opens its own start tab at the end of the strip; the count check afterwards shows
    // the result stayed in that tab.
    const int position = tabs.OpenTab(tabs.Model().Count(), "mnu:start", true);
    BrowserView* start = tabs.ViewAt(position);
    ASSERT_TRUE(WaitUntil([&] { return start->IsInternalPage() && start->LoadingState() == TabModel::Loading::kNone; },
                          kLoadMs));
    // The typed text is inserted into a single-quoted script string, which works for these cases
    // because neither contains a quote.
    start->Page()->runJavaScript(QStringLiteral("document.getElementById('searchText').value = '%1'").arg(typed));
    start->ClickElement(QStringLiteral("searchButton"));
    EXPECT_TRUE(WaitUntil([&] { return start->State().PageAddress() == opened; }, kLoadMs))
        << start->State().PageAddress().toStdString();
    EXPECT_EQ(tabs.Model().Count(), position + 1);
  }
}

// A blank or new tab waits for an address: the field has the keys with its
// text selected, and Back does not lead to the blank page a new tab passed.
TEST_F(FrameFeaturesTest, NewTabWaitsInTheAddressFieldWithNoWayBack) {
  TabHost& tabs = frame_->Tabs();
  tabs.OpenTab(0, server_.Url("/news"), true);
  ASSERT_TRUE(WaitForPage("新闻中心"));
  const std::pair<int, const char*> cases[] = {{kCmdNewTab, "mnu:start"}, {kCmdOpenBlankTab, "mnu:blank"}};
  for (const auto& [command, shown] : cases) {
    SCOPED_TRACE(shown);
    // From the page: a start or blank tab would be reused instead.
    tabs.Model().Activate(0);
    FocusPage();
    // Routed while the page has focus, so the test also shows that the command moves focus to the
    // address field.
    frame_->Router().Route(command);
    BrowserView* view = tabs.ActiveView();
    // The field shows the internal address and the view has finished loading before focus and
    // selection are checked.
    ASSERT_TRUE(WaitUntil(
        [&] { return AddressField()->text() == shown && view->LoadingState() == TabModel::Loading::kNone; }, kLoadMs));
    EXPECT_TRUE(AddressField()->hasFocus());
    EXPECT_EQ(AddressField()->selectedText(), shown);
    // Neither the view nor the tool bar's Back button offers a way back from the fresh tab.
    EXPECT_FALSE(view->CanGoBack());
    EXPECT_FALSE(BackButtonEnabled());
  }

  // Returns to the start tab made by the first case; its full selection is still there after the
  // blank tab was active.
  tabs.Model().Activate(tabs.Model().FindByAddress("mnu:start"));
  ASSERT_EQ(AddressField()->selectedText(), "mnu:start");
  // Typing replaces the selected "mnu:start" because the whole text is selected.
  QTest::keyClicks(AddressField(), server_.Url("/sport"));
  EXPECT_EQ(AddressField()->text(), server_.Url("/sport"));
  QTest::keyClick(AddressField(), Qt::Key_Return);
  ASSERT_TRUE(WaitForPage("体育"));
  EXPECT_TRUE(BackButtonEnabled());
  frame_->Router().Route(kCmdBack);
  // Back from /sport returns to the start page, the first entry in this tab's history.
  ASSERT_TRUE(WaitUntil([&] { return tabs.ActiveView()->State().PageAddress() == "mnu:start"; }, kLoadMs));
  // Polled because the button's state follows the view's history after the navigation completes.
  EXPECT_TRUE(WaitUntil([&] { return !BackButtonEnabled(); }, kLoadMs));
}

// Typing into a new tab's field before its start page arrives: the start
// page takes neither the typed text nor its place.
TEST_F(FrameFeaturesTest, StartPageArrivingLeavesTheTypedTextAlone) {
  frame_->Router().Route(kCmdNewTab);
  BrowserView* view = frame_->Tabs().ActiveView();
  // The field shows the blank page: the start page has not started yet.
  ASSERT_TRUE(WaitUntil([&] { return AddressField()->hasFocus() && AddressField()->text() == "mnu:blank"; }, kLoadMs));
  // Typed while "mnu:blank" is selected in the field, so the field ends up holding only "vello".
  QTest::keyClicks(AddressField(), "vello");
  // Waits for the start page to finish, the moment it could overwrite the field, before checking
  // the text and focus.
  ASSERT_TRUE(WaitUntil([&] { return view->IsInternalPage() && view->LoadingState() == TabModel::Loading::kNone; },
                        kLoadMs));
  EXPECT_EQ(AddressField()->text(), "vello");
  EXPECT_TRUE(AddressField()->hasFocus());
}

TEST_F(FrameFeaturesTest, BackAndForwardKeysMoveThroughTheTabsPages) {
  TabHost& tabs = frame_->Tabs();
  tabs.OpenTab(0, server_.Url("/news"), true);
  ASSERT_TRUE(WaitForPage("新闻中心"));
  tabs.NavigateActive(server_.Url("/sport"));
  ASSERT_TRUE(WaitForPage("体育"));
  const std::pair<QKeyCombination, const char*> steps[] = {
      {QKeyCombination(Qt::AltModifier, Qt::Key_Left), "新闻中心"},
      {QKeyCombination(Qt::AltModifier, Qt::Key_Right), "体育"},
      // No text field of the page has the focus.
      {QKeyCombination(Qt::NoModifier, Qt::Key_Backspace), "新闻中心"},
  };
  for (const auto& [keys, title] : steps) {
    SCOPED_TRACE(QKeySequence(keys).toString().toStdString());
    // Each key goes to the page's input widget, so focus is set again before every step.
    FocusPage();
    Press(keys);
    EXPECT_TRUE(WaitForPage(title));
  }
}

// Backspace in a text field deletes, in the address field and in a page.
TEST_F(FrameFeaturesTest, BackspaceInATextFieldDeletesAndStaysOnThePage) {
  server_.Serve("/form", "<html><head><title>表单</title></head><body><input id=q value=abc></body></html>");
  TabHost& tabs = frame_->Tabs();
  tabs.OpenTab(0, server_.Url("/news"), true);
  ASSERT_TRUE(WaitForPage("新闻中心"));
  tabs.NavigateActive(server_.Url("/form"));
  ASSERT_TRUE(WaitForPage("表单"));
  BrowserView* view = tabs.ActiveView();
  // Runs a script on the page and waits for its callback, returning the result as a string; a
  // boolean result reads "true" or "false".
  const auto run = [view](const QString& script) {
    QVariant result;
    bool done = false;
    view->Page()->runJavaScript(script, [&](const QVariant& value) {
      result = value;
      done = true;
    });
    EXPECT_TRUE(WaitUntil([&] { return done; }, kLoadMs));
    return result.toString();
  };

  FocusPage();
  // The caret goes after the third character of "abc", so one Backspace leaves "ab".
  run("var q = document.getElementById('q'); q.focus(); q.setSelectionRange(3, 3);");
  // Keys reach the field only once the page itself has the input focus.
  ASSERT_TRUE(WaitUntil([&] {
    return run("document.hasFocus() && document.activeElement === document.getElementById('q')") == "true";
  }, kLoadMs));
  Press(QKeyCombination(Qt::NoModifier, Qt::Key_Backspace));
  EXPECT_TRUE(WaitUntil([&] { return run("document.getElementById('q').value") == "ab"; }, kLoadMs));

  frame_->Router().Route(kCmdFocusAddress);
  // end(false) puts the cursor at the end without selecting, so Backspace removes one character,
  // matching chopped(1).
  AddressField()->end(false);
  Press(QKeyCombination(Qt::NoModifier, Qt::Key_Backspace));
  EXPECT_EQ(AddressField()->text(), server_.Url("/form").chopped(1));

  // A page that went back would no longer have the edited field.
  EXPECT_EQ(run("document.title + document.getElementById('q').value"), "表单ab");
  // The view's address is still /form, so the Backspace inside the page did not go back.
  EXPECT_EQ(view->State().PageAddress(), server_.Url("/form"));
}

TEST_F(FrameFeaturesTest, CtrlAndANumberChoosesATab) {
  TabHost& tabs = frame_->Tabs();
  // Three tabs, /news?0 to /news?2; the last opened, at position 2, starts active.
  for (int i = 0; i < 3; ++i) tabs.OpenTab(i, server_.Url("/news?%1").arg(i), true);
  const std::pair<Qt::Key, int> steps[] = {
      {Qt::Key_1, 0}, {Qt::Key_3, 2}, {Qt::Key_2, 1},
      // 9 is the last tab; a number past the last tab changes nothing.
      {Qt::Key_9, 2}, {Qt::Key_5, 2},
  };
  for (const auto& [key, position] : steps) {
    Press(QKeyCombination(Qt::ControlModifier, key));
    EXPECT_EQ(tabs.Model().ActivePosition(), position) << QKeySequence(key).toString().toStdString();
  }
}

// Ctrl+L goes to the address; the status bar shows the active page's zoom,
// which Ctrl+0 puts back to 100.
TEST_F(FrameFeaturesTest, AddressAndZoomKeys) {
  TabHost& tabs = frame_->Tabs();
  auto* zoom = frame_->findChild<QLabel*>("ZoomText");
  ASSERT_NE(zoom, nullptr);
  // With no tab open the label already reads 100%.
  EXPECT_EQ(zoom->text(), "100%");
  tabs.OpenTab(0, server_.Url("/news"), true);
  tabs.OpenTab(1, server_.Url("/sport"), true);
  ASSERT_TRUE(WaitForPage("体育"));
  FocusPage();
  Press(QKeyCombination(Qt::ControlModifier, Qt::Key_L));
  EXPECT_TRUE(AddressField()->hasFocus());
  EXPECT_EQ(AddressField()->selectedText(), server_.Url("/sport"));

  // One step of Ctrl+= takes the active page from 100% to 110%.
  Press(QKeyCombination(Qt::ControlModifier, Qt::Key_Equal));
  EXPECT_EQ(zoom->text(), "110%");
  // The label follows the active tab: the other tab was never zoomed and still shows 100%.
  tabs.Model().Activate(0);
  EXPECT_EQ(zoom->text(), "100%");
  tabs.Model().Activate(1);
  EXPECT_EQ(zoom->text(), "110%");
  Press(QKeyCombination(Qt::ControlModifier, Qt::Key_0));
  // Ctrl+0 resets the view's own zoom, not just the label.
  EXPECT_EQ(tabs.ActiveView()->Zoom(), 100);
  EXPECT_EQ(zoom->text(), "100%");
}

TEST_F(FrameFeaturesTest, EscStopsALoadingPage) {
  // Shared with the server's thread, which may still answer after the test.
  struct Gate {
    QSemaphore answer;
    std::atomic<bool> answered = false;
  };
  // Held through a shared_ptr copied into the handler, so the gate stays alive for the server
  // thread even after the test returns.
  const auto gate = std::make_shared<Gate>();
  server_.Route("/slow", [gate](const TestHttpServer::Request&) {
    // Once let go, every request of it is answered.
    if (gate->answer.tryAcquire(1, kLoadMs)) gate->answer.release();
    gate->answered = true;
    return TestHttpServer::Response{200, "text/html", "<title>slow</title>", {}, true};
  });
  TabHost& tabs = frame_->Tabs();
  tabs.OpenTab(0, server_.Url("/news"), true);
  ASSERT_TRUE(WaitForPage("新闻中心"));
  BrowserView* view = tabs.ActiveView();
  tabs.NavigateActive(server_.Url("/slow"));
  // Esc is pressed only after loading has started, so there is a load to stop.
  ASSERT_TRUE(WaitUntil([&] { return view->LoadingState() != TabModel::Loading::kNone; }, kLoadMs));
  FocusPage();
  Press(QKeyCombination(Qt::NoModifier, Qt::Key_Escape));
  EXPECT_TRUE(WaitUntil([&] { return view->LoadingState() == TabModel::Loading::kNone; }, kLoadMs));
  // Stopped while the server still held the page back.
  EXPECT_FALSE(gate->answered);
  // Lets the held request finish so the server thread is not left waiting.
  gate->answer.release();
}

struct StripMenuCase {
  const char* name;
  // Position of the tab that is right-clicked.
  int clicked;
  // Command id of the menu item triggered.
  int id;
  QStringList after;  // server paths; "mnu:start" as it is
  // Expected address of the active tab, in the same form as after.
  QString active_after;
};

// Lets gtest print a failing case by its name.
void PrintTo(const StripMenuCase& c, std::ostream* out) { *out << c.name; }

class StripMenuTest : public FrameFeaturesTest, public ::testing::WithParamInterface<StripMenuCase> {
 protected:
  // A path starting with '/' becomes a server URL; anything else, such as "mnu:start", is kept
  // unchanged.
  QString AddressOf(const QString& path) const { return path.startsWith(u'/') ? server_.Url(path) : path; }
};

// The strip's menu runs through the router and the tabs' commands; a frame
// left with no tab shows the start page, in the tab and in the address field.
TEST_P(StripMenuTest, RunsOnTheClickedTabAndNeverLeavesTheFrameEmpty) {
  const StripMenuCase& c = GetParam();
  TabHost& tabs = frame_->Tabs();
  tabs.OpenTab(0, server_.Url("/news"), true);
  tabs.OpenTab(1, server_.Url("/sport"), true);
  tabs.OpenTab(2, server_.Url("/news?third"), true);
  // Waits on the third tab, the active one, which has the /news title.
  ASSERT_TRUE(WaitForPage("新闻中心"));

  QMenu* menu = StripMenuOn(c.clicked);
  ASSERT_NE(menu, nullptr);
  ActionOf(menu, c.id)->trigger();

  QStringList expected;
  for (const QString& path : c.after) expected.append(AddressOf(path));
  EXPECT_EQ(tabs.Addresses(), expected);
  const QString active = AddressOf(c.active_after);
  // Ensures a tab is active before AddressAt is asked for its position.
  ASSERT_GE(tabs.Model().ActivePosition(), 0);
  EXPECT_EQ(tabs.Model().AddressAt(tabs.Model().ActivePosition()), active);
  // The field is polled because it updates once the active tab's address is shown.
  EXPECT_TRUE(WaitUntil([&] { return AddressField()->text() == active; }, kLoadMs)) << AddressField()->text().toStdString();
}

// In the second case the click is on tab 0, yet only /news?third, the active tab, remains; the
// third case leaves a single start page tab.
INSTANTIATE_TEST_SUITE_P(
    Cases, StripMenuTest,
    ::testing::Values(
        StripMenuCase{"CloseClicked", 0, kCmdCloseTab, {"/sport", "/news?third"}, "/news?third"},
        StripMenuCase{"CloseOthersKeepsTheActive", 0, kCmdCloseOtherTabs, {"/news?third"}, "/news?third"},
        StripMenuCase{"CloseAllOpensTheStartPage", 1, kCmdCloseAllTabs, {"mnu:start"}, "mnu:start"}),
    [](const auto& info) { return std::string(info.param.name); });

// A feature that arrives later: takes one command and keeps the tab it was for.
class LaterFeature : public CommandHandler {
 public:
  explicit LaterFeature(int id) : id_(id) {}
  // Without a tab, the call is recorded against kActiveTab.
  bool HandleCommand(int id) override { return HandleCommandFor(id, kActiveTab); }
  bool HandleCommandFor(int id, int tab) override {
    received.append({id, tab});
    return true;
  }
  // Claims only the one command id it was built with.
  bool Handles(int id) const override { return id == id_; }

  // Each call as (command id, tab position), in call order.
  QList<std::pair<int, int>> received;

 private:
  int id_;
};

TEST_F(FrameFeaturesTest, StripMenuFavoritesItemReachesAHandlerAddedLaterWithTheClickedTab) {
  TabHost& tabs = frame_->Tabs();
  tabs.OpenTab(0, server_.Url("/news"), true);
  tabs.OpenTab(1, server_.Url("/sport"), true);
  tabs.OpenTab(2, server_.Url("/news?third"), true);
  ASSERT_TRUE(WaitForPage("新闻中心"));
  QMenu* menu = StripMenuOn(1);
  ASSERT_NE(menu, nullptr);
  // With no handler for the command yet, the item is off.
  EXPECT_FALSE(ActionOf(menu, kCmdAddToFavorites)->isEnabled()) << "no favorites yet";
  // Closed so the next right-click opens a fresh menu built with the new router state.
  menu->close();

  LaterFeature favorites(kCmdAddToFavorites);
  // Added after the frame was assembled; the menu's item state comes from the router at each
  // opening.
  frame_->Router().Add(CommandRouter::Stage::kRest, &favorites);
  menu = StripMenuOn(1);
  ASSERT_NE(menu, nullptr);
  QAction* add = ActionOf(menu, kCmdAddToFavorites);
  ASSERT_TRUE(add->isEnabled());
  add->trigger();
  // Removed before favorites goes out of scope, since the router was given its address.
  frame_->Router().Remove(&favorites);
  // The handler receives the clicked tab, 1, not the active tab, 2.
  EXPECT_EQ(favorites.received, (QList<std::pair<int, int>>{{kCmdAddToFavorites, 1}}));
  EXPECT_EQ(tabs.Model().Count(), 3);
  EXPECT_EQ(tabs.Model().ActivePosition(), 2) << "a right click activates nothing";
}

TEST_F(FrameFeaturesTest, PictureOfTheAssembledFrame) {
  frame_->Tabs().OpenTab(0, server_.Url("/news"), true);
  frame_->Tabs().OpenTab(1, server_.Url("/sport"), true);
  ASSERT_TRUE(WaitForPage("体育"));
  // Saved to VELLO_PICTURE_DIR when set, otherwise into the test's temporary folder.
  const QString folder = qEnvironmentVariable("VELLO_PICTURE_DIR", files_.Path());
  QDir().mkpath(folder);
  EXPECT_TRUE(frame_->grab().save(folder + "/frame-assembled.png"));
}

}  // namespace
