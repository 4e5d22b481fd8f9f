#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include "TempDir.h"
#include "TestHttpServer.h"
#include "WaitUntil.h"
#include "app/AppConfig.h"
#include "app/CloseFrameDialog.h"
#include "app/GlobalHotKey.h"
#include "app/MainFrame.h"
#include "app/X11GlobalHotKey.h"
#include "app/XMenuBar.h"
#include "app/XTitleBar.h"
#include "browsing/BrowserProfile.h"
#include "browsing/BrowserView.h"
#include "browsing/TabHost.h"
#include "browsing/XTabBar.h"
#include "commands/AcceleratorTable.h"
#include "commands/Commands.h"
#include "common/IniFile.h"

namespace {

constexpr int kLoadMs = 20000;

class CountingHotKey : public GlobalHotKey {
 public:
  bool Register(QKeyCombination) override {
    ++registrations;
    return true;
  }
  void Unregister() override {}

  int registrations = 0;
};

// Stands in for the frame's own table so that a key's command is seen
// without its effect (Alt+F4 would close the frame).
class RecordingHandler : public CommandHandler {
 public:
  bool HandleCommand(int id) override {
    ran.append(id);
    return true;
  }
  bool Handles(int id) const override { return accelerators::KeysOf(id).has_value(); }

  QList<int> ran;
};

// A real frame on a private profile and files folder, pages from a local server.
class FrameTest : public ::testing::Test {
 protected:
  FrameTest() {
    config_.cfg_path = files_.Path("cfg.ini");
    server_.Serve("/news", "<html><head><title>新闻中心 - 今日要闻</title></head><body><h1>今日要闻</h1></body></html>");
    server_.Serve("/blank", "<html><head><title>About:Blank</title></head><body>blank</body></html>");
    profile_ = CreateBrowserProfile(files_.Path(), QStringLiteral(VELLO_HTML_DIR), nullptr);
  }
  ~FrameTest() override {
    // Pages go before their profile.
    delete frame_;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete profile_;
  }

  void Start(int tabs = 1) {
    auto hot_key = std::make_unique<CountingHotKey>();
    hot_key_ = hot_key.get();
    frame_ = new MainFrame(config_, profile_, std::move(hot_key));
    frame_->resize(1100, 700);
    frame_->show();
    frame_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame_));
    for (int i = 0; i < tabs; ++i) frame_->Tabs().OpenTab(i, server_.Url("/news"), true);
    ASSERT_TRUE(WaitUntil([&] { return frame_->windowTitle() == "新闻中心 - 今日要闻 - Vello"; }, kLoadMs));
  }

  // Takes the frame's own table out and records what the keys send instead.
  void RecordCommands() {
    frame_->Router().Remove(frame_->Router().HandlerFor(kCmdExit));
    frame_->Router().Add(CommandRouter::Stage::kFrame, &recorder_);
  }

  QWidget* PageInput() {
    QWebEngineView* view = frame_->Tabs().ActiveView()->EngineView();
    return view->focusProxy() ? view->focusProxy() : view;
  }

  void FocusAndWait(QWidget* widget) {
    widget->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(WaitUntil([&] { return QApplication::focusWidget() == widget; }, 2000));
  }

  void SavePicture(QWidget* widget, const QString& name) {
    const QString folder = qEnvironmentVariable("VELLO_PICTURE_DIR", files_.Path());
    QDir().mkpath(folder);
    EXPECT_TRUE(widget->grab().save(folder + "/" + name));
  }

  TempDir files_;
  TestHttpServer server_;
  AppConfig config_;
  QWebEngineProfile* profile_ = nullptr;
  MainFrame* frame_ = nullptr;
  CountingHotKey* hot_key_ = nullptr;
  RecordingHandler recorder_;
};

TEST_F(FrameTest, EveryAcceleratorReachesItsCommandWhileAPageOrAButtonHasTheFocus) {
  Start();
  RecordCommands();
  QWidget* page = PageInput();
  QWidget* button = frame_->findChild<QToolButton*>("HomeButton");
  for (QWidget* target : {page, button}) {
    FocusAndWait(target);
    for (const Accelerator& accelerator : accelerators::Table()) {
      recorder_.ran.clear();
      QTest::keyClick(target, accelerator.keys.key(), accelerator.keys.keyboardModifiers());
      // A page keeps its standard edit keys (Ctrl+Z, Shift+Insert …) for its own fields.
      QKeyEvent probe(QEvent::KeyPress, accelerator.keys.key(), accelerator.keys.keyboardModifiers());
      const bool page_keeps = target == page && (probe.matches(QKeySequence::Undo) || probe.matches(QKeySequence::Cut) ||
                                                 probe.matches(QKeySequence::Copy) || probe.matches(QKeySequence::Paste));
      const QList<int> expected = page_keeps ? QList<int>() : QList<int>({accelerator.command});
      // Backspace and Esc wait for the page to say that no text field of its own has the focus.
      if (target == page && accelerator.text_fields_first)
        WaitUntil([&] { return recorder_.ran == expected; }, kLoadMs);
      EXPECT_EQ(recorder_.ran, expected) << QKeySequence(accelerator.keys).toString().toStdString()
                                         << (target == page ? " on the page" : " on a button");
    }
  }
}

