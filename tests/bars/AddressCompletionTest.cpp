/*
 * Checks how AddressCompletion turns typed text, a deleting flag and the CPU load into an action,
 * a suggestion list, and a completed field text with the start of its selected tail. The
 * suggestions are read from a HistoryIndex and one search engine. It also checks the pure helpers
 * HistoryPrefix and AddressBarText. Rows renders each suggestion as "url | title" so a whole list
 * compares as strings.
 */
#include "browsing/AddressCompletion.h"

#include <gtest/gtest.h>

#include "BarsTestUtil.h"
#include "browsing/AddressBarText.h"
#include "browsing/SearchEngines.h"
#include "history/HistoryIndex.h"

namespace {

using Action = AddressCompletion::Result::Action;

// A site visited deep inside first and at its root later on, plus pages that
// an address match ignoring scheme or "www." would wrongly take in.
class AddressCompletionTest : public ::testing::Test {
 protected:
  // The last number of each Visit orders the entries, and a higher number is newer. The expected
  // rows list newer pages first.
  void SetUp() override {
    history_.Reset({Visit("http://www.abc.com/", "ABC 首页", 1),
                    Visit("https://www.abc.com/secure", "加密页", 2),
                    Visit("http://ab.cn/", "AB 中国", 3),
                    Visit("http://WWW.ABC.COM/News/1.html", "新闻 一", 4),
                    Visit("http://www.abc.com/news/2.html", "新闻 二", 5)});
  }

  // The brace list fills text, deleting and CPU load in that order. Engine 2 is used unless a test
  // calls Complete itself.
  AddressCompletion::Result Type(const QString& text, bool deleting = false, int load = 0) const {
    return AddressCompletion::Complete({text, deleting, load}, &history_, engines_.At(2));
  }

