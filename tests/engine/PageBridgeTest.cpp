#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QJsonDocument>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include "QtPrinters.h"
#include "PageContextMenu.h"
#include "TempDir.h"
#include "WaitUntil.h"
#include "TestHttpServer.h"
#include "browsing/BrowserProfile.h"
#include "browsing/BrowserView.h"
#include "browsing/EnginePage.h"
#include "browsing/PageBridge.h"
#include "browsing/RecoveryPageList.h"

namespace {

constexpr int kLoadMs = 20000;
// Long enough for a page's message to reach the program if it were let through.
constexpr int kSettleMs = 1000;

// One view on a private profile, shown at a frame's size.
class PageBridgeTest : public ::testing::Test {
 protected:
  PageBridgeTest() {
    profile_ = CreateBrowserProfile(files_.Path(), QStringLiteral(VELLO_HTML_DIR), nullptr);
    MakeView({});
  }
  ~PageBridgeTest() override {
    delete view_;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete profile_;
  }

  void MakeView(const BrowserView::PageSwitches& switches) {
    delete view_;
    view_ = new BrowserView(profile_, switches);
    view_->resize(800, 600);
    view_->show();
  }

  // Loads `address` and waits for its document to complete.
  void Load(const QString& address) {
    QSignalSpy completed(view_, &BrowserView::DocumentCompleted);
    view_->Navigate(address);
    ASSERT_TRUE(WaitUntil(
        [&] {
          for (const QList<QVariant>& args : completed) {
            if (args.at(0).toString() == address) return true;
          }
          return false;
        },
        kLoadMs))
        << address.toStdString();
  }

  // The value of a page-world expression; a promise is waited for. Errors
  // come back as "error: <message>".
  QVariant Eval(const QString& expression) {
    const QString script = QStringLiteral(
                               "window.__test = undefined;"
                               "try { Promise.resolve(%1).then(function (v) { window.__test = {v: v}; },"
                               " function (e) { window.__test = {v: 'error: ' + e.message}; }); }"
                               "catch (e) { window.__test = {v: 'error: ' + e.message}; }")
                               .arg(expression);
    view_->Page()->runJavaScript(script);
    // Answers may arrive after a failed wait: they go to shared state.
    auto result = std::make_shared<std::optional<QVariant>>();
    const bool done = WaitUntil(
        [&] {
          view_->Page()->runJavaScript(QStringLiteral("window.__test ? [window.__test.v] : null"),
                                       [result](const QVariant& value) {
                                         if (value.isValid() && !value.isNull()) *result = value.toList().value(0);
                                       });
          QTest::qWait(20);
          return result->has_value();
        },
        kLoadMs);
    EXPECT_TRUE(done) << expression.toStdString();
    return result->value_or(QVariant());
  }

  void SetAccount(bool logged_in, const QString& user_id) {
    view_->SetAccountProvider([logged_in, user_id] { return PageExternal::Account{logged_in, user_id}; });
  }

  // A real mouse click at the centre of the element `id`.
  void ClickAt(const QString& id) {
    const QVariantList box =
        Eval(QStringLiteral("(function () { var r = document.getElementById('%1').getBoundingClientRect();"
                            " return [r.left + r.width / 2, r.top + r.height / 2]; })()")
                 .arg(id))
            .toList();
    ASSERT_EQ(box.size(), 2);
    QWidget* input = view_->EngineView()->focusProxy();
    ASSERT_NE(input, nullptr);
    QTest::mouseClick(input, Qt::LeftButton, {}, QPoint(box[0].toInt(), box[1].toInt()));
  }

  // Waits for the answer of one of the view's element readers.
  template <typename T, typename Start>
  T Await(Start start) {
    auto result = std::make_shared<std::optional<T>>();
    start([result](const T& value) { *result = value; });
    EXPECT_TRUE(WaitUntil([&] { return result->has_value(); }, kLoadMs));
    return result->value_or(T{});
  }

  QStringList CheckedBoxes() {
    return Await<QStringList>([this](auto done) { view_->ReadCheckedBoxes(RecoveryPageList::kBoxPrefix, done); });
  }

