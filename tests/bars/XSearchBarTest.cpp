/*
 * Drives the search bar through keys, clicks and menus, and checks both the search addresses it
 * opens in new tabs and the keyword list it stores. SetUp creates and shows the bar, spies on
 * OpenInNewTabRequested and focuses the bar's field. Opened turns each spied call into its
 * address, marked "(inactive)" when the call's second argument is false. The tests cover query
 * addresses per channel and engine, stored keywords and the clear row, filtering in the drop-down,
 * result-page titles filling the field, the engine menu, the context menu's enabled entries, and
 * the engine-name hint drawn in the field.
 */
#include "browsing/XSearchBar.h"

#include <QClipboard>
#include <QMenu>
#include <QSignalSpy>
#include <QToolButton>
#include <memory>

#include "BarsFixture.h"
#include "appearance/Palette.h"
#include "browsing/EditFieldMenu.h"
#include "browsing/KeywordSuggestions.h"
#include "browsing/SearchAddress.h"
#include "browsing/XSearchEdit.h"
#include "common/IniFile.h"

namespace {

// Query prefix of the default engine. Expected addresses append the keyword and then the fixed tn
// and ch parameters.
const QString kBaiduSearch = QStringLiteral("http://www.baidu.com/s?wd=");

class XSearchBarTest : public BarsFixture {
 protected:
  void SetUp() override {
    BarsFixture::SetUp();
    bar_ = new XSearchBar(services_);
    opened_ = std::make_unique<QSignalSpy>(bar_, &XSearchBar::OpenInNewTabRequested);
    Show(bar_);
    edit_ = bar_->Edit();
    edit_->setFocus();
  }

  QStringList Opened() const {
    QStringList opened;
    for (const QList<QVariant>& call : *opened_) {
      // The second argument is a bool; false gets " (inactive)" appended to the address.
      opened << call.at(0).toString() + (call.at(1).toBool() ? QString() : QStringLiteral(" (inactive)"));
    }
    return opened;
  }

  XWndHistory* List() const { return edit_->DropDown(); }