  HistoryIndex history_;
  SearchEngines engines_ = SearchEngines::Defaults();
};

TEST_F(AddressCompletionTest, SiteRootComesFirstWithTheTitleOfItsOwnLaterEntry) {
  const auto result = Type("ab");
  EXPECT_EQ(result.action, Action::kShow);
  // Newest first; the root's own entry is the oldest and only names the root.
  EXPECT_EQ(Rows(result.suggestions), (std::vector<std::string>{
                                          "http://www.abc.com/ | ABC 首页",
                                          "http://www.abc.com/news/2.html | 新闻 二",
                                          "http://WWW.ABC.COM/News/1.html | 新闻 一",
                                      }));
  // The rest of the root's host after the typed text is added and selected.
  EXPECT_EQ(result.field_text, "abc.com");
  // tail_start is the length of the typed text: "ab" keeps indexes 0–1, and "c.com" from index 2
  // on is the selected tail.
  EXPECT_EQ(result.tail_start, 2);
}

// After the visit at time 9 the root is both the newest entry and the site root, and it is listed
// once, at the top.
TEST_F(AddressCompletionTest, RootIsNotRepeatedWhenTheNewestPageIsTheRoot) {
  history_.HistoryChanged(Visit("http://www.abc.com/", "ABC 首页", 9));
  EXPECT_EQ(Rows(Type("www.abc").suggestions), (std::vector<std::string>{
                                                   "http://www.abc.com/ | ABC 首页",
                                                   "http://www.abc.com/news/2.html | 新闻 二",
                                                   "http://WWW.ABC.COM/News/1.html | 新闻 一",
                                               }));
}

// The list is still filled while deleting, and its first row offers to visit the text as typed.
TEST_F(AddressCompletionTest, DeletingNeverCompletesAndHidesTheList) {
  const auto result = Type("ab", true);
  EXPECT_EQ(result.action, Action::kHide);
  EXPECT_EQ(result.tail_start, -1);
  EXPECT_EQ(Rows(result.suggestions).front(), "ab | 访问 ab");
}

// The text reaches past the host into a path, so no tail is added. The first row visits the exact
// text, and both news pages match "/NE" regardless of case.
TEST_F(AddressCompletionTest, TextTheFirstHostDoesNotHoldIsOfferedToVisitAsTyped) {
  const auto result = Type("www.abc.com/NE");
  EXPECT_EQ(result.action, Action::kShow);
  EXPECT_EQ(result.tail_start, -1);
  EXPECT_EQ(Rows(result.suggestions), (std::vector<std::string>{
                                          "www.abc.com/NE | 访问 www.abc.com/NE",
                                          "http://www.abc.com/news/2.html | 新闻 二",
                                          "http://WWW.ABC.COM/News/1.html | 新闻 一",
                                      }));
}

// "ab.cn" already names a whole host, so there is nothing to append, and no visit-as-typed row
// appears.
TEST_F(AddressCompletionTest, TypedHostThatIsWholeGetsNoTail) {
  const auto result = Type("ab.cn");
  EXPECT_EQ(Rows(result.suggestions), std::vector<std::string>{"http://ab.cn/ | AB 中国"});
  EXPECT_EQ(result.tail_start, -1);
}

// kBusyLoadPercent is the threshold: at that load Complete returns kNothing, and one below it the
// list shows. A null history hides even text that would match.
TEST_F(AddressCompletionTest, NothingMatchingHidesAndABusyMachineDoesNothing) {
  EXPECT_EQ(Type("zz").action, Action::kHide);
  EXPECT_EQ(Type("").action, Action::kHide);
  EXPECT_EQ(Type("ab", false, AddressCompletion::kBusyLoadPercent).action, Action::kNothing);
  EXPECT_EQ(Type("ab", false, AddressCompletion::kBusyLoadPercent - 1).action, Action::kShow);
  EXPECT_EQ(AddressCompletion::Complete({"ab"}, nullptr, engines_.At(2)).action, Action::kHide);
}

// The search row comes first, then only titles holding the text in the same case. So "新闻abc" is
// left out, and so is the page whose host, not its title, holds the text.
TEST_F(AddressCompletionTest, KeywordTextListsTheSearchFirstThenTitlesWithTheTextInItsCase) {
  history_.HistoryChanged(Visit("http://news.cn/x", "新闻Abc", 10));
  history_.HistoryChanged(Visit("http://news.cn/y", "新闻abc", 11));
  history_.HistoryChanged(Visit("http://新闻Abc.cn/", "别的", 12));
  const auto result = Type("新闻Abc");
  EXPECT_EQ(result.action, Action::kShow);
  EXPECT_EQ(result.tail_start, -1);
  // GBK bytes of the typed text whatever the engine; channel 1 of the address bar.
  EXPECT_EQ(Rows(result.suggestions), (std::vector<std::string>{
                                          "http://www.baidu.com/s?wd=%D0%C2%CE%C5Abc&tn=qotx_dg&ch=1 | 使用 百度 搜索 新闻Abc ",
                                          "http://news.cn/x | 新闻Abc",
                                      }));
  // Without history the search row stays.
  EXPECT_EQ(AddressCompletion::Complete({"新闻"}, nullptr, engines_.At(1)).suggestions.Count(), 1);
}

// Forty visits exceed kCompletionLimit. The root row leads although no visit was to the root
// itself, followed by the newest page, 39. For keyword text the search row stays first.
TEST_F(AddressCompletionTest, ListsStopAtThirtyRows) {
  for (int i = 0; i < 40; ++i) {
    history_.HistoryChanged(Visit(QStringLiteral("http://www.many.cn/%1").arg(i), QStringLiteral("新闻 %1").arg(i), 20 + i));
  }
  const auto addresses = Type("many");
  ASSERT_EQ(addresses.suggestions.Count(), SuggestionList::kCompletionLimit);
  EXPECT_EQ(addresses.suggestions.Item(0).url, "http://www.many.cn/");
  EXPECT_EQ(addresses.suggestions.Item(1).url, "http://www.many.cn/39");
  const auto keywords = Type("新闻");
  ASSERT_EQ(keywords.suggestions.Count(), SuggestionList::kCompletionLimit);
  EXPECT_TRUE(keywords.suggestions.Item(0).title.startsWith("使用 "));
}

TEST_F(AddressCompletionTest, HostWithAPortCompletesFromItsVisits) {
  history_.HistoryChanged(Visit("http://127.0.0.1:3456/docs/a.html", "本机文档", 30));
  const auto result = Type("127.0.0.1:34");
  EXPECT_EQ(result.action, Action::kShow);
  EXPECT_EQ(Rows(result.suggestions), (std::vector<std::string>{
                                          "http://127.0.0.1:3456/ | ",
                                          "http://127.0.0.1:3456/docs/a.html | 本机文档",
                                      }));
  EXPECT_EQ(result.field_text, "127.0.0.1:3456");
  EXPECT_EQ(result.tail_start, 12);
}

TEST(HistoryPrefixTest, TypedTextBecomesTheBeginningOfAddresses) {
  const std::pair<const char*, const char*> cases[] = {
      {"ab", "http://www.ab"},   {"ww", "http://ww"},          {"wwx.cn", "http://wwx.cn"},
      {"ab.cn", "http://ab.cn"}, {"ftp://x", "ftp://x"},       {"mnu:st", "mnu:st"},
      {"", "http://www."},
      // A host with a port has no scheme yet, also while the port is typed.
      {"localhost:80", "http://localhost:80"}, {"127.0.0.1:", "http://127.0.0.1:"},
      {"127.0.0.1:3456/x", "http://127.0.0.1:3456/x"}, {"[::1]:80", "http://[::1]:80"},
  };
  for (const auto& [typed, prefix] : cases) EXPECT_EQ(AddressCompletion::HistoryPrefix(QString(typed)), prefix) << typed;
}

// Each start-page address, as a file URL or a path, shows as mnu:start, and about:blank shows as
// mnu:blank. kUnknownProtocolPrefix is stripped. Other text, even with about:blank inside its
// path, shows unchanged.
TEST(AddressBarTextTest, FieldShowsInternalNamesForTheirAddresses) {
  const QStringList start = {"file:///opt/vello/html/start.html", "/opt/vello/html/start.html"};
  const std::pair<QString, QString> cases[] = {
      {"file:///opt/vello/html/start.html", "mnu:start"},
      {"/opt/vello/html/start.html", "mnu:start"},
      {"about:blank", "mnu:blank"},
      {AddressBarText::kUnknownProtocolPrefix + "foo:bar", "foo:bar"},
      {"http://x.cn/about:blank", "http://x.cn/about:blank"},
      {"", ""},
  };
  for (const auto& [address, shown] : cases) EXPECT_EQ(AddressBarText::Shown(address, start), shown) << address.toStdString();
  // No start page address known: nothing reads as the start page.
  EXPECT_EQ(AddressBarText::Shown(u"", {""}), "");
}

// The path is <folder>/Ico/<host>_favicon.ico for http and https in any letter case, and the port
// is kept. Other schemes, a missing host, backslashes or line breaks give an empty path.
TEST(AddressBarTextTest, SiteIconFileIsNamedAfterTheHost) {
  const std::pair<const char*, QString> cases[] = {
      {"http://www.abc.com/x/y.html", "/f/Ico/www.abc.com_favicon.ico"},
      {"HTTPS://abc.com:8080", "/f/Ico/abc.com:8080_favicon.ico"},
      {"ftp://abc.com/", ""},
      {"http:abc", ""},
      {"http://", ""},
      {"http://a\\..\\b/", ""},
      {"http://a\nb/", ""},
  };
  for (const auto& [address, path] : cases) EXPECT_EQ(AddressBarText::SiteIconPath("/f", QString(address)), path) << address;
}

// Title and address are joined with a blank. For mnu:err? the address after the "?" is shown under
// a fixed title, and mnu:404err takes the third member instead.
TEST(AddressBarTextTest, PageLineOfAnErrorPageNamesTheFailedAddress) {
  EXPECT_EQ(AddressBarText::TitleAndAddress({"首页", "http://x.cn/", ""}), "首页 http://x.cn/");
  EXPECT_EQ(AddressBarText::TitleAndAddress({"错误", "mnu:err?http://gone.cn/a?b", ""}), "无法访问该页面 http://gone.cn/a?b");
  EXPECT_EQ(AddressBarText::TitleAndAddress({"", "mnu:404err", "http://kept.cn/"}), "无法访问该页面 http://kept.cn/");
}

// Line breaks, tabs, DEL and other control characters are removed, and the result is cut to 2048
// characters.
TEST(AddressBarTextTest, ReadCutsAtTheLimitAndDropsControlCharacters) {
  EXPECT_EQ(AddressBarText::Read(u"http://x.cn/\r\n\ta\x7f\x01" "b"), "http://x.cn/ab");
  EXPECT_EQ(AddressBarText::Read(QString(100000, u'a')).size(), 2048);
}

}  // namespace
