/*
 * Drives the address bar widget through simulated keys, clicks, wheel events and menu actions, and
 * checks what it asks the surrounding frame to do. XAddrBarTest builds on BarsFixture. SetUp seeds
 * the history with two visits, creates and shows the bar, attaches spies to the navigate, new-tab
 * and search signals, and puts the focus in the bar's edit field, so every test's keys go into
 * that field. Requests merges the three spies into one list of "signal: text" strings, so a test
 * can check every outgoing request with one expectation. A parameterised suite covers how Return
 * with modifiers turns typed text into a request. The other tests cover the drop-down list,
 * SetAddress, selecting by mouse, the refresh/stop button, the context menu, and pasted text that
 * is oversized or malformed.
 */
#include "browsing/XAddrBar.h"

#include <QClipboard>
#include <QMenu>
#include <QSignalSpy>
#include <QToolButton>
#include <memory>

#include "BarsFixture.h"
#include "browsing/EditFieldMenu.h"
#include "browsing/XAddressEdit.h"
#include "commands/Commands.h"

namespace {

class XAddrBarTest : public BarsFixture {
 protected:
  void SetUp() override {
    BarsFixture::SetUp();
    // Both visits are on the host that typing "ab" completes to. The tests below expect the root
    // page in row 0 and the news page in row 1.
    history_.Reset({Visit("http://www.abc.com/", "ABC 首页", 1), Visit("http://www.abc.com/news/1.html", "新闻", 2)});
    bar_ = new XAddrBar(services_);
    // Each spy records every emission for the test's lifetime. Requests reads the first argument
    // of each recorded call back.
    navigate_ = std::make_unique<QSignalSpy>(bar_, &XAddrBar::NavigateRequested);
    new_tab_ = std::make_unique<QSignalSpy>(bar_, &XAddrBar::OpenInNewTabRequested);
    search_ = std::make_unique<QSignalSpy>(bar_, &XAddrBar::SearchRequested);
    Show(bar_);
    // edit_ is borrowed from the bar and is never deleted here. Focus starts in it, and tests that
    // need the focus elsewhere move it to other_.
    edit_ = bar_->Edit();
    edit_->setFocus();
  }

  XWndHistory* List() const { return edit_->DropDown(); }

  // What the bar asked the frame for, as "signal: text".
  QStringList Requests() const {
    QStringList requests;
    // The spies are read in a fixed order (navigate, new tab, search), so the list is grouped by
    // signal, not by the time of each emission.
    for (const auto& [spy, name] : {std::pair{navigate_.get(), "navigate"}, {new_tab_.get(), "new tab"},
                                    {search_.get(), "search"}}) {
      for (const QList<QVariant>& call : *spy) {
        // Argument 0 of every spied signal is the address or the keywords, which is the text after
        // the colon.
        requests << QStringLiteral("%1: %2").arg(QString::fromUtf8(name), call.at(0).toString());
      }
    }
    return requests;
  }