  XSearchBar* bar_ = nullptr;
  XSearchEdit* edit_ = nullptr;
  std::unique_ptr<QSignalSpy> opened_;
};

TEST_F(XSearchBarTest, SearchesFromTheBarUseChannelTwoAndKeepEachKeywordOnceInFront) {
  // Return, the search button and the keypad Enter all search. The keyword is lowercased and its
  // blank becomes "+", and searches from the bar carry ch=2.
  Type(edit_, "Hello World");
  QTest::keyClick(edit_, Qt::Key_Return);
  edit_->setText("foo");
  bar_->SearchButton()->click();
  edit_->setText("HELLO world");
  QTest::keyClick(edit_, Qt::Key_Enter);
  EXPECT_EQ(Opened(), (QStringList{kBaiduSearch + "hello+world&tn=qotx_dg&ch=2", kBaiduSearch + "foo&tn=qotx_dg&ch=2",
                                   kBaiduSearch + "hello+world&tn=qotx_dg&ch=2"}));
  // Keywords are stored lowercased and only once. Searching "hello world" again moves it back in
  // front of "foo".
  EXPECT_EQ(recent_.Keywords(), (QStringList{"hello world", "foo"}));
}

TEST_F(XSearchBarTest, AddressBarSearchesUseChannelOneAndTheEnginesCodePage) {
  bar_->SetKeyword("新闻");
  // A search marked as coming from the address bar carries ch=1. The same keyword becomes
  // different percent-encoded bytes once the engine changes.
  bar_->Search(true, SearchAddress::kFromAddressBar);
  // The engine is read from the config at each Search, so changing search_index needs no new bar.
  config_.search_index = 3;
  bar_->Search(true, SearchAddress::kFromAddressBar);
  EXPECT_EQ(Opened(), (QStringList{kBaiduSearch + "%D0%C2%CE%C5&tn=qotx_dg&ch=1",
                                   "http://www.google.com/search?q=%E6%96%B0%E9%97%BB&client=pub-0000000000000000"}));
}

TEST_F(XSearchBarTest, NoTracesKeptLeavesTheKeywordsAlone) {
  recent_.WriteKeywords({"old"});
  // With browser_trace at 1 the search still opens, but the stored keywords stay exactly as they
  // were.
  config_.browser_trace = 1;
  bar_->SetKeyword("secret");
  bar_->Search(true, SearchAddress::kFromSearchBar);
  EXPECT_EQ(Opened().size(), 1);
  EXPECT_EQ(recent_.Keywords(), QStringList{"old"});
}

TEST_F(XSearchBarTest, EmptyOrControlOnlyFieldSearchesNothing) {
  bar_->Search(true, SearchAddress::kFromSearchBar);
  // Text made only of control characters counts as empty, so neither search opens a tab or stores
  // a keyword.
  bar_->SetKeyword("\r\n\t");
  bar_->Search(true, SearchAddress::kFromSearchBar);
  EXPECT_TRUE(Opened().isEmpty());
  EXPECT_TRUE(recent_.Keywords().isEmpty());
}

TEST_F(XSearchBarTest, TypingListsTheKeywordsThatHoldTheText) {
  recent_.WriteKeywords({"apple pie", "banana", "pineapple"});
  // Matching ignores case and accepts a match anywhere in the keyword. "APP" matches "apple pie"
  // and "pineapple" but not "banana". While filtering there is no clear row.
  Type(edit_, "APP");
  ASSERT_TRUE(edit_->IsDropDownShown());
  EXPECT_EQ(Rows(List()->List()), (std::vector<std::string>{"apple pie | apple pie", "pineapple | pineapple"}));
  EXPECT_FALSE(edit_->HasClearRow());
  EXPECT_EQ(edit_->text(), "APP");  // never completed inline
  EXPECT_EQ(List()->height(), 2 * XWndHistory::RowHeight(XWndHistory::Mode::kSearch));
  // Backspace closes the list, and further typing that matches nothing keeps it closed.
  QTest::keyClick(edit_, Qt::Key_Backspace);
  EXPECT_FALSE(edit_->IsDropDownShown());
  Type(edit_, "x");
  EXPECT_FALSE(edit_->IsDropDownShown());
}

TEST_F(XSearchBarTest, ClickIntoTheEmptyFieldListsAllWithTheClearRowThatEnterUses) {
  // Clicking the empty field shows every stored keyword, and shows no list when nothing is stored.
  Click(edit_, edit_->rect().center());
  EXPECT_FALSE(edit_->IsDropDownShown());  // nothing stored
  recent_.WriteKeywords({"one", "two"});
  Click(edit_, edit_->rect().center());
  ASSERT_TRUE(edit_->IsDropDownShown());
  EXPECT_TRUE(edit_->HasClearRow());
  // The clear row comes last, with an empty address and the kClearRow text as its title.
  EXPECT_EQ(Rows(List()->List()).back(), " | " + KeywordSuggestions::kClearRow.toStdString());

  QTest::keyClick(edit_, Qt::Key_Down);
  QTest::keyClick(edit_, Qt::Key_Down);
  EXPECT_EQ(edit_->text(), "two");
  // Moving onto the clear row empties the field. Return on that row wipes the stored keywords and
  // searches nothing.
  QTest::keyClick(edit_, Qt::Key_Down);
  EXPECT_EQ(edit_->text(), "");
  QTest::keyClick(edit_, Qt::Key_Return);
  EXPECT_TRUE(recent_.Keywords().isEmpty());
  EXPECT_TRUE(Opened().isEmpty());
  EXPECT_FALSE(edit_->IsDropDownShown());
}

TEST_F(XSearchBarTest, ClickedRowsSearchOrClear) {
  recent_.WriteKeywords({"one", "two"});
  edit_->ShowAllKeywords();
  ClickRow(List(), 1);
  EXPECT_EQ(edit_->text(), "two");
  // A clicked keyword fills the field with the caret at its end (3 for "two") and is searched at
  // once with ch=2.
  EXPECT_EQ(edit_->cursorPosition(), 3);
  EXPECT_EQ(Opened(), QStringList{kBaiduSearch + "two&tn=qotx_dg&ch=2"});
  edit_->ShowAllKeywords();
  // Clicking the last row, the clear row, wipes the keywords but leaves both the field text and
  // the opened tabs alone.
  ClickRow(List(), List()->RowCount() - 1);
  EXPECT_TRUE(recent_.Keywords().isEmpty());
  EXPECT_EQ(edit_->text(), "two");
  EXPECT_EQ(Opened().size(), 1);
}

TEST_F(XSearchBarTest, ResultPageTitlesFillTheField) {
  const std::pair<const char*, const char*> cases[] = {
      {"vello 浏览器 - Google 搜索", "vello 浏览器"},
      {"百度搜索_天气", "天气"},
      {"一个普通的页面", "天气"},  // unknown titles leave the field
      {" - Google 搜索", "天气"},   // so do empty keywords
  };
  // The cases run in order on the same bar, so "天气", set by the second case, is what the last two
  // must leave in place.
  for (const auto& [title, field] : cases) {
    bar_->SetActiveTitle(QString::fromUtf8(title));
    EXPECT_EQ(edit_->text(), QString::fromUtf8(field)) << title;
  }
}

TEST_F(XSearchBarTest, ChoosingAnEngineStoresItAndSearchesAKeywordAtOnce) {
  QMenu menu;
  bar_->FillEngineMenu(&menu);
  QStringList names;
  for (QAction* action : menu.actions()) names << action->text() + (action->isChecked() ? "*" : "");
  // Four engines, with the current one marked "*".
  EXPECT_EQ(names, (QStringList{"Sefa搜索", "百度*", "谷歌", "淘宝"}));
  EXPECT_FALSE(menu.actions().first()->icon().isNull());

  // Choosing an engine while the field is empty opens no search.
  menu.actions().at(0)->trigger();  // empty field: no search
  EXPECT_TRUE(Opened().isEmpty());
  edit_->setText("abc");
  bar_->FillEngineMenu(&menu);
  // Filling the same menu again still gives four entries, not eight.
  ASSERT_EQ(menu.actions().size(), 4);
  // The entry at position 2 stores search_index 3, so menu positions and stored indexes differ.
  // The choice is written to the ini file, shown as the hint, and used at once on the field's
  // text.
  menu.actions().at(2)->trigger();
  EXPECT_EQ(config_.search_index, 3);
  EXPECT_EQ(IniFile(config_.cfg_path).ReadInt(u"SearchSet", u"Index", 0), 3);
  EXPECT_EQ(edit_->Hint(), "谷歌");
  EXPECT_EQ(Opened(), QStringList{"http://www.google.com/search?q=abc&client=pub-0000000000000000"});
}

TEST_F(XSearchBarTest, ContextMenuEnablesWhatTheFieldAllows) {
  // Each entry is listed as its id, with "-" appended when it is disabled.
  auto states = [&] {
    std::unique_ptr<QMenu> menu(edit_->CreateContextMenu(nullptr));
    QStringList entries;
    for (QAction* action : menu->actions()) {
      entries << QString::number(EditFieldMenu::IdOf(action)) + (action->isEnabled() ? "" : "-");
    }
    return entries;
  };
  QGuiApplication::clipboard()->clear();
  edit_->setText("abc");
  // With an empty clipboard, no selection and no edit made yet, only the first two entries and the
  // last are enabled.
  EXPECT_EQ(states(), (QStringList{"32839", "32840", "32841-", "32842-", "32843-", "32844-", "32845-", "32846"}));
  QGuiApplication::clipboard()->setText("clip");
  edit_->selectAll();
  // Typing gives the field something to undo. Selecting all then gives the entries that act on the
  // selection something to work with.
  Type(edit_, "x");
  edit_->selectAll();
  EXPECT_EQ(states(), (QStringList{"32839", "32840", "32841", "32842", "32843", "32844", "32845", "32846"}));
}

// Pixels of the hint colour, give or take the text's smoothing.
int HintPixels(QWidget* field) {
  // Counts pixels whose summed red, green and blue differences from the hint colour stay under 24.
  // For example, a pixel off by 10 in red and 10 in green counts (20), but one off by 25 in blue
  // does not.
  const QImage image = field->grab().toImage();
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      const QColor hint = Palette().bars.search_hint;
      if (std::abs(c.red() - hint.red()) + std::abs(c.green() - hint.green()) + std::abs(c.blue() - hint.blue()) < 24) {
        ++count;
      }
    }
  }
  return count;
}

TEST_F(XSearchBarTest, EngineNameIsDrawnOnlyInTheEmptyUnfocusedField) {
  EXPECT_EQ(edit_->Hint(), "百度");
  // Smoothed edges of other text may share the colour here and there.
  const int focused = HintPixels(edit_);
  other_->setFocus();
  const int hinted = HintPixels(edit_);
  edit_->setText("x");
  const int typed = HintPixels(edit_);
  // The focused field and the field holding text may still share the hint colour at a few smoothed
  // edges. The margin of 20 pixels absorbs them.
  EXPECT_GT(hinted, focused + 20);
  EXPECT_GT(hinted, typed + 20);
}

}  // namespace
