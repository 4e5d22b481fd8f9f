/*
 * Tests RecentStore, which keeps visited pages, keywords, closed pages, open pages at exit,
 * last-visited tiles and an install name as sections of one INI file, and ClosedPages, the
 * in-memory list of closed pages. Cases check limits, duplicate handling, skipped pages, and what
 * is written at exit. They also check that sections round-trip side by side and that empty ones
 * disappear. Files written elsewhere, in GBK, damaged or huge, must yield their readable entries
 * and keep them when another section is rewritten.
 */
#include "history/RecentStore.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "RecentPagePrinter.h"
#include "TempDir.h"
#include "common/CodePage.h"
#include "common/IniFile.h"
#include "history/ClosedPages.h"
#include "history/RecentLine.h"

namespace {

// Without a title, the page gets a numbered default title, so Site(i) is equal each time it is
// built.
RecentPage Site(int i, const QString& title = {}) {
  return {QStringLiteral("http://site%1.com/").arg(i),
          title.isEmpty() ? QStringLiteral("站点%1").arg(i) : title};
}

// Sites first..last, oldest first.
QList<RecentPage> Sites(int first, int last) {
  QList<RecentPage> pages;
  for (int i = first; i <= last; ++i) pages.append(Site(i));
  return pages;
}

QList<RecentPage> Reversed(QList<RecentPage> pages) {
  std::reverse(pages.begin(), pages.end());
  return pages;
}

const RecentPage kA{QStringLiteral("http://a.com/"), QStringLiteral("A")};
const RecentPage kB{QStringLiteral("http://b.com/"), QStringLiteral("B")};

class RecentStoreTest : public ::testing::Test {
 protected:
  TempDir dir_;
  RecentStore store_{dir_.Path()};
  QString Section(const QString& name) const {
    return IniFile(store_.Path()).ReadSection(name).join(u'\n');
  }
};

// ---- Visited pages ("URL")

struct VisitCase {
  const char* what;
  QList<RecentPage> visits;
  QList<RecentPage> expected;  // newest first
};

TEST_F(RecentStoreTest, VisitedPages) {
  const RecentPage a_again{kA.address, QStringLiteral("A again")};
  const RecentPage equals{QStringLiteral("http://s.com/?q=one=two"), QStringLiteral("x=y")};
  // An empty store offers kNavigationSite. Visiting pages 0 to 30 keeps thirty, dropping page 0.
  // Pages with no address, no title or about:blank are never recorded.
  const std::vector<VisitCase> cases = {
      {"nothing visited offers the navigation site", {}, {RecentStore::kNavigationSite}},
      {"same page twice leaves one, now the newest", {kA, kB, a_again}, {a_again, kB}},
      {"equals signs in the address come back", {equals}, {equals}},
      {"a 31st page removes the oldest", Sites(0, 30), Reversed(Sites(1, 30))},
      {"unrecordable pages are skipped",
       {{QString(), QStringLiteral("t")}, {kA.address, QString()},
        {QStringLiteral("about:blank"), QStringLiteral("t")}},
       {RecentStore::kNavigationSite}},
  };
  for (const auto& c : cases) {
    // Each case gets its own directory so their visits do not mix.
    TempDir dir;
    RecentStore store(dir.Path());
    for (const RecentPage& page : c.visits) store.AddVisitedPage(page);
    EXPECT_EQ(store.VisitedPages(), c.expected) << c.what;
  }
}

TEST_F(RecentStoreTest, EqualsSignOfAnAddressIsStoredAsBlank) {
  store_.AddVisitedPage({QStringLiteral("http://s.com/?q=one=two"), QStringLiteral("t")});
  // In the line, '=' separates address from title, so each '=' of the address is written as a
  // space.
  EXPECT_EQ(Section(QStringLiteral("URL")), "http://s.com/?q one two=t");
}

// ---- Keywords ("KEYWORD")

TEST_F(RecentStoreTest, KeywordsKeepOrderOnceEachAndAtMostTwenty) {
  // "qt" is dropped as a repeat of "Qt", so duplicates are found ignoring case and the first
  // spelling stays.
  store_.WriteKeywords({QStringLiteral("天气"), QStringLiteral("Qt"), QStringLiteral("qt"),
                        QStringLiteral("新闻")});
  EXPECT_EQ(store_.Keywords(), QStringList({"天气", "Qt", "新闻"}));

  QStringList many;
  for (int i = 0; i < 25; ++i) many.append(QStringLiteral("k%1").arg(i));
  store_.WriteKeywords(many);
  // Of 25 keywords, only the first kMaxKeywords are kept.
  EXPECT_EQ(store_.Keywords(), many.first(RecentStore::kMaxKeywords));

  store_.ClearKeywords();
  EXPECT_TRUE(store_.Keywords().isEmpty());
}

// ---- Closed pages, without files

struct CloseCase {
  const char* what;
  QList<RecentPage> closed;
  QList<RecentPage> expected;  // newest first
};

TEST(ClosedPagesTest, AddRules) {
  const RecentPage start{QStringLiteral("mnu:start"), QStringLiteral("起始页")};
  const RecentPage a_renamed{kA.address, QStringLiteral("renamed")};
  // A repeat of the newest page is not added even with a new title. An older entry of the same
  // address is replaced by the new one at the newest end.
  const std::vector<CloseCase> cases = {
      {"the start page is never a closed page", {start}, {}},
      {"only http pages", {{QStringLiteral("ftp://a.com/"), QStringLiteral("f")}}, {}},
      {"address and title are needed", {{kA.address, QString()}, {QString(), kA.title}}, {}},
      {"the same page twice in a row is added once", {kA, a_renamed}, {kA}},
      {"an older entry of the address moves to the end", {kA, kB, a_renamed}, {a_renamed, kB}},
      {"no limit in memory", Sites(0, 24), Reversed(Sites(0, 24))},
  };
  for (const auto& c : cases) {
    ClosedPages pages;
    for (const RecentPage& page : c.closed) pages.Add(page);
    EXPECT_EQ(pages.NewestFirst(), c.expected) << c.what;
  }
}

TEST(ClosedPagesTest, TakeAndClear) {
  ClosedPages pages;
  for (const RecentPage& page : Sites(0, 3)) pages.Add(page);
  // Indexes count from the newest: after taking 3, the list is 2, 1, 0, so index 1 is page 1 and,
  // with two left, index 2 is out of range.
  EXPECT_EQ(pages.TakeAt(0), Site(3));
  EXPECT_EQ(pages.TakeAt(1), Site(1));  // newest first: 2, 1, 0
  EXPECT_EQ(pages.TakeAt(2), std::nullopt);
  EXPECT_EQ(pages.NewestFirst(), QList<RecentPage>({Site(2), Site(0)}));
  pages.Clear();
  EXPECT_EQ(pages.TakeAt(0), std::nullopt);
}

TEST(ClosedPagesTest, LinesAtExitAreTheNewestTwentyOldestFirst) {
  ClosedPages pages;
  for (const RecentPage& page : Sites(0, 24)) pages.Add(page);
  // Of 25 pages, lines are written for the newest twenty, 5 to 24, so reading them back gives 24
  // down to 5.
  EXPECT_EQ(ClosedPages::FromSectionLines(pages.SectionLines()).NewestFirst(),
            Reversed(Sites(5, 24)));
}

TEST_F(RecentStoreTest, ClosedPagesWrittenAtExitStopBeforeAnEntryThatWouldNotFit) {
  // Each line costs 19 + 1 + 3000 + 1 characters: ten fit the section, eleven do not.
  const QString long_title(3000, u't');
  ClosedPages pages;
  QList<RecentPage> fitting;
  for (int i = 10; i < 30; ++i) {
    pages.Add(Site(i, long_title));
    // The written lines run oldest first, so pages 10 to 19 fit and writing stops at 20; read back
    // newest first, that is 19 down to 10.
    if (i < 20) fitting.prepend(Site(i, long_title));
  }
  store_.UpdateClosedPages([&pages](ClosedPages& stored) { stored = pages; });
  EXPECT_EQ(store_.ReadClosedPages().NewestFirst(), fitting);
}

// ---- Every section in one file

TEST_F(RecentStoreTest, SectionsRoundTripSideBySide) {
  const QStringList tiles = {QStringLiteral("Lockhttp://a.com/?x y=标题"), QStringLiteral("none1")};
  const QStringList open_at_exit = {QStringLiteral("http://a.com/?q=1"), kB.address};
  ClosedPages closed;
  closed.Add({QStringLiteral("http://c.com/?k=v"), QStringLiteral("关闭=的页")});
  closed.Add(kB);

  store_.AddVisitedPage(kA);
  store_.WriteKeywords({QStringLiteral("关键词")});
  store_.UpdateClosedPages([&closed](ClosedPages& stored) { stored = closed; });
  store_.WriteOpenPagesAtExit(open_at_exit);
  store_.WriteLastVisited(tiles);
  store_.WriteInstallName(QStringLiteral("setup_tn_42.exe"));

  const RecentStore reopened(dir_.Path());
  EXPECT_EQ(reopened.VisitedPages(), QList<RecentPage>({kA}));
  EXPECT_EQ(reopened.Keywords(), QStringList({"关键词"}));
  EXPECT_EQ(reopened.ReadClosedPages().NewestFirst(), closed.NewestFirst());
  EXPECT_EQ(reopened.ReadLastVisited(), tiles);
  EXPECT_EQ(reopened.ReadInstallName(), "setup_tn_42.exe");
  // Sections appear in this order within the one file.
  EXPECT_EQ(IniFile(store_.Path()).SectionNames(),
            QStringList({"URL", "KEYWORD", "Histroy", "CloseURL", "HistoryLast8", "Installname"}));

  // Taking the open pages also clears them, so a second take is empty.
  EXPECT_EQ(store_.TakeOpenPagesAtExit(), open_at_exit);
  EXPECT_TRUE(store_.TakeOpenPagesAtExit().isEmpty());
  store_.DeleteInstallName();
  EXPECT_EQ(store_.ReadInstallName(), "");
  store_.WriteOpenPagesAtExit({});
  store_.UpdateClosedPages([](ClosedPages& stored) { stored.Clear(); });
  // Emptied sections are removed: after the install name, open pages and closed pages are cleared,
  // only these three remain.
  EXPECT_EQ(IniFile(store_.Path()).SectionNames(),
            QStringList({"URL", "KEYWORD", "HistoryLast8"}));
}

// ---- Files from elsewhere

struct FileCase {
  const char* what;
  QByteArray bytes;
  QList<RecentPage> visited;  // newest first
  QList<RecentPage> closed;   // newest first
};

template <size_t N>
QByteArray Bytes(const char (&text)[N]) {
  // N - 1 drops the literal's terminating NUL while keeping any NUL bytes inside it.
  return QByteArray(text, N - 1);
}

QByteArray HugeFile() {
  QByteArray bytes = "[URL]\r\n";
  for (int i = 0; i < 100000; ++i)
    bytes += recentline::ToLine(Site(i)).toUtf8() + "\r\n";
  return bytes;
}

TEST_F(RecentStoreTest, ForeignFilesKeepTheirReadableEntries) {
  const RecentPage sina{QStringLiteral("http://sina.com.cn/"), QStringLiteral("新浪首页")};
  const RecentPage baidu{QStringLiteral("http://baidu.com/s?wd=天气"), QStringLiteral("百度一下")};
  // A GBK file without a mark is still decoded, and the space in the Histroy line's address reads
  // back as '='. The damaged file reads only its well-formed lines, including a last line without
  // a newline, and skips the mnu: start page. From the huge file only its first thirty lines,
  // pages 0 to 29, are read, with later lines taken as newer.
  const std::vector<FileCase> cases = {
      {"GBK without a mark",
       codepage::FromUnicode(QStringLiteral("[URL]\r\nhttp://sina.com.cn/=新浪首页\r\n"
                                            "[Histroy]\r\nhttp://baidu.com/s?wd 天气=百度一下\r\n"),
                             codepage::kGbk),
       {sina}, {baidu}},
      {"damaged lines between good ones",
       Bytes("\0\xff\xfe junk\n[URL\n[URL]\n=no address\nhttp://a.com/=A\n"
             "[Histroy]\nhttp://b.com/=B\nmnu:start=start\nhttp://c.com/=C"),
       {kA},
       {{QStringLiteral("http://c.com/"), QStringLiteral("C")}, kB}},
      {"a huge section gives its first thirty", HugeFile(), Reversed(Sites(0, 29)), {}},
  };
  for (const auto& c : cases) {
    TempDir dir;
    dir.Write(QStringLiteral("Recent.ini"), c.bytes);
    RecentStore store(dir.Path());
    EXPECT_EQ(store.VisitedPages(), c.visited) << c.what;
    EXPECT_EQ(store.ReadClosedPages().NewestFirst(), c.closed) << c.what;
    // Rewriting the file for another section keeps them.
    store.WriteKeywords({QStringLiteral("k")});
    EXPECT_EQ(store.VisitedPages(), c.visited) << c.what;
    EXPECT_EQ(store.ReadClosedPages().NewestFirst(), c.closed) << c.what;
  }
}

}  // namespace