  XAddrBar* bar_ = nullptr;
  XAddressEdit* edit_ = nullptr;
  std::unique_ptr<QSignalSpy> navigate_;
  std::unique_ptr<QSignalSpy> new_tab_;
  std::unique_ptr<QSignalSpy> search_;
};

TEST_F(XAddrBarTest, TypingCompletesTheHostInlineAndCtrlEnterCutsTheTailOff) {
  // Inline completion fills in the rest of the host and selects only the added tail. TypedText
  // still holds just the keys pressed, and no row of the list is selected yet (-1).
  Type(edit_, "ab");
  EXPECT_EQ(edit_->text(), "abc.com");
  EXPECT_EQ(edit_->selectedText(), "c.com");
  EXPECT_EQ(edit_->TypedText(), "ab");
  ASSERT_TRUE(edit_->IsDropDownShown());
  EXPECT_EQ(Rows(List()->List()).front(), "http://www.abc.com/ | ABC 首页");
  EXPECT_EQ(List()->Selected(), -1);

  // Typing on replaces the tail; Backspace never completes and hides the list.
  Type(edit_, "x");
  // The selected tail "c.com" is replaced by "x". The result "abx" matches nothing in the history,
  // so the list closes.
  EXPECT_EQ(edit_->text(), "abx");
  EXPECT_FALSE(edit_->IsDropDownShown());
  // Backspace removes "x". Typing "c" gives "abc" again, and that completes once more to
  // "abc.com".
  QTest::keyClick(edit_, Qt::Key_Backspace);
  Type(edit_, "c");
  EXPECT_EQ(edit_->text(), "abc.com");
  // This Backspace deletes only the selected completion tail, leaving "abc". A Backspace never
  // triggers a new completion, so the list stays hidden.
  QTest::keyClick(edit_, Qt::Key_Backspace);
  EXPECT_EQ(edit_->text(), "abc");
  EXPECT_FALSE(edit_->IsDropDownShown());

  QTest::keyClick(edit_, Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(Requests(), QStringList{"navigate: http://www.abc.com"});
}

// One row of the Enter table: the text typed, the modifiers held with Return, and the single
// request expected, written as "signal: text".
struct EnterCase {
  const char* typed;
  Qt::KeyboardModifiers modifiers;
  const char* request;
};

class XAddrBarEnterTest : public XAddrBarTest, public ::testing::WithParamInterface<EnterCase> {};

TEST_P(XAddrBarEnterTest, EnterOpensSearchesOrCompletesTheSite) {
  // With an empty history there is no inline completion, so Return sees exactly the typed text.
  history_.Reset({});
  Type(edit_, QString::fromUtf8(GetParam().typed));
  // This spy is attached after typing, so it counts only what Return asks for.
  QSignalSpy focus_page(bar_, &XAddrBar::FocusPageRequested);
  QTest::keyClick(edit_, Qt::Key_Return, GetParam().modifiers);
  EXPECT_EQ(Requests(), QStringList{QString::fromUtf8(GetParam().request)});
  // Only plain Enter hands the focus to the page.
  EXPECT_EQ(focus_page.count(), GetParam().modifiers == Qt::NoModifier ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, XAddrBarEnterTest,
    ::testing::Values(EnterCase{"abc", Qt::ControlModifier, "navigate: http://www.abc.com"},
                      EnterCase{"abc.com", Qt::ControlModifier, "navigate: http://www.abc.com"},
                      EnterCase{"abc.cn", Qt::ControlModifier, "navigate: http://www.abc.cn.com"},
                      EnterCase{"abc", Qt::ShiftModifier, "navigate: http://www.abc.net"},
                      EnterCase{"abc", Qt::ShiftModifier | Qt::ControlModifier, "navigate: http://www.abc.net"},
                      EnterCase{"http://www.x.cn", Qt::ShiftModifier, "navigate: http://www.x.cn"},
                      EnterCase{"two words", Qt::NoModifier, "search: twowords"},
                      EnterCase{"localhost", Qt::NoModifier, "navigate: http://localhost"},
                      EnterCase{"localhostx", Qt::NoModifier, "search: localhostx"},
                      EnterCase{"www。abc。com", Qt::NoModifier, "navigate: http://www.abc.com"},
                      EnterCase{"新闻", Qt::NoModifier, "search: 新闻"},
                      EnterCase{"mnu:blank", Qt::NoModifier, "navigate: about:blank"}));

TEST_F(XAddrBarTest, AddressNewPageOpensInANewTab) {
  // With address_new_page set to 1, the same Return goes out as a new-tab request. setText
  // bypasses typing, so no completion happens and the bare host gets only a scheme.
  config_.address_new_page = 1;
  edit_->setText("x.cn");
  QTest::keyClick(edit_, Qt::Key_Return);
  EXPECT_EQ(Requests(), QStringList{"new tab: http://x.cn"});
}

TEST_F(XAddrBarTest, UpAndDownWalkTheRowsAndEnterOpensTheSelectedOne) {
  Type(edit_, "ab");
  // Up with nothing selected keeps the selection at -1; it does not jump to the last row.
  QTest::keyClick(edit_, Qt::Key_Up);
  EXPECT_EQ(List()->Selected(), -1);
  QTest::keyClick(edit_, Qt::Key_Down);
  // The second Down selects row 1 and copies its full address into the field, with the caret at
  // the end.
  QTest::keyClick(edit_, Qt::Key_Down);
  EXPECT_EQ(edit_->text(), "http://www.abc.com/news/1.html");
  EXPECT_EQ(edit_->cursorPosition(), edit_->text().size());
  QTest::keyClick(edit_, Qt::Key_Down);  // no wrap at the end
  QTest::keyClick(edit_, Qt::Key_Up);
  EXPECT_EQ(edit_->text(), "http://www.abc.com/");
  // Return opens the selected row's address exactly as stored, trailing slash included, and closes
  // the list.
  QTest::keyClick(edit_, Qt::Key_Return);
  EXPECT_EQ(Requests(), QStringList{"navigate: http://www.abc.com/"});
  EXPECT_FALSE(edit_->IsDropDownShown());
}

TEST_F(XAddrBarTest, EscapeHidesTheListAndTakesTheLastEditBack) {
  edit_->setText("旧闻");
  // Typing adds one character after the text that setText put in, and the list opens for it.
  Type(edit_, "新");
  ASSERT_TRUE(edit_->IsDropDownShown());
  // Escape both closes the list and restores the text from before the typed character, without
  // sending any request.
  QTest::keyClick(edit_, Qt::Key_Escape);
  EXPECT_FALSE(edit_->IsDropDownShown());
  EXPECT_EQ(edit_->text(), "旧闻");
  EXPECT_TRUE(Requests().isEmpty());
}

TEST_F(XAddrBarTest, ClickedRowIsOpened) {
  Type(edit_, "ab");
  // A click on row 1 copies its address into the field and navigates in one step.
  ClickRow(List(), 1);
  EXPECT_EQ(edit_->text(), "http://www.abc.com/news/1.html");
  EXPECT_EQ(Requests(), QStringList{"navigate: http://www.abc.com/news/1.html"});
  EXPECT_FALSE(edit_->IsDropDownShown());
}

TEST_F(XAddrBarTest, ABusyMachineSkipsCompletion) {
  // With the fixture's CPU load at 80, the bar skips both inline completion and the list, and the
  // field keeps exactly what was typed.
  cpu_load_ = 80;
  Type(edit_, "ab");
  EXPECT_EQ(edit_->text(), "ab");
  EXPECT_FALSE(edit_->IsDropDownShown());
}

TEST_F(XAddrBarTest, DropDownArrowTogglesTheTypedAddressesNewestFirst) {
  // The page added last is shown first.
  recent_.AddVisitedPage({"http://one.cn/", "一"});
  recent_.AddVisitedPage({"http://two.cn/", "二"});
  bar_->DropDownButton()->click();
  ASSERT_TRUE(edit_->IsDropDownShown());
  EXPECT_EQ(Rows(List()->List()), (std::vector<std::string>{"http://two.cn/ | 二", "http://one.cn/ | 一"}));
  // Under the field: 20 pixels further left, 30 further right, two rows high.
  const QRect field(edit_->mapToGlobal(QPoint(0, 0)), edit_->size());
  // Two rows give a height of 80. The width is the field's width plus the 20 and 30 pixels that
  // overhang on each side.
  EXPECT_EQ(List()->geometry(), XWndHistory::GeometryFor(field, XWndHistory::Mode::kAddress, 2));
  EXPECT_EQ(List()->height(), 80);
  EXPECT_EQ(List()->width(), field.width() + 50);
  // kCmdAddressList toggles the list, so sending it while the list is open closes it.
  bar_->HandleCommand(kCmdAddressList);
  EXPECT_FALSE(edit_->IsDropDownShown());
}

TEST_F(XAddrBarTest, LongListsScrollByTheWheelWithinTheirRows) {
  // Fourteen typed addresses, enough that the list cannot show them all at once.
  for (int i = 0; i < 14; ++i) recent_.AddVisitedPage({QStringLiteral("http://p%1.cn/").arg(i), "p"});
  bar_->ShowTypedList();
  ASSERT_EQ(List()->RowCount(), 14);
  const QPoint inside = List()->rect().center();
  for (int notch = 0; notch < 6; ++notch) {
    // An angle delta of -120 is one standard wheel notch downward.
    QWheelEvent wheel(inside, List()->mapToGlobal(inside), {}, {0, -120}, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(List(), &wheel);
  }
  // Six notches downward end with row 4 at the top. The test expects scrolling to stop there
  // rather than move past the last of the 14 rows.
  EXPECT_EQ(List()->FirstVisible(), 4);
  // A selected row above the visible ones comes into sight.
  List()->SetSelected(0);
  EXPECT_EQ(List()->FirstVisible(), 0);
}

TEST_F(XAddrBarTest, SetAddressShowsInternalNamesAndTheSiteIcon) {
  // Stores a red icon for the host, so an address on that host has a site icon to show.
  WriteSiteIcon("www.abc.com", Qt::red);

  bar_->SetAddress("http://www.abc.com/news/1.html");
  EXPECT_EQ(edit_->text(), "http://www.abc.com/news/1.html");
  EXPECT_TRUE(bar_->HasSiteIcon());
  // The internal start page's file address is shown by its short "mnu:" name, and it has no site
  // icon.
  bar_->SetAddress("file:///opt/vello/html/start.html");
  EXPECT_EQ(edit_->text(), "mnu:start");
  EXPECT_FALSE(bar_->HasSiteIcon());
  // An empty address leaves the field's text as it was.
  bar_->SetAddress("");
  EXPECT_EQ(edit_->text(), "mnu:start");

  // What the user is typing stays, with its list, while a page arrives.
  edit_->clear();
  Type(edit_, "ab");
  ASSERT_TRUE(edit_->IsDropDownShown());
  const QString typed = edit_->text();
  // Both calls pass the same arguments; only where the focus is decides the outcome. While the
  // field has focus, the typed text and its list stay.
  bar_->SetAddress("about:blank", true, true);
  EXPECT_EQ(edit_->text(), typed);
  EXPECT_TRUE(edit_->IsDropDownShown());
  // Once the keys have gone elsewhere, the page's address comes in, selected.
  other_->setFocus();
  bar_->SetAddress("about:blank", true, true);
  // In the field, about:blank appears under its "mnu:blank" name, the reverse of the alias Return
  // accepts.
  EXPECT_EQ(edit_->text(), "mnu:blank");
  EXPECT_EQ(edit_->selectedText(), "mnu:blank");
  EXPECT_FALSE(edit_->IsDropDownShown());
}

TEST_F(XAddrBarTest, FirstClickAfterTheFocusCameSelectsAllTheNextPlacesTheCaret) {
  bar_->SetAddress("http://www.abc.com/news/1.html");
  other_->setFocus();
  const QPoint middle = edit_->rect().center();
  // The first click after the focus arrives selects the whole address. The second click on the
  // same spot only places the caret.
  Click(edit_, middle);
  EXPECT_EQ(edit_->selectedText(), edit_->text());
  Click(edit_, middle);
  EXPECT_FALSE(edit_->hasSelectedText());
  // A dragging first click keeps the whole text selected.
  other_->setFocus();
  QTest::mousePress(edit_, Qt::LeftButton, Qt::NoModifier, middle);
  // A move 40 pixels to the left while the left button is held, which makes the first click a
  // drag.
  QMouseEvent drag(QEvent::MouseMove, QPointF(middle - QPoint(40, 0)), edit_->mapToGlobal(QPointF(middle - QPoint(40, 0))),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(edit_, &drag);
  EXPECT_EQ(edit_->selectedText(), edit_->text());
}

TEST_F(XAddrBarTest, RefreshStopButtonFollowsTheLoadState) {
  QSignalSpy refresh(bar_, &XAddrBar::RefreshRequested);
  QSignalSpy stop(bar_, &XAddrBar::StopRequested);
  // Clicked while idle the button asks for a refresh, and while loading it asks for a stop. The
  // three clicks therefore give refresh, stop, refresh.
  bar_->RefreshStopButton()->click();
  bar_->SetLoading(true);
  bar_->RefreshStopButton()->click();
  bar_->SetLoading(false);
  bar_->RefreshStopButton()->click();
  EXPECT_EQ(refresh.count(), 2);
  EXPECT_EQ(stop.count(), 1);
}

TEST_F(XAddrBarTest, ContextMenuEntriesInOrderAndThePageLine) {
  std::unique_ptr<QMenu> menu(edit_->CreateContextMenu(nullptr));
  QList<int> ids;
  // Separators are entered as 0, so the expected list fixes both the order of the entries and
  // where the two separators fall.
  for (QAction* action : menu->actions()) ids << (action->isSeparator() ? 0 : EditFieldMenu::IdOf(action));
  EXPECT_EQ(ids, (QList<int>{32831, 0, 32885, 32832, 32833, 32834, 32835, 0, 32837, 32838}));
  // The first entry is paste-and-open, with the O accelerator.
  EXPECT_EQ(menu->actions().first()->text(), "粘贴并打开(&O)");

  // An error page's internal address has the failed address after "mnu:err?".
  active_page_ = {"出错了", "mnu:err?http://gone.cn/", ""};
  // The entry at index 2 copies a line about the active page. For an error page, the line is a
  // message followed by the failed address, not the internal address.
  menu->actions().at(2)->trigger();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "无法访问该页面 http://gone.cn/");
}

TEST_F(XAddrBarTest, PasteAndOpenTakesAPastedAddressWithoutItsLineBreaks) {
  // The leading blanks and the trailing CR LF are both dropped before the address is opened.
  QGuiApplication::clipboard()->setText("  http://www.abc.com/x\r\n");
  std::unique_ptr<QMenu> menu(edit_->CreateContextMenu(nullptr));
  menu->actions().first()->trigger();
  EXPECT_EQ(Requests(), QStringList{"navigate: http://www.abc.com/x"});
}

TEST_F(XAddrBarTest, HugeControlAndBrokenTextNeverBreaksTheField) {
  // The text holds two control characters, a lone high surrogate and a lone low surrogate.
  const QString broken = QStringLiteral("a\x01\x7f") + QChar(0xD800) + u'b' + QChar(0xDC00);
  for (const QString& pasted : {"www." + QString(100000, u'x'), broken}) {
    QGuiApplication::clipboard()->setText(pasted);
    edit_->clear();
    // For each text: paste with Ctrl+V, type "." and a lone low surrogate, delete the last
    // character, then press Return.
    QTest::keyClick(edit_, Qt::Key_V, Qt::ControlModifier);
    Type(edit_, "." + QString(QChar(0xDC01)));
    QTest::keyClick(edit_, Qt::Key_Backspace);
    QTest::keyClick(edit_, Qt::Key_Return);
  }
  const QStringList requests = Requests();
  ASSERT_EQ(requests.size(), 2);
  EXPECT_EQ(requests.at(0), "navigate: http://www." + QString(2048 - 4, u'x'));
  // The lone surrogates make it keyword text; the control characters are gone.
  EXPECT_TRUE(requests.at(1).startsWith("search: a"));
  EXPECT_FALSE(requests.at(1).contains(QChar(1)));
}

}  // namespace
