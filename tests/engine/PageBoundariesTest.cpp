#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QUrl>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineView>
#include <functional>

#include "QtPrinters.h"
#include "TabsFixture.h"
#include "browsing/PopupFilter.h"

namespace {

using PageBoundariesTest = TabsFixture;

// A page that asks for kRequests windows while it loads, with no user action.
constexpr int kRequests = 30;
const QByteArray kFloodPage =
    "<html><head><title>flood</title></head><body><script>"
    "for (var i = 0; i < 30; i++) window.open('/child?' + i);"
    "</script></body></html>";

// Counts a page's requests for new windows, each after the tabs have
// decided on it (connected after them).
class RequestCounter {
 public:
  explicit RequestCounter(BrowserView* view) {
    connection_ = QObject::connect(view->Page(), &QWebEnginePage::newWindowRequested,
                                   [this](QWebEngineNewWindowRequest&) { ++count_; });
  }
  ~RequestCounter() { QObject::disconnect(connection_); }
  int Count() const { return count_; }

 private:
  QMetaObject::Connection connection_;
  int count_ = 0;
};

TEST_F(PageBoundariesTest, WindowsNobodyAskedForAreBlockedOrCapped) {
  server_.Serve("/flood", kFloodPage);
  server_.Serve("/child", "<title>child</title>");
  const int cap = PopupFilter::kMaxUnrequestedPerLoad;
  struct Case {
    const char* name;
    int block_pop_ad;
    QString white_list_entry;
    int tabs_opened;
    int blocked;
  } const cases[] = {
      {"filter on", 1, {}, 0, kRequests},
      {"filter off", 0, {}, cap, 0},
      {"white-listed page", 1, QStringLiteral("127.0.0.1"), cap, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Model().CloseAll();
    config_.block_pop_ad = c.block_pop_ad;
    config_.block_white_list = c.white_list_entry.isEmpty() ? QStringList() : QStringList{c.white_list_entry};
    config_.block_count = 0;
    tabs_->OpenTab(0, server_.Url("/flood"), true);
    const RequestCounter requests(tabs_->ViewAt(0));
    ASSERT_TRUE(WaitUntil([&] { return requests.Count() == kRequests; }, kLoadMs)) << requests.Count();
    EXPECT_EQ(Model().Count(), 1 + c.tabs_opened);
    EXPECT_EQ(config_.block_count, c.blocked);
    if (c.blocked) {
      EXPECT_EQ(QToolTip::text(), TabHost::kPopupBlockedTip);
    }
  }
}

TEST_F(PageBoundariesTest, EachPageLoadHasItsOwnShareOfWindows) {
  server_.Serve("/flood", kFloodPage);
  server_.Serve("/child", "<title>child</title>");
  config_.block_pop_ad = 0;
  tabs_->OpenTab(0, server_.Url("/flood"), true);
  BrowserView* flooder = tabs_->ViewAt(0);
  const RequestCounter requests(flooder);
  ASSERT_TRUE(WaitUntil([&] { return requests.Count() == kRequests; }, kLoadMs));
  flooder->Reload(false);
  ASSERT_TRUE(WaitUntil([&] { return requests.Count() == 2 * kRequests; }, kLoadMs));
  EXPECT_EQ(Model().Count(), 1 + 2 * PopupFilter::kMaxUnrequestedPerLoad);
}

// A page that sends itself to a new address on each load gets a new share
// each time; the tab still keeps only so many of those windows open, and a
// closed one makes room for another.
TEST_F(PageBoundariesTest, APageReloadingItselfKeepsOnlySoManyWindowsOpen) {
  server_.Route("/again", [](const TestHttpServer::Request& request) {
    const int round = QByteArray(request.path).split('=').last().toInt();
    TestHttpServer::Response response;
    response.body = "<html><head><title>round</title></head><body><script>"
                    "window.open('/child'); window.open('/child'); window.open('/child');" +
                    (round < 6 ? "location.href = '/again?n=" + QByteArray::number(round + 1) + "';"
                               : QByteArray("document.title = 'last';")) +
                    "</script></body></html>";
    return response;
  });
  server_.Serve("/child", "<title>child</title>");
  config_.block_pop_ad = 0;
  tabs_->OpenTab(0, server_.Url("/again?n=0"), true);
  // Each load asks for its windows before it goes on.
  ASSERT_TRUE(WaitUntil([&] { return Model().TitleAt(0) == "last"; }, kLoadMs));
  EXPECT_EQ(Model().Count(), 1 + PopupFilter::kMaxUnrequestedOpen);

  Model().Close(1);
  tabs_->ViewAt(0)->Reload(false);
  ASSERT_TRUE(WaitUntil([&] { return Model().Count() == 1 + PopupFilter::kMaxUnrequestedOpen; }, kLoadMs));
  const RequestCounter requests(tabs_->ViewAt(0));
  tabs_->ViewAt(0)->Reload(false);
  ASSERT_TRUE(WaitUntil([&] { return requests.Count() == 3; }, kLoadMs));
  EXPECT_EQ(Model().Count(), 1 + PopupFilter::kMaxUnrequestedOpen);
}

// Pages that open themselves would multiply with each generation.
TEST_F(PageBoundariesTest, WindowsOpenedUnaskedOpenNoMore) {
  server_.Serve("/breeder", R"(<html><head><title>breeder</title></head><body><script>
window.open('/breeder?' + Math.random());
window.open('/breeder?' + Math.random());
document.title = 'bred';
</script></body></html>)");
  config_.block_pop_ad = 0;
  tabs_->OpenTab(0, server_.Url("/breeder"), true);
  ASSERT_TRUE(WaitUntil([&] { return Model().Count() == 3; }, kLoadMs));
  // Each page asks for its windows before it changes its title.
  ASSERT_TRUE(WaitUntil(
      [&] { return Model().TitleAt(0) == "bred" && Model().TitleAt(1) == "bred" && Model().TitleAt(2) == "bred"; },
      kLoadMs));
  EXPECT_EQ(Model().Count(), 3);
}

// "javascript:" runs in the page shown: in a web page that is the user's
// business, in one of the program's own pages it would act with that page's
// reach into the program.
TEST_F(PageBoundariesTest, ScriptAddressesNeverRunInTheProgramsOwnPages) {
  const QString script = QStringLiteral("javascript:void(document.title = 'ran')");
  server_.Serve("/web", "<title>web</title>");
  tabs_->OpenTab(0, server_.Url("/web"), true);
  ASSERT_TRUE(WaitForTitle(0, "web"));
  tabs_->NavigateActive(script);
  EXPECT_EQ(Eval(0, "document.title").toString(), "ran");

  struct Route {
    const char* name;
    std::function<void()> go;
  } const routes[] = {
      {"typed", [&] { tabs_->NavigateActive(script); }},
      {"opened next to the start page", [&] { tabs_->OpenTab(Model().ActivePosition() + 1, script, true); }},
      {"spelled loosely", [&] { tabs_->NavigateActive(QStringLiteral(" \tJavaScript:void(document.title='ran')")); }},
  };
  for (const Route& route : routes) {
    SCOPED_TRACE(route.name);
    Model().CloseAll();
    tabs_->OpenTab(0, QStringLiteral("mnu:start"), true);
    ASSERT_TRUE(WaitForTitle(0, "新标签页"));
    route.go();
    EXPECT_EQ(Eval(0, "document.title").toString(), "新标签页");
    EXPECT_EQ(Model().Count(), 1);
  }
}

// A page saved to disk and opened again must not read the user's other
// files. (The engine's switch also keeps it from showing local images.)
TEST_F(PageBoundariesTest, LocalPagesCannotReadOtherLocalFiles) {
  TempDir folder;
  folder.Write("secret.txt", "secret");
  folder.Write("page.html", R"(<html><head><title>page</title></head><body><script>
var results = [];
function report(kind, outcome) {
  results.push(kind + ':' + outcome);
  if (results.length === 2) document.title = results.sort().join(' ');
}
fetch('secret.txt').then(function (r) { return r.text(); })
  .then(function (t) { report('fetch', t); }, function () { report('fetch', 'refused'); });
var request = new XMLHttpRequest();
request.onload = function () { report('xhr', request.responseText); };
request.onerror = function () { report('xhr', 'refused'); };
try { request.open('GET', 'secret.txt'); request.send(); } catch (e) { report('xhr', 'refused'); }
</script></body></html>)");
  tabs_->OpenTab(0, QUrl::fromLocalFile(folder.Path("page.html")).toString(), true);
  ASSERT_TRUE(WaitUntil([&] { return Model().TitleAt(0).startsWith("fetch:"); }, kLoadMs)) << Model().TitleAt(0).toStdString();
  EXPECT_EQ(Model().TitleAt(0), "fetch:refused xhr:refused");
}

}  // namespace


namespace {

// What a script dialog showed, read while it was open.
struct ShownDialog {
  QString window_title;
  Qt::TextFormat format = Qt::AutoText;
  QString text;
  QString input;  // a prompt's field
};

// Answers every script dialog with OK while it runs, noting what it showed.
class DialogAnswerer {
 public:
  DialogAnswerer() {
    QObject::connect(&poll_, &QTimer::timeout, [this] { AnswerOpenDialog(); });
    poll_.start(20);
  }
  const QList<ShownDialog>& Shown() const { return shown_; }

