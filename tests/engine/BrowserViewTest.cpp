#include <gtest/gtest.h>

#include <QDir>
#include <QTcpServer>
#include <QTest>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <QWidget>

#include "TabsFixture.h"
#include "TempDir.h"
#include "WaitUntil.h"
#include "TestHttpServer.h"
#include "app/AppConfig.h"
#include "browsing/BrowserProfile.h"
#include "browsing/BrowserView.h"
#include "browsing/EnginePage.h"
#include "browsing/HungTabWatchdog.h"
#include "browsing/InternalSchemeHandler.h"
#include "browsing/TabHost.h"
#include "browsing/TabModel.h"
#include "browsing/XTabBar.h"

namespace {

using EngineTest = TabsFixture;

TEST_F(EngineTest, NavigationUpdatesTitleAndAddress) {
  server_.Serve("/page", "<html><head><title>第一页</title></head><body><a id=a href='/next'>next</a></body></html>");
  const int position = tabs_->OpenTab(0, server_.Url("/page"), true);
  ASSERT_EQ(position, 0);
  ASSERT_TRUE(WaitUntil(
      [&] { return Model().TitleAt(0) == "第一页" && Model().LoadingAt(0) == TabModel::Loading::kNone; }, kLoadMs));
  EXPECT_EQ(Address(0), server_.Url("/page"));
  EXPECT_EQ(Model().AddressAt(0), server_.Url("/page"));
  EXPECT_EQ(Model().LoadingAt(0), TabModel::Loading::kNone);
}

TEST_F(EngineTest, FailedLoadsShowTheErrorPageWithTheFailedAddress) {
  server_.Serve("/busy", "busy", 503);
  QTcpServer closed;
  closed.listen(QHostAddress::LocalHost, 0);
  const QString refused = QStringLiteral("http://127.0.0.1:%1/nothing").arg(closed.serverPort());
  closed.close();

  for (const QString& failing : {server_.Url("/busy"), refused}) {
    SCOPED_TRACE(failing.toStdString());
    const int position = tabs_->OpenTab(Model().Count(), failing, true);
    ASSERT_TRUE(WaitForAddress(position, "mnu:err"));
    EXPECT_EQ(Address(position), "mnu:err?" + failing);
    // The address bar keeps the address that failed.
    EXPECT_EQ(tabs_->ViewAt(position)->State().AddressBarText(), failing);
    // The error page is a real page of ours.
    EXPECT_TRUE(WaitUntil([&] { return tabs_->ViewAt(position)->Title() == "网页无法访问"; }, kLoadMs));
  }
}

// Going back to the page whose load failed would only fail again and push
// a new error page; refreshing an error page tries its address again.
TEST_F(EngineTest, BackLeavesTheErrorPageAndRefreshRetriesTheFailedAddress) {
  server_.Serve("/first", "<title>first</title>");
  for (const bool bypass_cache : {false, true}) {
    SCOPED_TRACE(bypass_cache);
    server_.Serve("/flaky", "busy", 503);
    const int position = tabs_->OpenTab(Model().Count(), server_.Url("/first"), true);
    BrowserView* view = tabs_->ViewAt(position);
    // The engine reports no load of its own for a navigation that starts
    // before the page before it has finished: wait for that end.
    ASSERT_TRUE(WaitUntil([&] {
      return Model().TitleAt(position) == "first" && view->LoadingState() == TabModel::Loading::kNone;
    }, kLoadMs));
    view->Navigate(server_.Url("/flaky"));
    ASSERT_TRUE(WaitForAddress(position, "mnu:err")) << Address(position).toStdString();
    ASSERT_TRUE(WaitUntil([&] { return view->Title() == "网页无法访问"; }, kLoadMs));

    ASSERT_TRUE(view->CanGoBack());
    view->Back();
    ASSERT_TRUE(WaitUntil([&] { return Address(position) == server_.Url("/first"); }, kLoadMs))
        << Address(position).toStdString();
    view->Forward();
    ASSERT_TRUE(WaitForAddress(position, "mnu:err"));

    server_.Serve("/flaky", "<title>back again</title>");
    view->Reload(bypass_cache);
    EXPECT_TRUE(WaitUntil([&] { return Address(position) == server_.Url("/flaky"); }, kLoadMs))
        << Address(position).toStdString();
    EXPECT_TRUE(WaitUntil([&] { return view->Title() == "back again"; }, kLoadMs));
  }
  // A tab whose only page failed has nothing to go back to.
  server_.Serve("/flaky", "busy", 503);
  const int failed_first = tabs_->OpenTab(Model().Count(), server_.Url("/flaky"), true);
  ASSERT_TRUE(WaitForAddress(failed_first, "mnu:err"));
  ASSERT_TRUE(WaitUntil([&] { return tabs_->ViewAt(failed_first)->Title() == "网页无法访问"; }, kLoadMs));
  EXPECT_FALSE(tabs_->ViewAt(failed_first)->CanGoBack());
}

// The frame offers a page of ours only when its file is shipped.
TEST(InternalPagesTest, ProfileServesThePagesWhoseFileIsThere) {
  TempDir files;
  QDir().mkpath(files.Path("html"));
  QWebEngineProfile* profile = CreateBrowserProfile(files.Path(), files.Path("html"), nullptr);
  files.Write("html/start.html", "<title>start</title>");
  EXPECT_TRUE(InternalSchemeHandler::Serves(profile, "mnu:start"));
  EXPECT_FALSE(InternalSchemeHandler::Serves(profile, "mnu:cfg"));
  EXPECT_FALSE(InternalSchemeHandler::Serves(profile, "http://example.test/start.html"));
  files.Write("html/config.html", "<title>options</title>");
  EXPECT_TRUE(InternalSchemeHandler::Serves(profile, "mnu:cfg"));
  QWebEngineProfile other;
  EXPECT_FALSE(InternalSchemeHandler::Serves(&other, "mnu:start"));
  delete profile;
}

TEST_F(EngineTest, NotFoundTitleBecomesTheNotFoundPage) {
  server_.Serve("/gone", "<html><head><title>无法找到该页</title></head></html>");
  tabs_->OpenTab(0, server_.Url("/gone"), true);
  ASSERT_TRUE(WaitForAddress(0, "mnu:404err"));
}

// The engine skips loading "about:blank" into a new, blank page, so only the
// start page itself shows; the order of the steps is checked without it.
TEST_F(EngineTest, StartPageLoadsAndStaysOutOfTheOwnHistory) {
  tabs_->OpenTab(0, "mnu:start", true);
  ASSERT_TRUE(WaitUntil([&] { return Address(0) == "mnu:start"; }, kLoadMs));
  EXPECT_TRUE(WaitUntil([&] { return tabs_->ViewAt(0)->Title() == "新标签页"; }, kLoadMs));
  EXPECT_TRUE(tabs_->ViewAt(0)->State().History().isEmpty());
}

// The start page arrives a moment after its blank page; an address asked
// for in that moment must not be replaced by it.
TEST_F(EngineTest, AddressAskedForWhileTheStartPageWaitsWins) {
  server_.Serve("/asked", "<html><head><title>asked</title></head></html>");
  tabs_->OpenTab(0, "mnu:start", true);
  tabs_->ViewAt(0)->Navigate(server_.Url("/asked"));
  ASSERT_TRUE(WaitUntil([&] { return tabs_->ViewAt(0)->Title() == "asked"; }, kLoadMs));
  QTest::qWait(500);
  EXPECT_EQ(Address(0), server_.Url("/asked"));
}

TEST_F(EngineTest, ScriptWindowOpensATabRightOfTheActiveOne) {
  server_.Serve("/opener", "<html><body><a id=go href='#' onclick=\"window.open('/popup')\">open</a></body></html>");
  server_.Serve("/popup", "<html><head><title>popup</title></head></html>");
  for (const int activate : {1, 0}) {
    SCOPED_TRACE(activate);
    config_.new_page_actived = activate;
    Model().CloseAll();
    tabs_->OpenTab(0, server_.Url("/opener"), true);
    tabs_->OpenTab(1, server_.Url("/opener"), true);
    tabs_->OpenTab(2, server_.Url("/opener"), true);
    Model().Activate(1);
    BrowserView* opener = tabs_->ViewAt(1);
    ASSERT_TRUE(WaitUntil([&] { return opener->LoadingState() == TabModel::Loading::kNone &&
                                             opener->State().CurrentAddress() == server_.Url("/opener"); },
                                kLoadMs));
    opener->SetZoom(130);
    // A click is a user action, so the pop-up rules let it through.
    QTest::qWait(200);
    const QPoint link = opener->EngineView()->mapFromGlobal(opener->EngineView()->mapToGlobal(QPoint(20, 15)));
    QWidget* input = opener->EngineView()->focusProxy();
    ASSERT_NE(input, nullptr);
    QTest::mouseClick(input, Qt::LeftButton, {}, link);
    ASSERT_TRUE(WaitUntil([&] { return Model().Count() == 4; }, kLoadMs));
    ASSERT_TRUE(WaitForAddress(2, server_.Url("/popup")));
    EXPECT_EQ(Model().ActivePosition(), activate ? 2 : 1);
    EXPECT_EQ(tabs_->ViewAt(2)->Zoom(), 130);
  }
}

}  // namespace

