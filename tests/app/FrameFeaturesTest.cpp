#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMenu>
#include <QTest>
#include <QWebEngineProfile>

#include "TempDir.h"
#include "WaitUntil.h"
#include "TestHttpServer.h"
#include "app/AppConfig.h"
#include "app/BrowsingSession.h"
#include "app/ClosedPagesMenu.h"
#include "app/Commands.h"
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
#include "history/HistoryStore.h"
#include "common/IniFile.h"
#include "platform/FileRegistry.h"

// The frame as the program assembles it: the real bars in their bands, the
// page commands and the session stores behind the tabs.
namespace {

constexpr int kLoadMs = 20000;

class FrameFeaturesTest : public ::testing::Test {
 protected:
  FrameFeaturesTest() {
    config_.cfg_path = files_.Path("cfg.ini");
    server_.Serve("/news", "<html><head><title>新闻中心</title></head><body><h1>今日要闻</h1></body></html>");
    server_.Serve("/sport", "<html><head><title>体育</title></head><body><h1>比分</h1></body></html>");
    profile_ = CreateBrowserProfile(files_.Path(), QStringLiteral(VELLO_HTML_DIR), nullptr);
    offline_ = new OfflineMode(profile_, registry_, profile_);
    // Searches go to an engine on the test server.
    IniFile recent(session_.Recent().Path());
    SearchEngines({{QStringLiteral("本机搜索"), server_.Url("/s?q=%s")}}).Save(recent);
    config_.search_index = 1;
    frame_ = new MainFrame(config_, profile_);
    features_ = std::make_unique<FrameFeatures>(*frame_, session_, *offline_);
    frame_->resize(1100, 700);
    frame_->show();
    frame_->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(frame_));
  }
  ~FrameFeaturesTest() override {
    features_.reset();
    delete frame_;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete profile_;
  }

  XAddressEdit* AddressField() const { return features_->AddressBar()->Edit(); }
  // The caption shows the title while the page still loads: wait for both.
  bool WaitForPage(const QString& title) {
    return WaitUntil(
        [&] {
          const BrowserView* view = frame_->Tabs().ActiveView();
          return frame_->windowTitle() == title + " - Vello" && view &&
                 view->LoadingState() == TabModel::Loading::kNone;
        },
        kLoadMs);
  }

  TempDir files_;
  TestHttpServer server_;
  AppConfig config_;
  platform::FileRegistry registry_{files_.Path("registry")};
  BrowsingSession session_{config_, files_.Path()};
  QWebEngineProfile* profile_ = nullptr;
  OfflineMode* offline_ = nullptr;
  MainFrame* frame_ = nullptr;
  std::unique_ptr<FrameFeatures> features_;
};

TEST_F(FrameFeaturesTest, TypedAddressOpensAndIsRemembered) {
  frame_->Tabs().OpenTab(0, server_.Url("/news"), true);
  ASSERT_TRUE(WaitForPage("新闻中心"));
  EXPECT_EQ(AddressField()->text(), server_.Url("/news"));

  frame_->Router().Route(kCmdFocusAddress);
  ASSERT_TRUE(WaitUntil([&] { return AddressField()->hasFocus(); }, 2000));
  AddressField()->selectAll();
  QTest::keyClicks(AddressField(), server_.Url("/sport"));
  QTest::keyClick(AddressField(), Qt::Key_Return);
  ASSERT_TRUE(WaitForPage("体育"));
  EXPECT_EQ(frame_->Tabs().Model().Count(), 1);

  session_.History().Flush();
  EXPECT_EQ(HistoryStore(files_.Path()).Entries().size(), 2);
  EXPECT_EQ(session_.Recent().VisitedPages().first().address, server_.Url("/sport"));
}

TEST_F(FrameFeaturesTest, CopyInTheAddressFieldStaysInTheField) {
  frame_->Tabs().OpenTab(0, server_.Url("/news"), true);
  ASSERT_TRUE(WaitForPage("新闻中心"));
  const int tabs = frame_->Tabs().Model().Count();
  AddressField()->setFocus();
  ASSERT_TRUE(WaitUntil([&] { return AddressField()->hasFocus(); }, 2000));
  AddressField()->selectAll();
  QApplication::clipboard()->clear();
  QTest::keyClick(AddressField(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), server_.Url("/news"));
  EXPECT_EQ(frame_->Tabs().Model().Count(), tabs);
}

TEST_F(FrameFeaturesTest, ClosedPageReopensRightOfTheActiveTab) {
  TabHost& tabs = frame_->Tabs();
  tabs.OpenTab(0, server_.Url("/news"), true);
  tabs.OpenTab(1, server_.Url("/sport"), true);
  ASSERT_TRUE(WaitForPage("体育"));
  EXPECT_FALSE(frame_->Router().StateOf(kCmdReopenClosedPage).enabled);

  frame_->Router().Route(kCmdCloseActiveTab);
  ASSERT_EQ(tabs.Model().Count(), 1);
  EXPECT_TRUE(frame_->Router().StateOf(kCmdReopenClosedPage).enabled);
  QWidget* focus = QApplication::focusWidget();
  QTest::keyClick(focus ? focus : frame_, Qt::Key_E, Qt::ControlModifier);
  ASSERT_EQ(tabs.Model().Count(), 2);
  EXPECT_EQ(tabs.Model().ActivePosition(), 1);
  EXPECT_TRUE(WaitForPage("体育"));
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
  frame_->Router().Route(kCmdCloseActiveTab);

  QMenu menu;
  emit frame_->ToolBar()->ClosedPagesMenuShowing(&menu);
  QStringList texts;
  for (const QAction* action : menu.actions()) texts.append(action->text());
  EXPECT_EQ(texts, QStringList({"体育", "新闻中心", "", "清空列表"}));

  emit frame_->ToolBar()->ClosedPagesMenuChosen(closed_pages_menu::kFirstPage + 1);
  ASSERT_EQ(tabs.Model().Count(), 2);
  EXPECT_EQ(tabs.Model().AddressAt(1), server_.Url("/news?again"));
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
    const int position = tabs.OpenTab(tabs.Model().Count(), "mnu:start", true);
    BrowserView* start = tabs.ViewAt(position);
    ASSERT_TRUE(WaitUntil([&] { return start->IsInternalPage() && start->LoadingState() == TabModel::Loading::kNone; },
                          kLoadMs));
    start->Page()->runJavaScript(QStringLiteral("document.getElementById('searchText').value = '%1'").arg(typed));
    start->ClickElement(QStringLiteral("searchButton"));
    EXPECT_TRUE(WaitUntil([&] { return start->State().PageAddress() == opened; }, kLoadMs))
        << start->State().PageAddress().toStdString();
    EXPECT_EQ(tabs.Model().Count(), position + 1);
  }
}

TEST_F(FrameFeaturesTest, PictureOfTheAssembledFrame) {
  frame_->Tabs().OpenTab(0, server_.Url("/news"), true);
  frame_->Tabs().OpenTab(1, server_.Url("/sport"), true);
  ASSERT_TRUE(WaitForPage("体育"));
  const QString folder = qEnvironmentVariable("VELLO_PICTURE_DIR", files_.Path());
  QDir().mkpath(folder);
  EXPECT_TRUE(frame_->grab().save(folder + "/frame-assembled.png"));
}

}  // namespace