  TempDir files_;
  QWebEngineProfile* profile_ = nullptr;
  BrowserView* view_ = nullptr;
  TestHttpServer server_;
};

// A web page learns nothing about the account, whatever it tries, and a
// one-argument "AddFavorite" or one without a user action does nothing.
TEST_F(PageBridgeTest, WebPagesLearnNothingAndNeedAUserActionToAskForAFavorite) {
  server_.Serve("/web", R"HTML(<html><head><title>网页</title></head><body>
<button id=fav onclick="window.external.AddFavorite('http://fav.example/', '收藏')">fav</button>
<script>
  window.external.AddFavorite('http://one.example/');
  window.external.AddFavorite('http://load.example/', 'no user action');
  window.forged = null;
  document.addEventListener('vello-external-reply', function (e) { window.forged = JSON.parse(e.detail); });
  document.dispatchEvent(new CustomEvent('vello-external-call',
      {detail: JSON.stringify({id: 7, name: 'GetUsername', args: []})}));
</script></body></html>)HTML");
  SetAccount(true, QStringLiteral("alice"));
  QSignalSpy favorites(view_, &BrowserView::AddFavoriteRequested);
  Load(server_.Url("/web"));

  // Answered at once, as pages written for such an object expect.
  EXPECT_EQ(Eval("JSON.stringify([window.external.IsLogin(), window.external.GetUsername()])").toString().toStdString(),
            R"([false,""])");
  // A call forged past window.external is answered by the program: still nothing.
  ASSERT_TRUE(WaitUntil([&] { return Eval("window.forged !== null").toBool(); }, kLoadMs));
  EXPECT_EQ(Eval("JSON.stringify([window.forged.id, window.forged.value])").toString().toStdString(), R"([7,""])");
  // The page cannot take window.external's place of its own.
  EXPECT_EQ(Eval("(function () { try { window.external = {IsLogin: function () { return true; }}; } catch (e) {}"
                 " return window.external.IsLogin(); })()"),
            QVariant(false));
  QTest::qWait(kSettleMs);
  EXPECT_EQ(favorites.count(), 0);

  ClickAt("fav");
  ASSERT_TRUE(WaitUntil([&] { return favorites.count() == 1; }, kLoadMs));
  EXPECT_EQ(favorites.at(0).at(0).toString(), "http://fav.example/");
  EXPECT_EQ(favorites.at(0).at(1).toString(), "收藏");
}

// The program's own pages hear about the account, as promises.
TEST_F(PageBridgeTest, InternalPagesLearnTheStoredAccount) {
  Load("mnu:last");
  EXPECT_EQ(Eval("window.external.GetUsername()"), QVariant(QString()));
  EXPECT_EQ(Eval("window.external.IsLogin()"), QVariant(false));

  SetAccount(false, QStringLiteral("alice"));
  EXPECT_EQ(Eval("window.external.GetUsername()"), QVariant(QStringLiteral("alice")));
  EXPECT_EQ(Eval("window.external.IsLogin()"), QVariant(false));
  SetAccount(true, QStringLiteral("alice"));
  EXPECT_EQ(Eval("window.external.IsLogin()"), QVariant(true));

  // A name the program does not know is refused by the program too.
  EXPECT_EQ(Eval("new Promise(function (resolve) {"
                 " document.addEventListener('vello-external-reply',"
                 "   function (e) { resolve(JSON.parse(e.detail).error); });"
                 " document.dispatchEvent(new CustomEvent('vello-external-call',"
                 "   {detail: JSON.stringify({id: 99, name: 'DeleteAll', args: []})})); })"),
            QVariant(QStringLiteral("window.external has no member \"DeleteAll\" (-1)")));
}

// Unknown members are a script error that names them; no dialog, and the
// page's later scripts still run.
TEST_F(PageBridgeTest, UnknownMemberIsAScriptErrorAndLaterScriptsRun) {
  server_.Serve("/unknown", R"HTML(<html><head><title>start</title></head><body>
<script>
  try { window.external.OpenFile('/etc/passwd'); } catch (e) { window.caught = e.message; }
</script>
<script>window.external.SetOption('x', 1); document.title = 'not reached';</script>
<script>document.title = 'later script ran';</script>
</body></html>)HTML");
  Load(server_.Url("/unknown"));
  EXPECT_TRUE(Eval("window.caught").toString().contains("OpenFile")) << Eval("window.caught").toString().toStdString();
  EXPECT_EQ(view_->Title(), "later script ran");
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(PageBridgeTest, ClicksOnInternalPagesReachTheProgram) {
  QSignalSpy clicks(view_, &BrowserView::InternalPageClicked);
  Load("mnu:last");
  ClickAt("OpenSelect");
  ASSERT_TRUE(WaitUntil([&] { return !clicks.isEmpty(); }, kLoadMs));
  EXPECT_EQ(clicks.takeFirst(), (QVariantList{"last", "OpenSelect"}));

  view_->ClickElement(RecoveryPageList::kAutoCloseId);
  ASSERT_TRUE(WaitUntil([&] { return !clicks.isEmpty(); }, kLoadMs));
  EXPECT_EQ(clicks.takeFirst(), (QVariantList{"last", "autoClose"}));
  EXPECT_EQ(Await<std::optional<bool>>([this](auto done) { view_->ReadElementChecked("autoClose", done); }),
            std::optional<bool>(true));

  // A pending click waits for the next internal page to complete.
  view_->SetPendingClick(RecoveryPageList::kAutoCloseId);
  Load("mnu:last");
  ASSERT_TRUE(WaitUntil([&] { return !clicks.isEmpty(); }, kLoadMs));
  EXPECT_EQ(clicks.takeFirst(), (QVariantList{"last", "autoClose"}));
}

// A web page with the same element ids can neither make the program hear a
// click nor be driven by the program's element helpers.
TEST_F(PageBridgeTest, WebPagesCannotUseTheClickDispatcher) {
  server_.Serve("/lookalike", R"HTML(<html><head><title>lookalike</title></head><body>
<button id=OpenSelect onclick="document.title = 'clicked'">open</button>
<input type=checkbox id=autoClose>
<script>
  document.dispatchEvent(new CustomEvent('vello-external-call',
      {detail: JSON.stringify({id: 1, name: 'Clicked', args: ['mnu:last', 'OpenSelect']})}));
</script></body></html>)HTML");
  QSignalSpy clicks(view_, &BrowserView::InternalPageClicked);
  Load(server_.Url("/lookalike"));
  view_->ClickElement("OpenSelect");
  view_->SetElementChecked("autoClose", true);
  view_->SetElementHtml("OpenSelect", "<b>replaced</b>");
  std::optional<QStringList> boxes;
  view_->ReadCheckedBoxes("auto", [&](const QStringList& ids) { boxes = ids; });
  ASSERT_TRUE(boxes.has_value());
  EXPECT_TRUE(boxes->isEmpty());
  QTest::qWait(kSettleMs);
  EXPECT_EQ(view_->Title(), "lookalike");
  EXPECT_EQ(Eval("document.getElementById('autoClose').checked"), QVariant(false));
  EXPECT_EQ(Eval("document.getElementById('OpenSelect').textContent"), QVariant("open"));

  // The user's own clicks stay the page's business.
  ClickAt("OpenSelect");
  ASSERT_TRUE(WaitUntil([&] { return view_->Title() == "clicked"; }, kLoadMs));
  QTest::qWait(kSettleMs);
  EXPECT_TRUE(clicks.isEmpty());
}

TEST_F(PageBridgeTest, PageFunctionsAreCalledOnInternalPagesOnly) {
  server_.Serve("/functions", "<html><body>web</body></html>");
  for (const QString& address : {QStringLiteral("mnu:last"), server_.Url("/functions")}) {
    SCOPED_TRACE(address.toStdString());
    Load(address);
    Eval("window.got = 'none', window.record = function (a, b) { window.got = a + '|' + b; }, 0");
    view_->CallPageFunction("record", {"甲", "\"'</script>"});
    // A later script of the same world runs after the call.
    EXPECT_EQ(Eval("window.got").toString(), address.startsWith("mnu:") ? "甲|\"'</script>" : "none");
  }
}

TEST_F(PageBridgeTest, RecoveryPageListIsFilledAndReadBack) {
  Load("mnu:last");
  const QList<RecentPage> pages = {
      {server_.Url("/a?x=1&y=2"), "<b>粗体</b> & 标题"},
      {"javascript:alert(1)", "script"},
      {server_.Url("/b"), ""},
  };
  view_->SetElementHtml(RecoveryPageList::kListId, RecoveryPageList::Html(pages));
  EXPECT_EQ(CheckedBoxes(), (QStringList{"idbox_0", "idbox_1"}));
  // Titles are text, not markup; a page without a title shows its address.
  EXPECT_EQ(Eval("document.getElementById('idUrl_0').textContent"), QVariant("<b>粗体</b> & 标题"));
  EXPECT_EQ(Eval("document.getElementById('idUrl_1').textContent"), QVariant(server_.Url("/b")));
  EXPECT_EQ(Eval("document.querySelectorAll('#urlList a[href^=javascript]').length"), QVariant(0));

  view_->SetElementChecked("idbox_0", false);
  EXPECT_EQ(CheckedBoxes(), (QStringList{"idbox_1"}));
  ASSERT_EQ(RecoveryPageList::IndexOfBox("idbox_1"), 1);
  const QString link = RecoveryPageList::kLinkPrefix + u'1';
  EXPECT_EQ(Await<QString>([&](auto done) { view_->ReadElementAttribute(link, "href", done); }), server_.Url("/b"));

  // The page's own buttons check and clear the whole list.
  ClickAt("selectAll");
  ASSERT_TRUE(WaitUntil([&] { return CheckedBoxes().size() == 2; }, kLoadMs));
  ClickAt("selectNone");
  ASSERT_TRUE(WaitUntil([&] { return CheckedBoxes().isEmpty(); }, kLoadMs));
}

// "ExecScripts" off stops scripts on web pages only.
TEST_F(PageBridgeTest, ScriptSwitchSparesInternalPages) {
  BrowserView::PageSwitches switches;
  switches.scripts = false;
  MakeView(switches);
  server_.Serve("/scripted",
                "<html><head><title>off</title></head><body><script>document.title = 'on'</script></body></html>");
  Load(server_.Url("/scripted"));
  QTest::qWait(kSettleMs);
  EXPECT_EQ(view_->Title(), "off");

  Load("mnu:last");
  view_->SetElementHtml(RecoveryPageList::kListId, RecoveryPageList::Html({{server_.Url("/a"), "a"}}));
  ClickAt("selectNone");
  ASSERT_TRUE(WaitUntil([&] { return CheckedBoxes().isEmpty(); }, kLoadMs));
}

// The favorites are not there yet: their item shows, switched off.
TEST_F(PageBridgeTest, ContextMenuOffersEncodingsAndNoFavoritesYet) {
  server_.Serve("/menu", "<html><head><title>菜单页</title></head><body style='height:2000px'>text</body></html>");
  Load(server_.Url("/menu"));
  QMenu* menu = OpenPageContextMenu(view_, kLoadMs);
  ASSERT_NE(menu, nullptr);
  QStringList texts;
  QAction* add = nullptr;
  QMenu* encodings = nullptr;
  for (QAction* action : menu->actions()) {
    texts << action->text();
    if (action->text() == "添加到收藏夹") add = action;
    if (action->menu()) encodings = action->menu();
  }
  ASSERT_NE(add, nullptr) << texts.join(" | ").toStdString();
  EXPECT_FALSE(menu->actions().contains(view_->Page()->action(QWebEnginePage::InspectElement)));
  ASSERT_NE(encodings, nullptr);
  EXPECT_EQ(encodings->actions().size(), 3);
  EXPECT_FALSE(add->isEnabled());
  menu->close();
}

TEST_F(PageBridgeTest, TabPastTheLastElementLeavesThePage) {
  server_.Serve("/form",
                "<html><body><input id=first><input id=last><script>window.keys = 0;"
                " document.addEventListener('keydown', function () { window.keys++; });</script></body></html>");
  Load(server_.Url("/form"));
  QSignalSpy leaves(view_, &BrowserView::FocusLeavesPage);
  QWidget* input = view_->EngineView()->focusProxy();
  // Focus on element `id`, and key presses reaching the page (the first
  // ones after a view gains focus may not).
  const auto focus = [&](const QString& id) {
    input->setFocus();
    const QString script = QStringLiteral("(document.getElementById('%1').focus(),"
                                          " document.hasFocus() ? document.activeElement.id : '')").arg(id);
    if (!WaitUntil([&] { return Eval(script).toString() == id; }, kLoadMs)) return false;
    const int keys = Eval("window.keys").toInt();
    return WaitUntil(
        [&] {
          QTest::keyClick(input, Qt::Key_Shift);
          return Eval("window.keys").toInt() > keys;
        },
        kLoadMs);
  };
  ASSERT_TRUE(focus("last"));
  QTest::keyClick(input, Qt::Key_Tab);
  ASSERT_TRUE(WaitUntil([&] { return !leaves.isEmpty(); }, kLoadMs));
  EXPECT_EQ(leaves.takeFirst(), QVariantList{true});

  ASSERT_TRUE(focus("first"));
  QTest::keyClick(input, Qt::Key_Backtab, Qt::ShiftModifier);
  ASSERT_TRUE(WaitUntil([&] { return !leaves.isEmpty(); }, kLoadMs));
  EXPECT_EQ(leaves.takeFirst(), QVariantList{false});
}

// Drops open tabs, unless the page itself takes them (a drop zone).
TEST_F(PageBridgeTest, DropsOpenTabsUnlessThePageTakesThem) {
  server_.Serve("/drop", R"HTML(<html><head><title>drop</title></head><body style="margin:0">
<div id=plain style="height:200px">plain</div>
<div id=zone style="height:200px">zone</div>
<script>
  var zone = document.getElementById('zone');
  zone.addEventListener('dragover', function (e) { e.preventDefault(); });
  zone.addEventListener('drop', function (e) {
    e.preventDefault();
    document.title = 'page took ' + e.dataTransfer.getData('text/uri-list');
  });
</script></body></html>)HTML");
  Load(server_.Url("/drop"));
  QSignalSpy opened(view_, &BrowserView::OpenInNewTabsRequested);
  QSignalSpy takes(view_->Page()->findChild<PageBridge*>(), &PageBridge::PageTakesDropChanged);
  QWidget* target = view_->EngineView();
  const QString link = server_.Url("/dropped");
  const auto drag = [&](QPoint at, const std::function<bool()>& ready) {
    QMimeData data;
    data.setUrls({QUrl(link)});
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    EXPECT_TRUE(enter.isAccepted());
    // The page hears dragover while the pointer moves.
    EXPECT_TRUE(WaitUntil(
        [&] {
          QDragMoveEvent move(at, Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, {});
          QApplication::sendEvent(target, &move);
          QTest::qWait(20);
          return ready();
        },
        kLoadMs));
    QDropEvent drop(at, Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &drop);
  };

  drag(QPoint(100, 300), [&] { return !takes.isEmpty() && takes.last() == QVariantList{true}; });
  ASSERT_TRUE(WaitUntil([&] { return view_->Title() == "page took " + link; }, kLoadMs));
  EXPECT_TRUE(opened.isEmpty());

  drag(QPoint(100, 100), [&] { return takes.last() == QVariantList{false}; });
  ASSERT_EQ(opened.count(), 1);
  EXPECT_EQ(opened.at(0).at(0).toStringList(), QStringList{link});
  QTest::qWait(kSettleMs);
  EXPECT_EQ(view_->State().PageAddress(), server_.Url("/drop"));
}

}  // namespace
