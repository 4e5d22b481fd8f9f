/*
 * Tests the search-engine list and what builds on it. SearchEngines loads and saves the [Search]
 * section of Recent.ini through IniFile, SearchAddress makes an engine's address from a typed
 * keyword, KeywordHistory keeps recent keywords through a RecentStore, and SearchResultTitle takes
 * the keyword back out of a results page title. The store fixture keeps Recent.ini in a TempDir,
 * and the keyword fixture seeds that file before building a RecentStore on the same directory. One
 * test holds a platform::SharedFileLock and an open IniFile batch while another thread calls
 * LoadShared.
 */
#include <gtest/gtest.h>

#include <QThread>
#include <memory>

#include "QtPrinters.h"
#include "browsing/KeywordHistory.h"
#include "browsing/SearchAddress.h"
#include "browsing/SearchEngines.h"
#include "browsing/SearchResultTitle.h"
#include "common/IniFile.h"
#include "history/RecentStore.h"
#include "platform/SharedFileLock.h"
#include "TempDir.h"

// Found by argument-dependent lookup, so outside the unnamed namespace.
void PrintTo(const SearchEngine& engine, std::ostream* out) {
  *out << engine.name.toStdString() << '=' << engine.url_template.toStdString();
}

namespace {

class SearchEngineStoreTest : public ::testing::Test {
 protected:
  IniFile Recent(const QByteArray& content = {}) {
    // Content is written only when given, so a bare call opens whatever Recent.ini already holds,
    // or no file at all.
    if (!content.isEmpty()) dir_.Write("Recent.ini", content);
    return IniFile(dir_.Path("Recent.ini"));
  }
  QByteArray File() const { return dir_.Read("Recent.ini"); }