TEST_F(FrameTest, EditFieldKeepsItsEditKeysAndTheFrameGetsTheRest) {
  Start();
  RecordCommands();
  auto* field = new QLineEdit;
  frame_->SetBand(Band::kAddress, field);
  ASSERT_EQ(frame_->BandWidget(Band::kAddress), field);
  FocusAndWait(field);

  field->setText("http://example.test/");
  field->selectAll();
  QApplication::clipboard()->clear();
  QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), "http://example.test/");

  field->clear();
  QTest::keyClicks(field, "abc");
  QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(field->text(), "");
  // Backspace and Esc are the field's keys here, not back and stop.
  QTest::keyClicks(field, "abc");
  QTest::keyClick(field, Qt::Key_Backspace);
  QTest::keyClick(field, Qt::Key_Escape);
  EXPECT_EQ(field->text(), "ab");
  field->clear();
  EXPECT_TRUE(recorder_.ran.isEmpty()) << recorder_.ran.size();

  // Keys that are not an edit field's own reach the frame.
  const std::pair<QKeyCombination, int> frame_keys[] = {
      {QKeyCombination(Qt::ControlModifier, Qt::Key_T), kCmdNewTab},
      {QKeyCombination(Qt::NoModifier, Qt::Key_F4), kCmdAddressList},
      {QKeyCombination(Qt::AltModifier, Qt::Key_D), kCmdFocusAddress},
      {QKeyCombination(Qt::AltModifier, Qt::Key_F), kCmdOpenFileMenu},
  };
  for (const auto& [keys, command] : frame_keys) {
    recorder_.ran.clear();
    QTest::keyClick(field, keys.key(), keys.keyboardModifiers());
    EXPECT_EQ(recorder_.ran, QList<int>({command})) << command;
  }
  EXPECT_EQ(field->text(), "");
}

TEST_F(FrameTest, FrameCommandsActOnTheFocusedFieldAndTheTabs) {
  Start();
  auto* field = new QLineEdit;
  frame_->SetBand(Band::kAddress, field);
  FocusAndWait(field);
  QTest::keyClicks(field, "vello");
  // Alt+Backspace is not the field's own undo key here: the frame's edit command undoes.
  QTest::keyClick(field, Qt::Key_Backspace, Qt::AltModifier);
  EXPECT_EQ(field->text(), "");

  // The tab commands move the focus to the page they show; keys follow it.
  TabModel& model = frame_->Tabs().Model();
  QTest::keyClick(field, Qt::Key_T, Qt::ControlModifier);
  EXPECT_EQ(model.Count(), 2);
  EXPECT_EQ(model.ActivePosition(), 1);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
  EXPECT_EQ(model.ActivePosition(), 0);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(model.ActivePosition(), 1);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::ControlModifier);
  EXPECT_EQ(model.Count(), 1);
  EXPECT_EQ(model.ActivePosition(), 0);

  // F6 goes to the address bar and back to the page.
  FocusAndWait(PageInput());
  QTest::keyClick(PageInput(), Qt::Key_F6);
  EXPECT_EQ(QApplication::focusWidget(), field);
  EXPECT_EQ(field->selectedText(), field->text());
}

TEST_F(FrameTest, CaptionShowsTheActivePagesTitle) {
  Start();
  EXPECT_EQ(frame_->TitleBar()->Caption(), "新闻中心 - 今日要闻 - Vello");
  frame_->Tabs().OpenTab(1, server_.Url("/blank"), true);
  EXPECT_TRUE(WaitUntil([&] { return frame_->windowTitle() == "空白页 - Vello"; }, kLoadMs))
      << frame_->windowTitle().toStdString();
  EXPECT_EQ(frame_->TitleBar()->Caption(), "空白页 - Vello");
  frame_->Tabs().Model().Activate(0);
  EXPECT_EQ(frame_->windowTitle(), "新闻中心 - 今日要闻 - Vello");
}