 private:
  void AnswerOpenDialog() {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      shown_.append({box->windowTitle(), box->textFormat(), box->text(), {}});
      box->button(QMessageBox::Ok)->click();
    } else if (auto* prompt = qobject_cast<QInputDialog*>(modal)) {
      const auto* label = prompt->findChild<QLabel*>();
      shown_.append({prompt->windowTitle(), label->textFormat(), label->text(), prompt->textValue()});
      prompt->accept();
    }
  }

  QTimer poll_;
  QList<ShownDialog> shown_;
};

TEST_F(PageBoundariesTest, ScriptDialogsShowThePagesWordsAsWritten) {
  const QString words = QStringLiteral("<b>粗体</b> & <img src=missing.png>\n第二行");
  server_.Serve("/dialogs", R"(<html><head><title>dialogs</title></head><body><script>
var words = '<b>粗体</b> & <img src=missing.png>\n第二行';
alert(words);
var confirmed = confirm(words);
var answer = prompt(words, words);
document.title = 'answered ' + confirmed + ' ' + (answer === words);
</script></body></html>)");
  const DialogAnswerer answerer;
  tabs_->OpenTab(0, server_.Url("/dialogs"), true);
  ASSERT_TRUE(WaitUntil([&] { return Model().TitleAt(0).startsWith("answered"); }, kLoadMs));
  EXPECT_EQ(Model().TitleAt(0), "answered true true");
  ASSERT_EQ(answerer.Shown().size(), 3);
  for (const ShownDialog& shown : answerer.Shown()) {
    EXPECT_EQ(shown.window_title, "来自网页的消息");
    EXPECT_EQ(shown.format, Qt::PlainText);
    EXPECT_EQ(shown.text, words);
  }
  EXPECT_EQ(answerer.Shown().last().input, words);
}

}  // namespace
