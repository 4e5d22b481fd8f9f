/*
 * Tests the in-memory history index that answers address-prefix and keyword queries over visited
 * pages, newest first. Fixed samples check which addresses a typed prefix or keyword finds, that
 * each address keeps its latest title, the result limit, and the reordering after revisits, older
 * reports and removals. A randomized test drives a HistoryStore whose listener is the index. It
 * compares every answer with a plain model, then checks that an index rebuilt from the store's
 * entries holds the same pairs.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "TempDir.h"
#include "history/HistoryIndex.h"
#include "history/HistoryStore.h"

namespace {

// Minutes from a fixed morning; only the order of the resulting times matters to the tests.
QDateTime At(int minute) { return QDateTime(QDate(2011, 5, 3), QTime(9, 0)).addSecs(60 * minute); }

std::vector<std::string> Addresses(const QList<HistorySuggestion>& suggestions) {
  std::vector<std::string> out;
  for (const HistorySuggestion& s : suggestions) out.push_back(s.address.toStdString());
  return out;
}

std::vector<std::string> Pairs(const QList<HistorySuggestion>& suggestions) {
  std::vector<std::string> out;
  for (const HistorySuggestion& s : suggestions) out.push_back((s.title + " " + s.address).toStdString());
  return out;
}

// Visits in file order; their times decide the order of the suggestions.
QList<HistoryEntry> Sample() {
  return {{"Alpha 首页", "http://www.abc.com/", "", At(1)},
          {"abc news", "https://abc.cn/news", "", At(5)},
          {"Other", "http://www.other.com/abc", "", At(3)},
          {"WWF", "http://wwf.org/", "", At(2)},
          {"本地", "file:///home/u/ABC.html", "", At(4)},
          {"Alpha 旧", "http://www.abc.com/", "", At(0)},
          {"深处", "http://www.abc.com/deep/page", "", At(6)}};
}

struct QueryCase {
  const char* typed;
  std::vector<std::string> addresses;
};

class AddressQuery : public testing::TestWithParam<QueryCase> {};

TEST_P(AddressQuery, MatchesTheStartNewestFirst) {
  HistoryIndex index;
  index.Reset(Sample());
  EXPECT_EQ(Addresses(index.MatchAddress(GetParam().typed)), GetParam().addresses);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AddressQuery,
    testing::Values(
        QueryCase{"ab", {"http://www.abc.com/deep/page", "https://abc.cn/news", "http://www.abc.com/"}},
        QueryCase{"AB", {"http://www.abc.com/deep/page", "https://abc.cn/news", "http://www.abc.com/"}},
        QueryCase{"www.ab", {"http://www.abc.com/deep/page", "http://www.abc.com/"}},
        QueryCase{"http://www.abc.com/d", {"http://www.abc.com/deep/page"}},
        QueryCase{"https://abc", {"http://www.abc.com/deep/page", "https://abc.cn/news", "http://www.abc.com/"}},
        QueryCase{"abc.cn/", {"https://abc.cn/news"}},
        QueryCase{"ww", {"http://www.abc.com/deep/page", "http://www.other.com/abc", "http://wwf.org/", "http://www.abc.com/"}},
        QueryCase{"file:///home/u/abc", {"file:///home/u/ABC.html"}},
        QueryCase{"http:", {"http://www.abc.com/deep/page", "https://abc.cn/news", "file:///home/u/ABC.html",
                            "http://www.other.com/abc", "http://wwf.org/", "http://www.abc.com/"}},
        QueryCase{"abd", {}},
        QueryCase{"abc.com/x", {}}));

class KeywordQuery : public testing::TestWithParam<QueryCase> {};

TEST_P(KeywordQuery, MatchesTitleOrAddressNewestFirst) {
  HistoryIndex index;
  index.Reset(Sample());
  EXPECT_EQ(Addresses(index.MatchKeyword(GetParam().typed)), GetParam().addresses);
}

// A keyword matches inside the title or the address, ignoring case. "旧" finds nothing because that
// title belonged to the older visit, which the newer title of the same address replaced.
// "page\nhttp" shows that title and address are not searched as one joined text.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeywordQuery,
    testing::Values(
        QueryCase{"ABC", {"http://www.abc.com/deep/page", "https://abc.cn/news", "file:///home/u/ABC.html",
                          "http://www.other.com/abc", "http://www.abc.com/"}},
        QueryCase{"alpha", {"http://www.abc.com/"}},
        QueryCase{"首页", {"http://www.abc.com/"}},
        QueryCase{"旧", {}},
        QueryCase{"news", {"https://abc.cn/news"}},
        QueryCase{"page\nhttp", {}},
        QueryCase{"zzz", {}}));

TEST(HistoryIndex, KeepsTheLatestTitleOfAnAddress) {
  HistoryIndex index;
  index.Reset(Sample());
  EXPECT_EQ(Pairs(index.MatchKeyword("alpha")), std::vector<std::string>{"Alpha 首页 http://www.abc.com/"});
}

TEST(HistoryIndex, StopsAtTheLimitWithTheNewest) {
  QList<HistoryEntry> entries;
  // Forty addresses at minutes 0 to 39. The default limit returns the newest thirty, 39 down to
  // 10, for both kinds of query.
  for (int i = 0; i < 40; ++i) entries.append({"页 " + QString::number(i), "http://a.com/" + QString::number(i), "", At(i)});
  HistoryIndex index;
  index.Reset(entries);
  std::vector<std::string> newest;
  for (int i = 39; i >= 10; --i) newest.push_back("http://a.com/" + std::to_string(i));
  EXPECT_EQ(Addresses(index.MatchAddress("a.com")), newest);
  EXPECT_EQ(Addresses(index.MatchKeyword("页")), newest);
  EXPECT_EQ(index.MatchAddress("a", 3).size(), 3);
}

// Many revisits leave dead keyword slots to compact; a visit reported older
// than the newest (a delete that falls back to an earlier day) moves back.
TEST(HistoryIndex, OrdersRevisitsAndFallbacks) {
  HistoryIndex index;
  index.Reset({});
  const QStringList addresses = {"http://a.com/", "http://b.com/", "http://c.com/", "http://d.com/"};
  // Visit i goes to addresses[i % 4] at minute 10 + i. The last one, i = 2999, lands on d.com, so
  // the newest-first order is d, c, b, a. The repeated revisits are what leave stale keyword slots
  // behind.
  for (int i = 0; i < 3000; ++i) index.HistoryChanged({"t", addresses[i % 4], "", At(10 + i)});
  const std::vector<std::string> newest = {"http://d.com/", "http://c.com/", "http://b.com/", "http://a.com/"};
  EXPECT_EQ(Addresses(index.MatchKeyword("")), newest);
  EXPECT_EQ(Addresses(index.MatchAddress("")), newest);

  // A report older than every other visit moves d.com to the end and replaces its title with
  // "old".
  index.HistoryChanged({"old", "http://d.com/", "", At(0)});
  const std::vector<std::string> fallen = {"http://c.com/", "http://b.com/", "http://a.com/", "http://d.com/"};
  EXPECT_EQ(Addresses(index.MatchKeyword("")), fallen);
  EXPECT_EQ(Addresses(index.MatchAddress("")), fallen);
  EXPECT_EQ(Addresses(index.MatchKeyword("old")), std::vector<std::string>{"http://d.com/"});
  // After removal, c.com matches no query and the count drops from four to three.
  index.HistoryGone("http://c.com/");
  EXPECT_EQ(Addresses(index.MatchKeyword("c.com")), std::vector<std::string>{});
  EXPECT_EQ(index.Size(), 3);
}

// A plain model of the index: one record per address, newest first by
// (time, order of learning).
class Model {
 public:
  void Visit(const QString& title, const QString& address, const QDateTime& when) {
    records_[address] = {title, std::make_pair(when, ++order_)};
  }
  void Forget(const QString& address) { records_.erase(address); }
  std::vector<std::string> Match(const std::function<bool(const QString&, const QString&)>& matches, int limit) const {
    std::vector<std::pair<std::pair<QDateTime, int>, QString>> found;
    for (const auto& [address, record] : records_) {
      if (matches(record.first, address)) found.push_back({record.second, address});
    }
    // Sorting through reverse iterators yields descending (time, order), i.e. newest first; the
    // loop below then cuts at limit.
    std::sort(found.rbegin(), found.rend());
    std::vector<std::string> out;
    for (const auto& f : found) {
      if (static_cast<int>(out.size()) == limit) break;
      out.push_back(f.second.toStdString());
    }
    return out;
  }

 private:
  std::map<QString, std::pair<QString, std::pair<QDateTime, int>>> records_;
  int order_ = 0;
};

// Random visits and deletes through the store; the index it keeps in step
// must answer as the model does and as an index rebuilt from the file does.
TEST(HistoryIndex, StaysInStepWithTheStore) {
  TempDir dir;
  HistoryStore store(dir.Path());
  HistoryIndex index;
  store.SetListener(&index);
  Model model;
  // A fixed seed makes every run make the same visits and deletes.
  std::mt19937 random(7);
  const QStringList hosts = {"http://www.ab.com/", "https://ab.cn/", "http://abx.org/", "file:///ab/"};
  const QStringList queries = {"a", "ab", "www.ab", "ab.c", "abx.org/3", "file:", "", "标题 1"};
  for (int step = 0; step < 300; ++step) {
    const QString address = hosts[random() % hosts.size()] + QString::number(random() % 12);
    // Three steps share each minute, so equal times occur and the order of learning must decide.
    const QDateTime when = At(step / 3);
    // About one step in five deletes, often an address that was never visited or is already gone.
    if (random() % 5 == 0) {
      store.DeleteItem(address);
      model.Forget(address);
    } else {
      const QString title = "标题 " + QString::number(step);
      ASSERT_TRUE(store.AddHistory(title, address, when));
      model.Visit(title, address, when);
    }
    for (const QString& query : queries) {
      // The model derives the query prefix and address keys with the index's own QueryOf and
      // KeysOf. It thus checks ordering, limits and update bookkeeping, not how keys are derived.
      const QString prefix = AddressPrefixIndex::QueryOf(query);
      const auto starts = [&](const QString&, const QString& a) {
        const QStringList keys = AddressPrefixIndex::KeysOf(a);
        return std::any_of(keys.begin(), keys.end(), [&](const QString& k) { return k.startsWith(prefix); });
      };
      const auto contains = [&](const QString& t, const QString& a) {
        return t.contains(query, Qt::CaseInsensitive) || a.contains(query, Qt::CaseInsensitive);
      };
      ASSERT_EQ(Addresses(index.MatchAddress(query, 5)), model.Match(starts, 5)) << step << " " << query.toStdString();
      ASSERT_EQ(Addresses(index.MatchKeyword(query, 5)), model.Match(contains, 5)) << step << " " << query.toStdString();
    }
  }
  // The file keeps no order within a second, so compare as sets.
  HistoryIndex rebuilt;
  rebuilt.Reset(store.Entries());
  const auto sorted = [](const QList<HistorySuggestion>& suggestions) {
    std::vector<std::string> pairs = Pairs(suggestions);
    std::sort(pairs.begin(), pairs.end());
    return pairs;
  };
  // 1000 exceeds the 48 possible addresses (4 hosts × 12 numbers), so both sides return
  // everything.
  EXPECT_EQ(sorted(rebuilt.MatchAddress("", 1000)), sorted(index.MatchAddress("", 1000)));
  EXPECT_EQ(sorted(rebuilt.MatchKeyword("标题", 1000)), sorted(index.MatchKeyword("标题", 1000)));
}

}  // namespace