TEST_F(FrameTest, BarToggleHidesTheBandAndWritesItsOptionAtOnce) {
  Start();
  QWidget* favorites = frame_->BandWidget(Band::kFavorites);
  ASSERT_TRUE(favorites->isVisible());
  FocusAndWait(PageInput());
  QTest::keyClick(PageInput(), Qt::Key_B, Qt::ControlModifier);
  EXPECT_FALSE(favorites->isVisible());
  EXPECT_EQ(IniFile(config_.cfg_path).ReadInt(u"Rebar", u"FavBar", -1), 0);
  EXPECT_FALSE(frame_->Router().StateOf(kCmdToggleFavoritesBar).checked);

  // A bar plugged in later follows the option it replaces.
  auto* bar = new QWidget;
  frame_->SetBand(Band::kFavorites, bar);
  EXPECT_FALSE(bar->isVisible());
  frame_->Router().Route(kCmdToggleFavoritesBar);
  EXPECT_TRUE(bar->isVisible());
  EXPECT_EQ(IniFile(config_.cfg_path).ReadInt(u"Rebar", u"FavBar", -1), 1);

  frame_->Router().Route(kCmdToggleStatusBar);
  EXPECT_FALSE(frame_->BandWidget(Band::kStatusBar)->isVisible());
  EXPECT_EQ(IniFile(config_.cfg_path).ReadInt(u"Rebar", u"StateBar", -1), 0);
}

// The options and form pages are not shipped and there is no find bar yet:
// their items are off and do nothing, by menu or by key.
TEST_F(FrameTest, ItemsWhoseFeatureIsMissingAreOffAndDoNothing) {
  Start();
  TabModel& model = frame_->Tabs().Model();
  for (const int id : {kCmdOptions, kCmdOpenFormPage, kCmdAdFilterSection, kCmdProxySection, kCmdDownloadSection,
                       kCmdToggleFindBar}) {
    EXPECT_FALSE(frame_->Router().StateOf(id).enabled) << id;
    frame_->Router().Route(id);
  }
  FocusAndWait(PageInput());
  QTest::keyClick(PageInput(), Qt::Key_F, Qt::ControlModifier);
  EXPECT_EQ(model.Count(), 1);
  EXPECT_FALSE(frame_->BandWidget(Band::kFindBar)->isVisible());
  EXPECT_EQ(IniFile(config_.cfg_path).ReadInt(u"Rebar", u"FindBar", -1), -1);
}

TEST_F(FrameTest, FullScreenHidesTheBarsUntilTheCursorReachesTheTopEdge) {
  Start();
  frame_->move(20, 30);
  const QRect before = frame_->geometry();
  FocusAndWait(PageInput());
  QTest::keyClick(PageInput(), Qt::Key_F11);
  ASSERT_TRUE(frame_->IsFullScreenMode());
  EXPECT_EQ(config_.full_screen, 1);
  EXPECT_FALSE(frame_->BarAreaShown());
  EXPECT_FALSE(frame_->Tabs().Bar()->isVisible());
  // Closing now keeps the rectangle full screen will return to.
  EXPECT_EQ(frame_->RectangleToSave(QRect(0, 0, 5000, 5000)), before);
  QTest::qWait(100);
  SavePicture(frame_, "frame-full-screen.png");

  frame_->RevealBarsAt(QPoint(300, 200));
  EXPECT_FALSE(frame_->BarAreaShown());
  frame_->RevealBarsAt(QPoint(300, 2));
  EXPECT_TRUE(frame_->BarAreaShown());
  EXPECT_TRUE(frame_->Tabs().Bar()->isVisible());
  QTest::qWait(50);
  SavePicture(frame_, "frame-full-screen-revealed.png");
  const int tabs_bottom = frame_->Tabs().Bar()->geometry().bottom();
  frame_->RevealBarsAt(QPoint(300, tabs_bottom - 2));
  EXPECT_TRUE(frame_->BarAreaShown());
  frame_->RevealBarsAt(QPoint(300, tabs_bottom + 40));
  EXPECT_FALSE(frame_->BarAreaShown());

  QTest::keyClick(PageInput(), Qt::Key_F11);
  EXPECT_FALSE(frame_->IsFullScreenMode());
  EXPECT_EQ(config_.full_screen, 0);
  EXPECT_TRUE(frame_->BarAreaShown());
  EXPECT_TRUE(WaitUntil([&] { return frame_->geometry() == before; }, 2000));
}

TEST_F(FrameTest, BossKeyIsRegisteredOnlyWhileBossBtnIsOn) {
  Start();
  EXPECT_EQ(hot_key_->registrations, 0);
  config_.boss_btn = 1;
  frame_->ApplyBossKeyOptions();
  EXPECT_EQ(hot_key_->registrations, 1);

  emit hot_key_->Pressed();
  EXPECT_FALSE(frame_->isVisible());
  emit hot_key_->Pressed();
  EXPECT_TRUE(frame_->isVisible());

  // A middle click on the page hides the frame only with "MouseMidKey" too.
  QTest::mouseClick(PageInput(), Qt::MiddleButton, {}, QPoint(50, 50));
  EXPECT_TRUE(frame_->isVisible());
  config_.mouse_mid_key = 1;
  QTest::mouseClick(PageInput(), Qt::MiddleButton, {}, QPoint(50, 50));
  EXPECT_FALSE(frame_->isVisible());
}