namespace {

TEST_F(EngineTest, WatchdogClosesATabWhosePageStopsAnswering) {
  server_.Serve("/calm", "<title>calm</title>");
  server_.Serve("/hang", "<title>hang</title><script>setTimeout(function () { for (;;) {} }, 300)</script>");
  tabs_->OpenTab(0, server_.Url("/calm"), true);
  tabs_->OpenTab(1, server_.Url("/hang"), true);
  ASSERT_TRUE(WaitUntil([&] { return Model().TitleAt(1) == "hang"; }, kLoadMs));
  HungTabWatchdog watchdog(*tabs_);
  QSignalSpy closed(&watchdog, &HungTabWatchdog::TabClosed);
  watchdog.Start();
  ASSERT_TRUE(WaitUntil([&] { return closed.count() == 1; }, kLoadMs));
  ASSERT_EQ(Model().Count(), 1);
  EXPECT_EQ(Model().AddressAt(0), server_.Url("/calm"));
  // A page that answers is left alone.
  QTest::qWait(HungTabWatchdog::kFirstCheckMs + HungTabWatchdog::kAnswerTimeoutMs);
  EXPECT_EQ(Model().Count(), 1);
}

}  // namespace

namespace {

// Web pages must not reach the program's own pages: not by fetching them,
// not by framing them, not by linking to them.
TEST_F(EngineTest, WebPagesCannotReachInternalPages) {
  server_.Serve("/probe", R"(<html><head><title>probe</title></head><body>
<iframe id=f src="mnu:start"></iframe><a id=l href="mnu:start">start</a>
<script>
fetch('mnu:start').then(function () { document.title = 'fetched'; },
                        function () { document.title = 'refused'; });
</script></body></html>)");
  tabs_->OpenTab(0, server_.Url("/probe"), true);
  ASSERT_TRUE(WaitUntil([&] { return Model().TitleAt(0) == "refused" || Model().TitleAt(0) == "fetched"; },
                              kLoadMs));
  EXPECT_EQ(Model().TitleAt(0), "refused");
  BrowserView* view = tabs_->ViewAt(0);
  QVariant framed;
  bool answered = false;
  view->Page()->runJavaScript(
      "(function(){ try { var d = document.getElementById('f').contentDocument;"
      " return d && d.title ? d.title : 'closed'; }"
      " catch (e) { return 'closed'; } })()",
      [&](const QVariant& result) { framed = result; answered = true; });
  ASSERT_TRUE(WaitUntil([&] { return answered; }, kLoadMs));
  EXPECT_EQ(framed.toString(), "closed");
  view->Page()->runJavaScript("document.getElementById('l').click()");
  QTest::qWait(1500);
  EXPECT_EQ(Address(0), server_.Url("/probe"));
}

}  // namespace
