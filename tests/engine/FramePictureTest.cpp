#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QTest>
#include <QWebEngineProfile>

#include "PageContextMenu.h"
#include "TempDir.h"
#include "WaitUntil.h"
#include "TestHttpServer.h"
#include "app/AboutDialog.h"
#include "browsing/PageDialogs.h"
#include "app/AppConfig.h"
#include "app/MainFrame.h"
#include "app/RecoveryPage.h"
#include "browsing/BrowserProfile.h"
#include "browsing/BrowserView.h"
#include "browsing/OfflineErrorHint.h"
#include "browsing/OfflineMode.h"
#include "browsing/TabHost.h"
#include "platform/FileRegistry.h"

namespace {

// Renders the frame with a few tabs so that a person can look at it; the
// picture goes to VELLO_PICTURE_DIR when set, else into the test's folder.
TEST(FramePictureTest, FrameWithThreeTabs) {
  TempDir files;
  TestHttpServer server;
  server.Serve("/news", "<html><head><title>新闻中心 - 今日要闻</title></head><body><h1>今日要闻</h1></body></html>");
  server.Serve("/slow", "<html><head><title>正在加载的页面</title></head><body>slow</body></html>");
  AppConfig config;
  QWebEngineProfile* profile = CreateBrowserProfile(files.Path(), QStringLiteral(VELLO_HTML_DIR), nullptr);
  {
    MainFrame frame(config, profile);
    frame.resize(1100, 700);
    frame.show();
    TabHost& tabs = frame.Tabs();
    tabs.OpenTab(0, server.Url("/news"), true);
    tabs.OpenTab(1, server.Url("/slow"), true);
    tabs.OpenTab(2, "mnu:start", true);
    ASSERT_TRUE(WaitUntil([&] { return tabs.ViewAt(2)->Title() == "新标签页"; }, 20000));
    QTest::qWait(500);
    const QString folder = qEnvironmentVariable("VELLO_PICTURE_DIR", files.Path());
    QDir().mkpath(folder);
    EXPECT_TRUE(frame.grab().save(folder + "/frame.png"));
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  delete profile;
}

// A page whose title is markup, the page's context menu and the about box:
// the title shows as written, Qt's and the engine's words in Chinese.
TEST(FramePictureTest, HostileTitleAndChineseMenus) {
  TempDir files;
  TestHttpServer server;
  server.Serve("/hostile", "<html><head><title>&lt;b&gt;粗体&lt;/b&gt; &lt;img src=missing.png&gt; &amp; [*]</title>"
                           "</head><body><h1>标题是标记</h1></body></html>");
  AppConfig config;
  QWebEngineProfile* profile = CreateBrowserProfile(files.Path(), QStringLiteral(VELLO_HTML_DIR), nullptr);
  const QString folder = qEnvironmentVariable("VELLO_PICTURE_DIR", files.Path());
  QDir().mkpath(folder);
  {
    MainFrame frame(config, profile);
    frame.resize(1000, 600);
    frame.show();
    TabHost& tabs = frame.Tabs();
    tabs.OpenTab(0, server.Url("/hostile"), true);
    ASSERT_TRUE(WaitUntil([&] { return tabs.ViewAt(0)->Title().startsWith("<b>"); }, 20000));
    QTest::qWait(300);
    EXPECT_TRUE(frame.grab().save(folder + "/hostile-title.png"));
    QMenu* menu = OpenPageContextMenu(tabs.ViewAt(0), 20000);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->grab().save(folder + "/page-context-menu.png"));
    menu->close();
    AboutDialog about;
    about.show();
    EXPECT_TRUE(about.grab().save(folder + "/about.png"));
    const std::unique_ptr<QMessageBox> alert =
        page_dialogs::Message(tabs.ViewAt(0)->Title(), true, &frame);
    alert->show();
    EXPECT_TRUE(alert->grab().save(folder + "/script-confirm.png"));
    QFileDialog files(&frame);
    files.setOption(QFileDialog::DontUseNativeDialog);
    files.show();
    EXPECT_TRUE(files.grab().save(folder + "/file-dialog.png"));
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  delete profile;
}

// The program's own pages as a person meets them: the error page after
// Back from a failed page and again while working offline, the start page
// with its search box, and the recovery page with two pages of one title.
TEST(FramePictureTest, ProgramPages) {
  TempDir files;
  TestHttpServer server;
  server.Serve("/news", "<html><head><title>新闻中心</title></head><body><h1>今日要闻</h1></body></html>");
  server.Serve("/busy", "busy", 503);
  AppConfig config;
  platform::FileRegistry registry(files.Path("registry"));
  QWebEngineProfile* profile = CreateBrowserProfile(files.Path(), QStringLiteral(VELLO_HTML_DIR), nullptr);
  const QString folder = qEnvironmentVariable("VELLO_PICTURE_DIR", files.Path());
  QDir().mkpath(folder);
  {
    MainFrame frame(config, profile);
    frame.resize(1100, 760);
    frame.show();
    TabHost& tabs = frame.Tabs();
    const QList<RecentPage> crashed = {{server.Url("/news?page=1"), "新闻中心"},
                                       {server.Url("/news?page=2"), "新闻中心"},
                                       {server.Url("/busy"), "<b>不是粗体</b>"}};
    RecoveryPage recovery(tabs, config, crashed);
    const auto save = [&](int position, const QString& title, const QString& name) {
      tabs.Model().Activate(position);
      ASSERT_TRUE(WaitUntil([&] { return tabs.ViewAt(position)->Title() == title; }, 20000));
      QTest::qWait(500);
      EXPECT_TRUE(frame.grab().save(folder + "/" + name));
    };

    tabs.OpenTab(0, server.Url("/news"), true);
    // The failed page follows a page that has finished loading.
    ASSERT_TRUE(WaitUntil([&] { return tabs.ViewAt(0)->Title() == "新闻中心" &&
                                       tabs.ViewAt(0)->LoadingState() == TabModel::Loading::kNone; },
                          20000));
    tabs.ViewAt(0)->Navigate(server.Url("/busy"));
    save(0, "网页无法访问", "page-error.png");
    tabs.ViewAt(0)->Back();
    save(0, "新闻中心", "page-error-back.png");

    // A tab right of a start page would be the start page's own navigation.
    save(tabs.OpenTab(1, "mnu:last", true), "恢复上次浏览", "page-recovery.png");
    OfflineMode offline(profile, registry);
    OfflineErrorHint hint(tabs, offline);
    offline.Toggle();
    save(tabs.OpenTab(2, server.Url("/news"), true), "网页无法访问", "page-error-offline.png");
    save(tabs.OpenTab(3, "mnu:start", true), "新标签页", "page-start.png");
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  delete profile;
}

}  // namespace