  TempDir dir_;
};

TEST_F(SearchEngineStoreTest, NothingStoredTakesTheDefaultsAndWritesThemBack) {
  // No file, a file without [Search] and an empty [Search] all count as nothing stored; loading
  // then writes the four defaults back.
  for (const QByteArray& content : {QByteArray(), QByteArray("[Other]\na=b\n"), QByteArray("[Search]\n\n")}) {
    IniFile recent = Recent(content);
    const SearchEngines loaded = SearchEngines::Load(recent);
    EXPECT_EQ(loaded.List(), SearchEngines::Defaults().List());
    EXPECT_EQ(recent.ReadSection(u"Search").size(), 4) << content.toStdString();
  }
  const QList<SearchEngine> defaults = SearchEngines::Defaults().List();
  ASSERT_EQ(defaults.size(), 4);
  const QStringList names{"Sefa搜索", "百度", "谷歌", "淘宝"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(defaults[i].name, names[i]);
    EXPECT_TRUE(defaults[i].url_template.startsWith("http://")) << defaults[i].url_template.toStdString();
    EXPECT_TRUE(defaults[i].url_template.contains("%s"));
  }
}

TEST_F(SearchEngineStoreTest, SharedLoadWaitsForAnotherWriterAndKeepsItsChange) {
  const QString path = dir_.Path("Recent.ini");
  SearchEngines loaded;
  std::unique_ptr<QThread> loader;
  {
    // Another process in the middle of its own change of Recent.ini.
    const platform::SharedFileLock lock(path);
    ASSERT_TRUE(lock.IsHeld());
    IniFile other(path);
    ASSERT_TRUE(other.BeginBatch());
    // The loader runs LoadShared while the lock is held; loaded is read only after wait returns.
    loader.reset(QThread::create([&] { loaded = SearchEngines::LoadShared(path); }));
    loader->start();
    // The pause lets the loader reach the lock before the other writer changes the file. Releasing
    // the lock at the end of the block lets the loader go on, and the file must then hold both
    // that change and the four defaults.
    QThread::msleep(200);
    other.WriteString(u"Other", u"kept", u"1");
    ASSERT_TRUE(other.CommitBatch());
  }
  // The wait is bounded, so a loader stuck on the lock fails the test instead of hanging it.
  ASSERT_TRUE(loader->wait(20000));
  EXPECT_EQ(loaded.List(), SearchEngines::Defaults().List());
  IniFile recent(path);
  EXPECT_EQ(recent.ReadSection(u"Search").size(), 4);
  EXPECT_EQ(recent.ReadString(u"Other", u"kept"), u"1");
}

TEST_F(SearchEngineStoreTest, StoredLinesBecomeEngines) {
  // An '=' inside a template is stored as a blank and read back as '=', so "ie gbk" becomes
  // ie=gbk. Names differing only in case stay separate, a line without '=' gives an empty
  // template, and the first stored line comes back as the first default engine.
  IniFile recent = Recent(
      "[Search]\n"
      "Vello搜索=http://old.example/s?q %s\n"
      "VELLO=http://upper.example/s?q %s\n"
      "百度=http://www.baidu.com/s?ie gbk&wd %s\n"
      "NameOnly\n");
  const QList<SearchEngine> expected{
      SearchEngines::Defaults().List().first(),
      {"VELLO", "http://upper.example/s?q=%s"},
      {"百度", "http://www.baidu.com/s?ie=gbk&wd=%s"},
      {"NameOnly", ""},
  };
  EXPECT_EQ(SearchEngines::Load(recent).List(), expected);
  EXPECT_TRUE(File().contains("Vello搜索")) << "a replaced name is not written back by loading";
}

TEST_F(SearchEngineStoreTest, SavedListReadsBackWithEqualsSignsStoredAsBlanks) {
  IniFile recent = Recent("[Search]\nold=http://old/\n[Keep]\nk=v\n");
  // Saving replaces the whole [Search] section, writes each '=' in a template as a blank, keeps
  // other sections, and reads back equal.
  const SearchEngines engines({{"甲", "http://a.example/s?ie=utf-8&q=%s"}, {"乙", "http://b.example/%s"}});
  ASSERT_TRUE(engines.Save(recent));
  EXPECT_TRUE(File().contains("甲=http://a.example/s?ie utf-8&q %s"));
  EXPECT_FALSE(File().contains("old="));
  EXPECT_EQ(recent.ReadString(u"Keep", u"k"), "v");
  EXPECT_EQ(SearchEngines::Load(recent).List(), engines.List());

  // An empty list empties the section and still keeps [Keep].
  ASSERT_TRUE(SearchEngines().Save(recent));
  EXPECT_TRUE(recent.ReadSection(u"Search").isEmpty());
  EXPECT_EQ(recent.ReadString(u"Keep", u"k"), "v");
}

TEST_F(SearchEngineStoreTest, SavingStopsBeforeTheLineThatWouldReachTheLimit) {
  // A line costs its length plus a terminator; the written total stays below
  // the limit and nothing after the first line left out is written.
  struct Case {
    QList<qsizetype> line_costs;
    qsizetype written;
  };
  const Case cases[] = {
      {{16000, 16000, 16000, 4}, 2},
      {{SearchEngines::kMaxWrittenChars - 1, 4}, 1},
      {{SearchEngines::kMaxWrittenChars}, 0},
  };
  for (const Case& c : cases) {
    QList<SearchEngine> engines;
    // With the name "n", a template of cost-3 chars makes "n=" plus the template cost-1 chars, and
    // one terminator brings it to cost. The first case therefore writes 32000 and would reach the
    // limit at 48000, while kMaxWrittenChars-1 alone fits and kMaxWrittenChars alone does not.
    for (qsizetype cost : c.line_costs) engines << SearchEngine{"n", QString(cost - 3, u'p')};
    IniFile recent = Recent("[Search]\nold=x\n");
    ASSERT_TRUE(SearchEngines(engines).Save(recent));
    // Every written line equals the first, so c.written copies of it stand for the expected
    // section.
    EXPECT_EQ(recent.ReadSection(u"Search"), QStringList(c.written, "n=" + engines.first().url_template))
        << c.line_costs.first();
  }
}

TEST(SearchEngineAddressTest, KeywordIsEncodedForTheEngineAndCarriesItsParameter) {
  const SearchEngines engines = SearchEngines::Defaults();
  // At(1) is the first engine, so indices are one-based.
  const QString sefa = engines.At(1).url_template;
  struct Case {
    int index;
    const char* field_text;
    int channel;
    QString expected;
  };
  // Keywords are lower-cased, blanks and tabs become '+', and even '-', '.', '/' and '_' are
  // percent-encoded. Engines 2 and 4 encode Chinese with other bytes than the UTF-8 used by 1 and
  // 3, each engine appends its own parameter, and the channel appears as ch= for engine 2.
  const Case cases[] = {
      {2, "hello world", 2, "http://www.baidu.com/s?wd=hello+world&tn=qotx_dg&ch=2"},
      {2, "hello world", 1, "http://www.baidu.com/s?wd=hello+world&tn=qotx_dg&ch=1"},
      {2, "ABC Def", 2, "http://www.baidu.com/s?wd=abc+def&tn=qotx_dg&ch=2"},
      {2, "中文", 2, "http://www.baidu.com/s?wd=%D6%D0%CE%C4&tn=qotx_dg&ch=2"},
      {4, "中文", 2, "http://s.taobao.com/browse/search_auction.htm?q=%D6%D0%CE%C4&pid=mm_00000000_0_0"},
      {3, "中文", 2, "http://www.google.com/search?q=%E4%B8%AD%E6%96%87&client=pub-0000000000000000"},
      {1, "中文", 2, QString(sefa).replace("%s", "%E4%B8%AD%E6%96%87") + "&tn=Vellobr"},
      {3, "a-b.c/d_e\t1", 1, "http://www.google.com/search?q=a%2Db%2Ec%2Fd%5Fe+1&client=pub-0000000000000000"},
      {3, "ÄÖ", 1, "http://www.google.com/search?q=%C3%A4%C3%B6&client=pub-0000000000000000"},
      {9, "x", 1, QString(sefa).replace("%s", "x") + "&tn=Vellobr"},  // an index off the list means 1
  };
  for (const Case& c : cases) {
    const QString keyword = SearchAddress::KeywordOf(QString::fromUtf8(c.field_text));
    EXPECT_EQ(SearchAddress::ForEngine(engines, c.index, keyword, c.channel), c.expected)
        << c.index << ' ' << c.field_text;
  }
}

TEST(SearchEngineAddressTest, ParameterFollowsTheTemplatesDomainOnly) {
  using Encoding = SearchAddress::Encoding;
  struct Case {
    const char* url_template;
    const char* keyword;
    QString expected;
  };
  // The extra parameter follows the template's host, not the keyword, so a keyword naming a domain
  // adds nothing. Every %s is filled, and a keyword of %s is encoded as %25s so it is not filled
  // again.
  const Case cases[] = {
      {"http://search.example/?q=%s", "x", "http://search.example/?q=x"},
      {"http://search.example/?q=%s", "baidu.com", "http://search.example/?q=baidu%2Ecom"},
      {"http://www.google.com.hk/search?q=%s", "x", "http://www.google.com.hk/search?q=x&client=pub-0000000000000000"},
      {"http://a.example/?q=%s&also=%s", "k", "http://a.example/?q=k&also=k"},
      {"http://a.example/?q=%s", "%s", "http://a.example/?q=%25s"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SearchAddress::Build(QString::fromUtf8(c.url_template), QString::fromUtf8(c.keyword), Encoding::kUtf8,
                                   SearchAddress::kFromAddressBar),
              c.expected)
        << c.url_template;
  }
}

TEST(SearchEngineAddressTest, AnyKeywordGivesAPlainAsciiAddress) {
  QString controls;
  for (char16_t c = 0; c < 32; ++c) controls += QChar(c);
  // Controls, lone surrogates, a very long text, and characters outside the basic plane.
  const QString odd[] = {controls, QString(QChar(0xD800)) + "a" + QChar(0xDFFF), QString(100000, u'字'), "€😀"};
  const SearchEngines engines = SearchEngines::Defaults();
  for (const QString& field_text : odd) {
    const QString keyword = SearchAddress::KeywordOf(field_text);
    EXPECT_LE(keyword.size(), SearchAddress::kMaxKeywordChars);
    for (int index = 1; index <= 4; ++index) {
      const QString address = SearchAddress::ForEngine(engines, index, keyword, SearchAddress::kFromSearchBar);
      // Plain means every character lies strictly between a blank and DEL.
      const bool plain = std::all_of(address.begin(), address.end(), [](QChar c) { return c > u' ' && c < u'\x7F'; });
      EXPECT_TRUE(plain) << index << ' ' << address.left(80).toStdString();
    }
  }
}

class SearchEngineKeywordHistoryTest : public SearchEngineStoreTest {
 protected:
  // Seeds Recent.ini, then builds a new RecentStore on the directory, replacing any earlier one.
  RecentStore& Store(const QByteArray& content = {}) {
    Recent(content);
    store_ = std::make_unique<RecentStore>(dir_.Path());
    return *store_;
  }