TEST_F(FrameTest, ExitAsksBeforeClosingSeveralTabs) {
  Start(2);
  bool accepted = false;
  QObject::connect(frame_, &MainFrame::CloseAccepted, [&] { accepted = true; });
  // "取消" on the question keeps the frame.
  QTimer::singleShot(200, [] {
    if (auto* dialog = qobject_cast<CloseFrameDialog*>(QApplication::activeModalWidget())) dialog->reject();
  });
  frame_->Router().Route(kCmdExit);
  EXPECT_TRUE(frame_->isVisible());
  EXPECT_FALSE(accepted);

  frame_->Tabs().Model().Close(1);
  frame_->Router().Route(kCmdExit);
  EXPECT_FALSE(frame_->isVisible());
  EXPECT_TRUE(accepted);
  EXPECT_TRUE(frame_->IsClosing());
}

TEST_F(FrameTest, MenusOpenByKeyWithStatesFromTheRouter) {
  Start(3);
  QMenu* file_menu = frame_->MenuBar()->Menus().at(0);
  EXPECT_TRUE(file_menu->actions().isEmpty());  // made on first opening
  FocusAndWait(PageInput());
  QTest::keyClick(PageInput(), Qt::Key_F, Qt::AltModifier);
  ASSERT_TRUE(WaitUntil([&] { return file_menu->isVisible(); }, 2000));
  const auto action = [](QMenu* menu, int id) -> QAction* {
    for (QAction* action : menu->actions()) {
      if (action->data().toInt() == id) return action;
    }
    return nullptr;
  };
  ASSERT_TRUE(action(file_menu, kCmdCloseActiveTab));
  EXPECT_TRUE(action(file_menu, kCmdCloseActiveTab)->isEnabled());
  EXPECT_FALSE(action(file_menu, kCmdSavePage)->isEnabled());  // not built yet
  EXPECT_TRUE(action(file_menu, kCmdCloseActiveTab)->text().endsWith("\tCtrl+W"));

  // The frame behind the open menu, and the menu itself.
  QPixmap picture = frame_->grab();
  {
    QPainter painter(&picture);
    painter.drawPixmap(frame_->mapFromGlobal(file_menu->pos()), file_menu->grab());
  }
  const QString folder = qEnvironmentVariable("VELLO_PICTURE_DIR", files_.Path());
  QDir().mkpath(folder);
  EXPECT_TRUE(picture.save(folder + "/frame-file-menu.png"));
  file_menu->close();

  // Choosing an item routes its command.
  action(file_menu, kCmdCloseActiveTab)->trigger();
  EXPECT_EQ(frame_->Tabs().Model().Count(), 2);

  QMenu* view_menu = frame_->MenuBar()->Menus().at(2);
  QTest::keyClick(PageInput(), Qt::Key_V, Qt::AltModifier);
  ASSERT_TRUE(WaitUntil([&] { return view_menu->isVisible(); }, 2000));
  QMenu* bars = view_menu->actions().at(0)->menu();
  ASSERT_TRUE(bars);
  emit bars->aboutToShow();
  EXPECT_TRUE(action(bars, kCmdToggleFavoritesBar)->isChecked());
  EXPECT_FALSE(action(bars, kCmdToggleFindBar)->isChecked());
  EXPECT_FALSE(action(bars, kCmdToggleSideBar)->isChecked());
  view_menu->close();
}

TEST_F(FrameTest, PictureOfTheFrame) {
  Start(2);
  frame_->Tabs().OpenTab(2, "mnu:start", true);
  ASSERT_TRUE(WaitUntil([&] { return frame_->Tabs().ViewAt(2)->Title() == "新标签页"; }, kLoadMs));
  QTest::qWait(300);
  SavePicture(frame_, "frame.png");
}

}  // namespace

namespace {

// Under X11 the boss key is a real grab on the root window; elsewhere
// (offscreen, Wayland) the system offers none and nothing is registered.
TEST(SystemHotKeyTest, GrabsTheKeyUnderX11Only) {
  std::unique_ptr<GlobalHotKey> hot_key = CreateSystemHotKey();
  const bool x11 = QGuiApplication::platformName() == "xcb";
  EXPECT_EQ(hot_key->Register(QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_F12)), x11);
  hot_key->Unregister();
  // A key without a key code on this keyboard cannot be grabbed.
  EXPECT_FALSE(hot_key->Register(QKeyCombination(Qt::ControlModifier, Qt::Key_unknown)));
}

}  // namespace
