/*
 * Tests HistoryStore, which keeps visits in an XML file grouped by day and then by site, reports
 * changes to a HistoryListener, searches and deletes by item, site or day, and recovers from
 * damaged files. The fixture works on a store in a temporary directory; FileText and WellFormed
 * inspect the raw file. Parameterized suites check how visits are filed, how searches deduplicate,
 * and what deletes leave and report. They also check what is read from damaged files and that the
 * next visit rewrites them while setting the unreadable original aside.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "TempDir.h"
#include "common/XmlDoc.h"
#include "history/HistoryListener.h"
#include "history/HistoryStore.h"

// Lets gtest show a HistoryEntry's four fields when a comparison fails.
void PrintTo(const HistoryEntry& e, std::ostream* os) {
  *os << "{" << e.title.toStdString() << ", " << e.address.toStdString() << ", " << e.site.toStdString() << ", "
      << e.visited.toString(Qt::ISODate).toStdString() << "}";
}

namespace {

// A moment on the given day of one fixed month.
QDateTime At(int day, int hour, int minute = 0, int second = 0) {
  return QDateTime(QDate(2011, 5, day), QTime(hour, minute, second));
}

struct Visit {
  const char* title;
  const char* address;
  QDateTime when;
};

struct Seen {
  const char* title;
  const char* address;
  const char* site;
  QDateTime visited;
};

std::vector<HistoryEntry> Expected(const std::vector<Seen>& seen) {
  std::vector<HistoryEntry> entries;
  for (const Seen& s : seen) entries.push_back({s.title, s.address, s.site, s.visited});
  return entries;
}

std::vector<HistoryEntry> Listed(const QList<HistoryEntry>& entries) { return {entries.begin(), entries.end()}; }

// Logs each listener call as a string so a test can compare the whole sequence at once.
class Recorder : public HistoryListener {
 public:
  void HistoryChanged(const HistoryEntry& latest) override { events.push_back("changed " + Describe(latest)); }
  void HistoryGone(const QString& address) override { events.push_back("gone " + address.toStdString()); }
  static std::string Describe(const HistoryEntry& e) {
    return e.address.toStdString() + " " + e.title.toStdString() + " " + e.visited.toString(Qt::ISODate).toStdString();
  }
  std::vector<std::string> events;
};

class HistoryStoreTest : public testing::Test {
 protected:
  void Add(const std::vector<Visit>& visits) {
    for (const Visit& v : visits) ASSERT_TRUE(store_.AddHistory(v.title, v.address, v.when)) << v.address;
  }
  QString FileText() const { return QString::fromUtf8(dir_.Read("History.cache")); }
  // True only when the file parses as XML.
  bool WellFormed() const {
    XmlDoc doc;
    return doc.LoadFile(store_.FilePath());
  }

  TempDir dir_;
  HistoryStore store_{dir_.Path()};
};

TEST_F(HistoryStoreTest, WritesTheFileLayout) {
  Add({{"新闻 & \"热点\"", "http://www.a.com/p?x=1&y=2", At(3, 9, 5, 0)},
       {"本地", "file:///home/u/a b.html", At(3, 10)},
       {"收藏", "Vello:fav", At(4, 23, 59, 59)}});
  // One Date element per day and one Domain element per site, each Item with escaped URL and Title
  // and an unpadded hour-minute-second Time, all lines ending in CRLF. The local file's slashes
  // and space appear as full-width characters in its Domain tag name, and the program's own
  // address goes under a fixed site name.
  EXPECT_EQ(FileText().toStdString(),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><dir id=\"root\">\r\n"
            "<Date2011-5-3>\r\n"
            "<Domainwww.a.com>\r\n"
            "<Item URL=\"http://www.a.com/p?x=1&amp;y=2\" Title=\"新闻 &amp; &quot;热点&quot;\" Time=\"9-5-0\"/>\r\n"
            "</Domainwww.a.com>\r\n"
            "<Domainfile:／／／home／u／a　b.html>\r\n"
            "<Item URL=\"file:///home/u/a b.html\" Title=\"本地\" Time=\"10-0-0\"/>\r\n"
            "</Domainfile:／／／home／u／a　b.html>\r\n"
            "</Date2011-5-3>\r\n"
            "<Date2011-5-4>\r\n"
            "<Domain计算机>\r\n"
            "<Item URL=\"Vello:fav\" Title=\"收藏\" Time=\"23-59-59\"/>\r\n"
            "</Domain计算机>\r\n"
            "</Date2011-5-4>\r\n"
            "</dir>");
}

struct VisitCase {
  const char* name;
  std::vector<Visit> visits;
  std::vector<Seen> entries;
};

class HistoryStoreVisits : public HistoryStoreTest, public testing::WithParamInterface<VisitCase> {};

TEST_P(HistoryStoreVisits, FilesEachVisit) {
  Add(GetParam().visits);
  EXPECT_EQ(Listed(store_.Entries()), Expected(GetParam().entries));
}

// A same-day revisit keeps only the later visit and title, while visits on other days stay
// separate. Addresses compare with case. A day lists its sites in first-visit order, so a.com's
// second item precedes b.com. Local paths and file: addresses use the whole address as their site.
INSTANTIATE_TEST_SUITE_P(
    Cases, HistoryStoreVisits,
    testing::Values(
        VisitCase{"SameAddressTwiceADayKeepsTheLaterVisit",
                  {{"旧", "http://a.com/x", At(3, 9)}, {"新", "http://a.com/x", At(3, 11, 30, 5)}},
                  {{"新", "http://a.com/x", "a.com", At(3, 11, 30, 5)}}},
        VisitCase{"SameAddressOnTwoDays",
                  {{"一", "http://a.com/x", At(3, 9)}, {"二", "http://a.com/x", At(4, 9)}},
                  {{"一", "http://a.com/x", "a.com", At(3, 9)}, {"二", "http://a.com/x", "a.com", At(4, 9)}}},
        VisitCase{"AddressesCompareWithCase",
                  {{"a", "http://a.com/X", At(3, 9)}, {"b", "http://a.com/x", At(3, 10)}},
                  {{"a", "http://a.com/X", "a.com", At(3, 9)}, {"b", "http://a.com/x", "a.com", At(3, 10)}}},
        VisitCase{"SitesOfADayInFirstVisitOrder",
                  {{"a", "http://a.com/1", At(3, 9)}, {"b", "https://b.com", At(3, 10)}, {"c", "http://a.com/2", At(3, 11)}},
                  {{"a", "http://a.com/1", "a.com", At(3, 9)},
                   {"c", "http://a.com/2", "a.com", At(3, 11)},
                   {"b", "https://b.com", "b.com", At(3, 10)}}},
        VisitCase{"LocalFileUnderItsWholeAddress",
                  {{"f", "/home/u/a.html", At(3, 9)}, {"g", "file:///C:/x?y=1", At(3, 9)}},
                  {{"f", "/home/u/a.html", "/home/u/a.html", At(3, 9)},
                   {"g", "file:///C:/x?y=1", "file:///C:/x?y=1", At(3, 9)}}},
        VisitCase{"ProgramAddressesUnderComputer",
                  {{"s", "Vello://start", At(3, 9)}},
                  {{"s", "Vello://start", "计算机", At(3, 9)}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HistoryStoreTest, RefusesAnEmptyAddress) {
  // The empty address is refused before anything is written, so no file exists afterwards.
  EXPECT_FALSE(store_.AddHistory("t", "", At(3, 9)));
  EXPECT_FALSE(QFile::exists(store_.FilePath()));
}

struct SearchCase {
  const char* keyword;
  HistoryStore::SearchMode mode;
  std::vector<const char*> addresses;
};

class HistoryStoreSearch : public HistoryStoreTest, public testing::WithParamInterface<SearchCase> {};

TEST_P(HistoryStoreSearch, FindsEachAddressOnce) {
  Add({{"新闻 News", "http://news.com/a", At(3, 9)},
       {"体育", "http://sports.com/news", At(3, 10)},
       {"新闻 News", "http://news.com/a", At(4, 9)},
       {"天气", "http://weather.com/", At(4, 10)}});
  std::vector<std::string> found;
  for (const HistoryEntry& e : store_.Search(GetParam().keyword, GetParam().mode)) found.push_back(e.address.toStdString());
  EXPECT_EQ(found, std::vector<std::string>(GetParam().addresses.begin(), GetParam().addresses.end()));
}

using Mode = HistoryStore::SearchMode;
// Title search here respects case ("news" misses "News"). With addresses included, "news" also
// finds sports.com/news by its address.
INSTANTIATE_TEST_SUITE_P(Cases, HistoryStoreSearch,
                         testing::Values(SearchCase{"新闻", Mode::kTitle, {"http://news.com/a"}},
                                         SearchCase{"news", Mode::kTitle, {}},
                                         SearchCase{"News", Mode::kTitle, {"http://news.com/a"}},
                                         SearchCase{"news", Mode::kTitleOrAddress, {"http://news.com/a", "http://sports.com/news"}},
                                         SearchCase{"weather.com", Mode::kTitleOrAddress, {"http://weather.com/"}},
                                         SearchCase{"无", Mode::kTitleOrAddress, {}}));

struct DeleteCase {
  const char* name;
  std::function<bool(HistoryStore&)> remove;
  std::vector<const char*> left;  // address@day
  std::vector<std::string> told;
};

class HistoryStoreDeletes : public HistoryStoreTest, public testing::WithParamInterface<DeleteCase> {};

TEST_P(HistoryStoreDeletes, RemovesAndTellsWhatIsLeft) {
  Add({{"a3", "http://a.com/", At(3, 9)},
       {"b3", "http://b.com/", At(3, 10)},
       {"a4", "http://a.com/", At(4, 9)},
       {"a4x", "http://a.com/x", At(4, 10)},
       {"c5", "http://c.com/", At(5, 9)}});
  Recorder recorder;
  // The listener is set after the visits are added, so it records only what the delete reports;
  // the events are sorted because their order is not what is tested.
  store_.SetListener(&recorder);
  EXPECT_TRUE(GetParam().remove(store_));
  std::vector<std::string> left;
  for (const HistoryEntry& e : store_.Entries()) left.push_back(QStringLiteral("%1@%2").arg(e.address).arg(e.visited.date().day()).toStdString());
  EXPECT_EQ(left, std::vector<std::string>(GetParam().left.begin(), GetParam().left.end()));
  std::sort(recorder.events.begin(), recorder.events.end());
  EXPECT_EQ(recorder.events, GetParam().told);
  EXPECT_TRUE(WellFormed());
}

// When a delete leaves an earlier visit of an address, the listener is told "changed" with that
// visit as the latest, e.g. a.com falling back to its day-3 visit "a3". When no visit is left, it
// is told "gone".
INSTANTIATE_TEST_SUITE_P(
    Cases, HistoryStoreDeletes,
    testing::Values(
        DeleteCase{"ItemOfOneDayFallsBackToTheOtherDay",
                   [](HistoryStore& s) { return s.DeleteItem("http://a.com/", "a.com", QDate(2011, 5, 4)); },
                   {"http://a.com/@3", "http://b.com/@3", "http://a.com/x@4", "http://c.com/@5"},
                   {"changed http://a.com/ a3 2011-05-03T09:00:00"}},
        DeleteCase{"ItemEverywhere",
                   [](HistoryStore& s) { return s.DeleteItem("http://a.com/"); },
                   {"http://b.com/@3", "http://a.com/x@4", "http://c.com/@5"},
                   {"gone http://a.com/"}},
        DeleteCase{"SiteOfOneDay",
                   [](HistoryStore& s) { return s.DeleteSite("a.com", QDate(2011, 5, 4)); },
                   {"http://a.com/@3", "http://b.com/@3", "http://c.com/@5"},
                   {"changed http://a.com/ a3 2011-05-03T09:00:00", "gone http://a.com/x"}},
        DeleteCase{"SiteOfEveryDay",
                   [](HistoryStore& s) { return s.DeleteSite("a.com"); },
                   {"http://b.com/@3", "http://c.com/@5"},
                   {"gone http://a.com/", "gone http://a.com/x"}},
        DeleteCase{"Days",
                   [](HistoryStore& s) { return s.DeleteDays([](QDate d) { return d.day() >= 4; }); },
                   {"http://a.com/@3", "http://b.com/@3"},
                   {"changed http://a.com/ a3 2011-05-03T09:00:00", "gone http://a.com/x", "gone http://c.com/"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HistoryStoreTest, DeletingNothingChangesNothing) {
  // Deletes that match nothing return false. They neither create the file nor, once it exists,
  // change a byte of it.
  EXPECT_FALSE(store_.DeleteItem("http://a.com/"));
  EXPECT_FALSE(store_.DeleteDays([](QDate) { return true; }));
  EXPECT_FALSE(QFile::exists(store_.FilePath()));
  Add({{"a", "http://a.com/", At(3, 9)}});
  const QString before = FileText();
  EXPECT_FALSE(store_.DeleteItem("http://a.com/", "b.com"));
  EXPECT_FALSE(store_.DeleteSite("a.com", QDate(2011, 5, 4)));
  EXPECT_EQ(FileText(), before);
}

struct DamageCase {
  const char* name;
  QByteArray text;
  std::vector<const char*> readable;
};

class HistoryStoreDamage : public HistoryStoreTest, public testing::WithParamInterface<DamageCase> {};

// Reading a damaged file only reports what it can parse. The next visit moves the original, byte
// for byte, to History.cache.bad and writes a well-formed file holding the readable entries plus
// the new one.
TEST_P(HistoryStoreDamage, ReadsWhatItCanAndRewritesOnTheNextVisit) {
  dir_.Write("History.cache", GetParam().text);
  std::vector<std::string> readable(GetParam().readable.begin(), GetParam().readable.end());
  std::vector<std::string> read;
  for (const HistoryEntry& e : store_.Entries()) read.push_back(e.address.toStdString());
  EXPECT_EQ(read, readable);
  EXPECT_FALSE(QFile::exists(store_.FilePath() + ".bad")) << "reading changes nothing";

  ASSERT_TRUE(store_.AddHistory("new", "http://new.com/", At(9, 9)));
  EXPECT_TRUE(WellFormed());
  // What could not be read is kept as it was.
  EXPECT_TRUE(QFile::exists(store_.FilePath() + ".bad"));
  EXPECT_EQ(dir_.Read("History.cache.bad"), GetParam().text);
  readable.push_back("http://new.com/");
  read.clear();
  for (const HistoryEntry& e : store_.Entries()) read.push_back(e.address.toStdString());
  EXPECT_EQ(read, readable);
}

// Two items of one site on one day, used whole and cut or altered by the damage cases.
const QByteArray kTwoItems =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><dir id=\"root\">\r\n<Date2011-5-3>\r\n<Domaina.com>\r\n"
    "<Item URL=\"http://a.com/1\" Title=\"1\" Time=\"9-0-0\"/>\r\n"
    "<Item URL=\"http://a.com/2\" Title=\"2\" Time=\"9-0-0\"/>\r\n</Domaina.com>\r\n</Date2011-5-3>\r\n</dir>";

INSTANTIATE_TEST_SUITE_P(
    Cases, HistoryStoreDamage,
    testing::Values(
        DamageCase{"Empty", "", {}},
        DamageCase{"Garbage", QByteArray("\x00\xff\xfe garbage <<<>>> &&&", 22), {}},
        DamageCase{"TruncatedAfterFirstItem", kTwoItems.left(kTwoItems.indexOf("<Item URL=\"http://a.com/2")), {"http://a.com/1"}},
        DamageCase{"TruncatedInsideAnAttribute", kTwoItems.left(kTwoItems.indexOf("a.com/2")), {"http://a.com/1"}},
        DamageCase{"UnclosedSite", QByteArray(kTwoItems).replace("</Domaina.com>", ""), {"http://a.com/1", "http://a.com/2"}},
        DamageCase{"StrayEndTag", QByteArray(kTwoItems).replace("</Date2011-5-3>", "</Date2011-5-3></x>"), {"http://a.com/1", "http://a.com/2"}},
        DamageCase{"OtherRoot", "<?xml version=\"1.0\"?><list><Date2011-5-3/></list>", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HistoryStoreTest, SurvivesHugeFiles) {
  QByteArray deep = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><dir id=\"root\"><Date2011-5-3><Domaina.com>";
  // 100000 unclosed Item tags nest that deep; each still counts as an entry, and the next visit
  // must write a well-formed file.
  for (int i = 0; i < 100000; ++i) deep += "<Item URL=\"u\">";
  dir_.Write("History.cache", deep);
  EXPECT_EQ(store_.Entries().size(), 100000);
  EXPECT_TRUE(store_.AddHistory("t", "http://a.com/", At(3, 9)));
  EXPECT_TRUE(WellFormed());

  QByteArray many = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><dir id=\"root\">\r\n<Date2011-5-3>\r\n<Domaina.com>\r\n";
  for (int i = 0; i < 100000; ++i) many += "<Item URL=\"http://a.com/" + QByteArray::number(i) + "\" Title=\"t\" Time=\"1-2-3\"/>\r\n";
  // A 4 MiB address (4 << 20 characters) as the 100001st item.
  many += "<Item URL=\"" + QByteArray(4 << 20, 'x') + "\"/>\r\n</Domaina.com>\r\n</Date2011-5-3>\r\n</dir>";
  dir_.Write("History.cache", many);
  EXPECT_EQ(store_.Entries().size(), 100001);
  // The address and day already exist, so the visit replaces an entry and the count stays at
  // 100001.
  EXPECT_TRUE(store_.AddHistory("t", "http://a.com/99999", At(3, 9)));
  EXPECT_EQ(store_.Entries().size(), 100001);
}

}  // namespace