  std::unique_ptr<RecentStore> store_;
};

TEST_F(SearchEngineKeywordHistoryTest, RecentKeywordComesFirstAndOnlyOnce) {
  // Lines with an empty key are skipped, and bare words count as keywords. Recording puts a
  // keyword first and moves a repeated one, so b, a, old, b gives b, old, a, then the older bare.
  KeywordHistory history(Store("[KEYWORD]\n=skipped\nold=\nbare\n"));
  EXPECT_EQ(history.Read(), (QStringList{"old", "bare"}));
  for (const char* keyword : {"b", "a", "old", "b"}) ASSERT_TRUE(history.Record(QString::fromUtf8(keyword), false));
  EXPECT_EQ(history.Read(), (QStringList{"b", "old", "a", "bare"}));

  KeywordHistory mixed(Store("[KEYWORD]\nQt=\nx=\n"));
  // Repeats are matched without case, and the new spelling replaces the stored one.
  ASSERT_TRUE(mixed.Record(u"qt", false));
  EXPECT_EQ(mixed.Read(), (QStringList{"qt", "x"}));

  ASSERT_TRUE(mixed.Clear());
  EXPECT_TRUE(mixed.Read().isEmpty());
}

TEST_F(SearchEngineKeywordHistoryTest, AtMostTwentyAreReadBack) {
  KeywordHistory history(Store());
  for (int i = 0; i < 25; ++i) ASSERT_TRUE(history.Record(QString::number(i), false));
  const QStringList keywords = history.Read();
  // Of 25 recorded, only the kMaxRead newest come back, 24 down to 5.
  ASSERT_EQ(keywords.size(), KeywordHistory::kMaxRead);
  EXPECT_EQ(keywords.first(), "24");
  EXPECT_EQ(keywords.last(), "5");
}

TEST_F(SearchEngineKeywordHistoryTest, BrowserTraceKeepsTheFileUntouched) {
  KeywordHistory history(Store("[KEYWORD]\nold=\n"));
  const QByteArray before = File();
  // With the second argument true, Record returns false and the file stays byte for byte the same.
  EXPECT_FALSE(history.Record(u"new", true));
  EXPECT_EQ(File(), before);
}

TEST_F(SearchEngineKeywordHistoryTest, OddKeywordsNeverCostTheStoredOnes) {
  QString controls;
  for (char16_t c = 1; c < 32; ++c) controls += QChar(c);
  // Newlines, NUL, lone surrogates, section and comment lines, key=value and an overlong text must
  // neither damage the file nor push out the stored keyword.
  const QString odd[] = {controls,     "a\nb",     QString(QChar(0)),      QString(QChar(0xDC00)) + "x",
                         "[section]",  ";comment", "  ",                   "k=v",
                         QString(100000, u'x')};
  KeywordHistory history(Store());
  for (const QString& keyword : odd) {
    ASSERT_TRUE(history.Record(u"keep", false));
    history.Record(keyword, false);
    EXPECT_TRUE(history.Read().contains("keep")) << keyword.left(20).toStdString();
  }
  // "k=v" reads back as k, and the long text is kept, cut to kMaxKeywordChars.
  EXPECT_TRUE(history.Read().contains("k"));
  EXPECT_TRUE(history.Read().contains(QString(SearchAddress::kMaxKeywordChars, u'x')));
}

TEST(SearchEngineResultTitleTest, KnownResultTitlesGiveTheirKeywords) {
  struct Case {
    const char* title;
    const char* keywords;
  };
  // KeywordsOf strips one known results-page prefix or suffix, and when two patterns meet only one
  // is removed. A title that is just a pattern, or that matches none, gives an empty keyword.
  const Case cases[] = {
      {"百度搜索_中文", "中文"},
      {"qt - Google 搜索", "qt"},
      {"x y - 有道搜索", "x y"},
      {"abc搜狗搜索", "abc"},
      {"bing - 必应 Bing", "bing"},
      {"鞋_淘宝搜索", "鞋"},
      {"书搜索结果 -- Sefa,一流搜索,一路相伴!", "书"},
      {"百度搜索_a - Google 搜索", "a - Google 搜索"},
      {"Google 搜索", ""},
      {" - Google 搜索", ""},
      {"百度一下", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SearchResultTitle::KeywordsOf(QString::fromUtf8(c.title)), QString::fromUtf8(c.keywords)) << c.title;
  }
}

}  // namespace
