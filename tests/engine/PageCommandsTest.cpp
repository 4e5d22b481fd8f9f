/*
 * Drives the browser's page commands against a local HTTP server and checks their effects on tabs,
 * pages, stored settings and network traffic. Each test gets a fresh fixture: a temporary
 * directory, a file registry inside it, a private web profile, and a shown window whose TabHost,
 * OfflineMode and PageCommands share that profile and config. Tests open pages through OpenLoaded,
 * then send command ids through HandleCommand. Page loads and script answers arrive
 * asynchronously, so the tests poll for them with WaitUntil. Page pictures, offline error pages
 * and page properties are checked through their own classes, on pages the test server serves.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QStackedWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimeZone>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <optional>

#include "TempDir.h"
#include "TestHttpServer.h"
#include "WaitUntil.h"
#include "app/AppConfig.h"
#include "browsing/BrowserProfile.h"
#include "browsing/BrowserView.h"
#include "browsing/EnginePage.h"
#include "browsing/OfflineErrorHint.h"
#include "browsing/OfflineMode.h"
#include "browsing/PageCommands.h"
#include "browsing/PagePicture.h"
#include "browsing/PagePropertiesDialog.h"
#include "browsing/TabHost.h"
#include "browsing/XTabBar.h"
#include "commands/Commands.h"
#include "common/IniFile.h"
#include "platform/FileRegistry.h"

namespace {

// Upper bound in milliseconds for each asynchronous wait: a load, a title change or a script
// answer.
constexpr int kLoadMs = 20000;

// Tabs in a frame-sized window on a private profile, with the page commands
// and working offline on a registry of the test's own.
class PageCommandsTest : public ::testing::Test {
 protected:
  // registry_ can use files_ here only because files_ is declared before it and so is built first;
  // swapping the two declarations would hand the registry a path from an unbuilt directory.
  PageCommandsTest() : registry_(files_.Path("registry")) {
    config_.cfg_path = files_.Path("cfg.ini");
    profile_ = CreateBrowserProfile(files_.Path(), QStringLiteral(VELLO_HTML_DIR), nullptr);
    window_ = new QWidget;
    tabs_ = new TabHost(config_, profile_, window_);
    offline_ = new OfflineMode(profile_, registry_, window_);
    commands_ = new PageCommands(*tabs_, config_, *offline_, window_);
    window_->resize(900, 600);
    tabs_->HostView()->setGeometry(0, 30, 900, 570);
    tabs_->Bar()->setGeometry(0, 0, 900, 30);
    window_->show();
  }
  // Deleting the window queues deleteLater calls, and sending the DeferredDelete events runs them
  // before the profile is deleted, so no page outlives its profile.
  ~PageCommandsTest() override {
    delete window_;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete profile_;
  }

  BrowserView* View(int position) { return tabs_->ViewAt(position); }
  // Both checks are needed: the address alone can match while the load is still running.
  // View(position) may still be null just after the tab is opened.
  bool WaitForLoaded(int position, const QString& address) {
    return WaitUntil(
        [&] {
          return View(position) && View(position)->State().PageAddress() == address &&
                 View(position)->LoadingState() == TabModel::Loading::kNone;
        },
        kLoadMs);
  }
  int OpenLoaded(const QString& address) {
    // Opening at Count() appends the tab at the end. A failed wait is only an EXPECT, so the
    // position is still returned and the test goes on.
    const int position = tabs_->OpenTab(tabs_->Model().Count(), address, true);
    EXPECT_TRUE(WaitForLoaded(position, address)) << address.toStdString();
    return position;
  }

  TempDir files_;
  platform::FileRegistry registry_;
  AppConfig config_;
  QWebEngineProfile* profile_ = nullptr;
  QWidget* window_ = nullptr;
  TabHost* tabs_ = nullptr;
  OfflineMode* offline_ = nullptr;
  PageCommands* commands_ = nullptr;
  // Members are destroyed in reverse order, so the server goes first and the temporary directory
  // last, after the registry that lives in it.
  TestHttpServer server_;
};

// A page of `bands` blocks, each `band_height` pixels tall and of its own colour.
QByteArray BandedPage(int bands, int band_height) {
  // A zero body margin puts band b at y = b * band_height. For example, band 2 of height 600
  // starts at y 1200.
  QByteArray html = "<html><head><style>body{margin:0} div{width:100%}</style></head><body>";
  // The hue spreads evenly over the circle by integer division: with 9 bands the hues are 0, 40,
  // ..., 320, and with 3 bands they are 0, 120 and 240.
  for (int band = 0; band < bands; ++band)
    html += QStringLiteral("<div style='height:%1px;background:hsl(%2,80%,50%)'></div>")
                .arg(band_height)
                .arg(band * 360 / bands)
                .toLatin1();
  return html + "</body></html>";
}

// Matches the CSS colour of BandedPage: 80% and 50% of 255 round to 204 and 128. For example, band
// 1 of 3 gives hue 120 at those values.
QColor BandColour(int band, int bands) { return QColor::fromHsl(band * 360 / bands, 204, 128); }

// Each channel may differ by at most 7, so small differences between the rendered colour and the
// computed one still pass.
bool Near(QColor a, QColor b) {
  return qAbs(a.red() - b.red()) < 8 && qAbs(a.green() - b.green()) < 8 && qAbs(a.blue() - b.blue()) < 8;
}

// name becomes the suffix of the test name and of any saved picture's file name.
struct PictureCase {
  const char* name;
  int bands;
  int band_height;
};

class PagePictureTest : public PageCommandsTest, public ::testing::WithParamInterface<PictureCase> {};

// The picture holds the whole page, not the window's part of it: its height
// is the page's, and every band, the last one too, shows its own colour
// (also on both sides of the joins between pieces of a very long page).
TEST_P(PagePictureTest, HoldsTheWholePage) {
  const PictureCase& c = GetParam();
  server_.Serve("/long", BandedPage(c.bands, c.band_height));
  const int position = OpenLoaded(server_.Url("/long"));
  QWebEngineView* source = View(position)->EngineView();
  // The page must be at least twice as tall as the view, so a picture of only the visible part
  // cannot pass. With 3 bands of 600 the page is 1800 tall against a 570-high view.
  ASSERT_LT(source->height(), c.bands * c.band_height / 2);

  PagePicture picture(*source);
  // The spy exists before Start, so a Finished emitted at any time is counted.
  QSignalSpy finished(&picture, &PagePicture::Finished);
  picture.Start();
  // wait only sees emissions after it is called, so if Start already emitted Finished, wait
  // returns false and the count check accepts the earlier emission.
  ASSERT_TRUE(finished.wait(60000) || finished.count() == 1);
  // The first emission's first argument carries the finished picture.
  const QImage image = finished.first().first().value<QImage>();
  ASSERT_FALSE(image.isNull());
  const int height = c.bands * c.band_height;
  ASSERT_EQ(image.height(), height);
  EXPECT_EQ(image.width(), source->width());
  for (int band = 0; band < c.bands; ++band) {
    SCOPED_TRACE(band);
    const int top = band * c.band_height;
    // Three rows per band, kept off the band's edges: 2 below its top, its middle, and 3 above its
    // bottom.
    for (const int y : {top + 2, top + c.band_height / 2, top + c.band_height - 3})
      EXPECT_TRUE(Near(image.pixelColor(image.width() / 2, y), BandColour(band, c.bands))) << "y " << y;
  }
  // Rows just above and below the first two piece boundaries. A boundary within 2 pixels of the
  // page end is skipped. The band index is y / band_height: with a band height of 1100, y 1099 is
  // band 0.
  for (const int join : {PagePicture::kPieceHeight, 2 * PagePicture::kPieceHeight}) {
    if (join + 2 >= height) continue;
    for (const int y : {join - 2, join + 1})
      EXPECT_TRUE(Near(image.pixelColor(10, y), BandColour(y / c.band_height, c.bands))) << "join " << y;
  }
  // Saving is optional, only when VELLO_PICTURE_DIR is set.
  if (!qEnvironmentVariableIsEmpty("VELLO_PICTURE_DIR"))
    image.save(qEnvironmentVariable("VELLO_PICTURE_DIR") + "/page-" + c.name + ".png");
}

INSTANTIATE_TEST_SUITE_P(Pages, PagePictureTest,
                         ::testing::Values(PictureCase{"ThreeScreens", 3, 600},
                                           PictureCase{"LongerThanSeveralPieces", 9, 1100}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PageCommandsTest, OfflineKeepsEveryRequestOffTheNetwork) {
  server_.Serve("/page", "<html><head><title>在线</title></head><body><img src='/image.png'></body></html>");
  // Turning offline mode on through the command is reflected at once in the command's checked
  // state.
  commands_->HandleCommand(kCmdWorkOffline);
  EXPECT_TRUE(commands_->StateOf(kCmdWorkOffline).checked);

  const int position = tabs_->OpenTab(0, server_.Url("/page"), true);
  // Offline, the load ends on the program's error address instead of reaching the server.
  ASSERT_TRUE(WaitUntil([&] { return View(position)->State().PageAddress().startsWith("mnu:err"); }, kLoadMs));
  EXPECT_TRUE(WaitUntil([&] { return View(position)->Title() == "网页无法访问"; }, kLoadMs));
  // The program's own pages and local files still open.
  OpenLoaded("mnu:start");
  const QString local = QUrl::fromLocalFile(files_.Write("local.html", "<title>local</title>")).toString();
  OpenLoaded(local);
  // An empty request list shows that no request reached the server at all, whether for the page or
  // its image.
  EXPECT_TRUE(server_.RequestedPaths().isEmpty());
  // The state is the system's: a later start works offline too.
  QWebEngineProfile later_profile;
  // A new profile with a new OfflineMode on the same registry reports offline, so the state lives
  // in the registry and not in the profile.
  EXPECT_TRUE(OfflineMode(&later_profile, registry_).IsOn());

  commands_->HandleCommand(kCmdWorkOffline);
  EXPECT_FALSE(commands_->StateOf(kCmdWorkOffline).checked);
  EXPECT_FALSE(OfflineSetting(registry_).IsOn());
  OpenLoaded(server_.Url("/page"));
  // The image request shows that subresources reach the network again once offline mode is off.
  EXPECT_TRUE(server_.WaitForRequest("/image.png", kLoadMs));
}

// Working offline, the error page says so and how to go back online; a
// failure online gets no such note.
TEST_F(PageCommandsTest, OfflineErrorPageSaysHowToGoOnline) {
  // The hint object is alive for the whole test and works on the tabs and offline mode given to
  // it.
  OfflineErrorHint hint(*tabs_, *offline_);
  // A 503 answer makes the online load fail, so both tabs end on an error page.
  server_.Serve("/busy", "busy", 503);
  // Waits for the error page's title, then asks the page whether the errOffline element is shown.
  // The optional tells "no answer yet" apart from false, and value_or(false) yields false if no
  // answer comes in time.
  const auto note_shown = [&](int position) {
    EXPECT_TRUE(WaitUntil([&] { return View(position)->Title() == "网页无法访问"; }, kLoadMs));
    std::optional<bool> shown;
    View(position)->Page()->runJavaScript("!document.getElementById('errOffline').hidden",
                                          [&](const QVariant& result) { shown = result.toBool(); });
    EXPECT_TRUE(WaitUntil([&] { return shown.has_value(); }, kLoadMs));
    return shown.value_or(false);
  };
  const int online = tabs_->OpenTab(0, server_.Url("/busy"), true);
  ASSERT_TRUE(WaitUntil([&] { return View(online)->State().PageAddress().startsWith("mnu:err"); }, kLoadMs));
  EXPECT_FALSE(note_shown(online));

  commands_->HandleCommand(kCmdWorkOffline);
  // The second tab is opened only after offline mode is switched on.
  const int offline = tabs_->OpenTab(1, server_.Url("/busy"), true);
  ASSERT_TRUE(WaitUntil([&] { return View(offline)->State().PageAddress().startsWith("mnu:err"); }, kLoadMs));
  EXPECT_TRUE(note_shown(offline));
}

TEST_F(PageCommandsTest, RefreshAllAndStopAllReachEveryTab) {
  for (const char* path : {"/a", "/b", "/c"}) {
    server_.Serve(path, QByteArray("<title>") + path + "</title>");
    OpenLoaded(server_.Url(path));
  }
  // Activating the middle tab shows that the refresh reaches tabs that are not active too.
  tabs_->Model().Activate(1);
  commands_->HandleCommand(kCmdRefreshAll);
  // Each path is requested twice: once at open and once by the refresh.
  for (const char* path : {"/a", "/b", "/c"})
    EXPECT_TRUE(WaitUntil([&] { return server_.RequestedPaths().count(path) == 2; }, kLoadMs)) << path;

  // A server that takes requests and never answers keeps pages loading.
  QTcpServer silent;
  // Port 0 lets the system pick a free port, which serverPort then reports.
  ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
  QList<QTcpSocket*> held;
  // Accepted sockets are kept and never answered or closed, so each load stays pending until it is
  // stopped.
  QObject::connect(&silent, &QTcpServer::newConnection, [&] {
    while (QTcpSocket* socket = silent.nextPendingConnection()) held << socket;
  });
  // Each tab gets its own path, so all three loads are separate.
  for (int position = 0; position < 3; ++position)
    View(position)->Navigate(QStringLiteral("http://127.0.0.1:%1/hang%2").arg(silent.serverPort()).arg(position));
  // The stop is sent only once all three tabs are loading, so it has something to stop in each.
  ASSERT_TRUE(WaitUntil(
      [&] {
        for (int position = 0; position < 3; ++position)
          if (View(position)->LoadingState() == TabModel::Loading::kNone) return false;
        return true;
      },
      kLoadMs));
  commands_->HandleCommand(kCmdStopAll);
  for (int position = 0; position < 3; ++position) {
    EXPECT_TRUE(WaitUntil([&] { return View(position)->LoadingState() == TabModel::Loading::kNone; }, kLoadMs));
    // Stopping is no failure: no error page.
    EXPECT_FALSE(View(position)->State().PageAddress().startsWith("mnu:err"));
  }
}

// With no tab open, every active-tab command reports disabled.
TEST_F(PageCommandsTest, ActiveTabCommandsDoNothingWithoutATab) {
  ASSERT_EQ(tabs_->Model().Count(), 0);
  for (const int id : {kCmdSavePage, kCmdPagePicture, kCmdPrint, kCmdPrintPreview, kCmdPageProperties, kCmdEditPage,
                       kCmdCut, kCmdPaste, kCmdStop, kCmdRefresh, kCmdRefreshKey, kCmdRefreshCompletely,
                       kCmdViewSource, kCmdZoomIn, kCmdZoom400, kCmdEncodingUtf8}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(commands_->StateOf(id).enabled);
    // HandleCommand returns true for each listed id even though there is nothing to act on.
    EXPECT_TRUE(commands_->HandleCommand(id));
  }
  // None of the commands opened a tab.
  EXPECT_EQ(tabs_->Model().Count(), 0);
  // HandleCommand returns false for kCmdNewTab.
  EXPECT_FALSE(commands_->HandleCommand(kCmdNewTab));
}

TEST_F(PageCommandsTest, PageSwitchesAreStoredAtOnceAndReachEveryTab) {
  OpenLoaded(server_.Url("/none"));
  OpenLoaded(server_.Url("/other"));
  const auto images_on = [&](int position) {
    return View(position)->Page()->settings()->testAttribute(QWebEngineSettings::AutoLoadImages);
  };
  struct Toggle {
    int id;
    const char* key;
  };
  // The keys are the names stored under WebSet, spelled exactly as they stand.
  for (const Toggle toggle : {Toggle{kCmdToggleImages, "ShowMap"}, Toggle{kCmdToggleVideos, "ShowVedio"},
                              Toggle{kCmdToggleActiveX, "ActiveX"}, Toggle{kCmdToggleScripts, "ExecScripts"},
                              Toggle{kCmdToggleJava, "ExecJava"}}) {
    SCOPED_TRACE(toggle.key);
    // Every switch starts on, so each single command turns it off.
    ASSERT_TRUE(commands_->StateOf(toggle.id).checked);
    commands_->HandleCommand(toggle.id);
    EXPECT_FALSE(commands_->StateOf(toggle.id).checked);
    // A fresh IniFile reads the file on disk, so the 0 proves the change was written at once. The
    // default of -1 tells a missing key apart from a stored one.
    EXPECT_EQ(IniFile(config_.cfg_path).ReadInt(u"WebSet", QString::fromLatin1(toggle.key), -1), 0);
  }
  EXPECT_FALSE(images_on(0));
  EXPECT_FALSE(images_on(1));
  commands_->HandleCommand(kCmdToggleImages);
  // Switching images back on applies to both open tabs, and the stored value becomes 1.
  EXPECT_TRUE(images_on(0) && images_on(1));
  EXPECT_EQ(IniFile(config_.cfg_path).ReadInt(u"WebSet", u"ShowMap", -1), 1);

  commands_->HandleCommand(kCmdTextLargest);
  // The largest text size is stored as 0.
  EXPECT_EQ(IniFile(config_.cfg_path).ReadInt(u"WebSet", u"TextSize", -1), 0);
  EXPECT_TRUE(commands_->StateOf(kCmdTextLargest).checked);
  // The id two above kCmdTextLargest is not checked at the same time.
  EXPECT_FALSE(commands_->StateOf(kCmdTextLargest + 2).checked);
  for (int position = 0; position < 2; ++position)
    EXPECT_GT(View(position)->Page()->settings()->fontSize(QWebEngineSettings::DefaultFontSize), 16);
}

TEST_F(PageCommandsTest, ViewSourceOpensRightOfTheActiveTabUnderItsOwnAddress) {
  server_.Serve("/first", "<title>first</title>");
  OpenLoaded(server_.Url("/first"));
  OpenLoaded(server_.Url("/first"));
  // Two tabs at one address, with the first one active, show that the source tab is placed next to
  // the active tab rather than at the end.
  tabs_->Model().Activate(0);
  // The spy is in place before the command, so completions of the source load are all recorded.
  QSignalSpy completed(tabs_, &TabHost::PageCompleted);
  commands_->HandleCommand(kCmdViewSource);
  ASSERT_EQ(tabs_->Model().Count(), 3);
  // The new source tab sits at position 1 and becomes active.
  EXPECT_EQ(tabs_->Model().ActivePosition(), 1);
  EXPECT_TRUE(WaitUntil(
      [&] { return View(1)->EngineView()->url().toString() == "view-source:" + server_.Url("/first"); }, kLoadMs));
  ASSERT_TRUE(WaitUntil([&] { return View(1)->LoadingState() == TabModel::Loading::kNone && !completed.isEmpty(); },
                        kLoadMs));
  // The source is no page of its own: it must not stand for the page in
  // the records of open pages, whose title it would take over.
  const QString source = "view-source:" + server_.Url("/first");
  // Argument 1 of every recorded completion is the view-source address, never the plain page
  // address.
  for (const QList<QVariant>& page : completed) EXPECT_EQ(page.at(1).toString(), source);
  EXPECT_EQ(View(1)->State().CurrentAddress(), source);
}

TEST_F(PageCommandsTest, PropertiesDescribeThePageAsItArrived) {
  TestHttpServer::Response response;
  // The charset parameter is left out of content_type but becomes the encoding.
  response.content_type = "text/html; charset=gbk";
  // "属性测试" and "中文内容" in GBK.
  response.body = QByteArray("<html><head><title>\xca\xf4\xd0\xd4\xb2\xe2\xca\xd4</title></head>"
                             "<body>\xd6\xd0\xce\xc4\xc4\xda\xc8\xdd</body></html>");
  // The Last-Modified header becomes modified, read as UTC.
  response.headers << qMakePair(QByteArray("Last-Modified"), QByteArray("Wed, 21 Oct 2015 07:28:00 GMT"));
  // The lambda captures the response by value, so the route keeps its own copy.
  server_.Route("/props", [response](const TestHttpServer::Request&) { return response; });
  OpenLoaded(server_.Url("/props"));

  std::optional<PageFacts> facts;
  // Gather answers through a callback, later, so the test waits for facts to be set.
  PagePropertiesDialog::Gather(View(0)->Page(), [&](const PageFacts& gathered) { facts = gathered; });
  ASSERT_TRUE(WaitUntil([&] { return facts.has_value(); }, kLoadMs));
  EXPECT_EQ(facts->title, "属性测试");
  EXPECT_EQ(facts->address, server_.Url("/props"));
  EXPECT_EQ(facts->content_type, "text/html");
  EXPECT_EQ(facts->encoding, "GBK");
  // The size is the body's byte count as sent, not the length of the decoded text.
  EXPECT_EQ(facts->size_bytes, response.body.size());
  EXPECT_EQ(facts->modified, QDateTime(QDate(2015, 10, 21), QTime(7, 28), QTimeZone::utc()));
  EXPECT_TRUE(facts->loaded.isValid());
  // The dialog is built and saved as a picture only when VELLO_PICTURE_DIR is set.
  if (!qEnvironmentVariableIsEmpty("VELLO_PICTURE_DIR")) {
    PagePropertiesDialog dialog(*facts);
    dialog.show();
    dialog.grab().save(qEnvironmentVariable("VELLO_PICTURE_DIR") + "/page-properties.png");
  }
}

}  // namespace
