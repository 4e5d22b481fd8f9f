// Completion queries over 100,000 visited addresses: the in-memory index in
// address (prefix) and keyword mode, against the same prefix query on an
// indexed SQLite table; one AddHistory on a History.cache of that size (done
// on the history worker thread); and what the user-interface thread does
// for the history: take in one saved visit, and take over the index the
// worker built at start.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <vector>

#include "browsing/AddressCompletion.h"
#include "browsing/SearchEngines.h"
#include "common/XmlDoc.h"
#include "history/AddressPrefixIndex.h"
#include "history/HistoryIndex.h"
#include "history/HistoryNames.h"
#include "history/HistoryStore.h"

namespace {

constexpr int kEntries = 100000;
constexpr int kSites = 3000;
constexpr int kLimit = 30;

// Sites of varied popularity, with and without "www." and TLS, pages a few
// levels deep, Chinese and Latin titles, visits spread over 120 days.
QList<HistoryEntry> Generate() {
  QList<HistoryEntry> entries;
  const QDateTime start(QDate(2024, 1, 1), QTime(0, 0));
  uint32_t seed = 12345;
  const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xFFFFFF; };
  for (int i = 0; i < kEntries; ++i) {
    const uint32_t site = next() % kSites * (next() % kSites) / kSites;  // small numbers are popular
    const QString scheme = site % 3 == 0 ? QStringLiteral("https://") : QStringLiteral("http://");
    const QString www = site % 2 == 0 ? QStringLiteral("www.") : QString();
    const QString address = QStringLiteral("%1%2site%3.com/news/%4/page%5.html?id=%6")
                                .arg(scheme, www).arg(site).arg(next() % 50).arg(i).arg(next() % 1000);
    const QString title = QStringLiteral("新闻标题 %1 热点 - Site %2 频道").arg(i).arg(site);
    entries.append({title, address, {}, start.addSecs(qint64(i) * 100)});
  }
  return entries;
}

const QList<HistoryEntry>& Entries() {
  static const QList<HistoryEntry> entries = Generate();
  return entries;
}

const HistoryIndex& Index() {
  static const HistoryIndex index = [] {
    HistoryIndex built;
    built.Reset(Entries());
    return built;
  }();
  return index;
}

// The typed texts: one site ("site1234"), a tenth of the sites ("site12"),
// nearly everything ("s").
const char* const kPrefixes[] = {"site1234", "site12", "s"};
// A rare word, a word in a third of the titles, a word in every title, no match.
const char* const kKeywords[] = {"page99999", "site 12", "热点", "nomatch"};

void BM_Index_Address(benchmark::State& state) {
  const HistoryIndex& index = Index();
  const QString typed = kPrefixes[state.range(0)];
  for (auto _ : state) benchmark::DoNotOptimize(index.MatchAddress(typed, kLimit));
  state.SetLabel(typed.toStdString() + " -> " + std::to_string(index.MatchAddress(typed, kLimit).size()));
}

void BM_Index_Keyword(benchmark::State& state) {
  const HistoryIndex& index = Index();
  const QString text = QString::fromUtf8(kKeywords[state.range(0)]);
  for (auto _ : state) benchmark::DoNotOptimize(index.MatchKeyword(text, kLimit));
  state.SetLabel(text.toStdString() + " -> " + std::to_string(index.MatchKeyword(text, kLimit).size()));
}

// The same keys as the index (lower-cased, scheme cut, with and without
// "www.") in an indexed table, recency as an integer.
class SqliteHistory {
 public:
  SqliteHistory() {
    sqlite3_open(":memory:", &db_);
    sqlite3_exec(db_, "CREATE TABLE visits(key TEXT, title TEXT, address TEXT, recency INTEGER);", nullptr, nullptr, nullptr);
    sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db_, "INSERT INTO visits VALUES(?1, ?2, ?3, ?4)", -1, &insert, nullptr);
    int recency = 0;
    for (const HistoryEntry& entry : Entries()) {
      ++recency;
      for (const QString& key : AddressPrefixIndex::KeysOf(entry.address)) {
        const QByteArray k = key.toUtf8(), t = entry.title.toUtf8(), a = entry.address.toUtf8();
        sqlite3_bind_text(insert, 1, k.constData(), int(k.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, a.constData(), int(a.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 4, recency);
        sqlite3_step(insert);
        sqlite3_reset(insert);
      }
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db_, "COMMIT; CREATE INDEX visits_key ON visits(key);", nullptr, nullptr, nullptr);
  }
  ~SqliteHistory() { sqlite3_close(db_); }

  // Rows of keys in [prefix, prefix + U+FFFF), optionally newest first.
  int Query(const QByteArray& prefix, bool by_recency) {
    sqlite3_stmt*& statement = by_recency ? by_recency_ : unordered_;
    if (!statement) {
      sqlite3_prepare_v2(db_,
                         by_recency ? "SELECT title, address FROM visits WHERE key >= ?1 AND key < ?2 ORDER BY recency DESC LIMIT 30"
                                    : "SELECT title, address FROM visits WHERE key >= ?1 AND key < ?2 LIMIT 30",
                         -1, &statement, nullptr);
    }
    const QByteArray end = prefix + "\xef\xbf\xbf";
    sqlite3_bind_text(statement, 1, prefix.constData(), int(prefix.size()), SQLITE_STATIC);
    sqlite3_bind_text(statement, 2, end.constData(), int(end.size()), SQLITE_STATIC);
    int rows = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
      benchmark::DoNotOptimize(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))));
      benchmark::DoNotOptimize(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 1))));
      ++rows;
    }
    sqlite3_reset(statement);
    return rows;
  }

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* unordered_ = nullptr;
  sqlite3_stmt* by_recency_ = nullptr;
};

SqliteHistory& Sqlite() {
  static SqliteHistory db;
  return db;
}

void BM_Sqlite_Address(benchmark::State& state, bool by_recency) {
  SqliteHistory& db = Sqlite();
  const QByteArray prefix = kPrefixes[state.range(0)];
  int rows = 0;
  for (auto _ : state) rows = db.Query(prefix, by_recency);
  state.SetLabel(prefix.toStdString() + " -> " + std::to_string(rows));
}

void BM_Sqlite_Address_Unordered(benchmark::State& state) { BM_Sqlite_Address(state, false); }
void BM_Sqlite_Address_NewestFirst(benchmark::State& state) { BM_Sqlite_Address(state, true); }

// History.cache holding all entries, written straight as text in the
// store's layout (100,000 AddHistory calls would take minutes).
void WriteHistoryFile(const QString& path) {
  QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><dir id=\"root\">\r\n");
  QStringList sites;
  QHash<QString, QString> items;  // by site tag
  const auto flush_day = [&](QDate day) {
    text += QStringLiteral("<%1>\r\n").arg(history_names::DayTag(day));
    for (const QString& site : sites) text += QStringLiteral("<%1>\r\n%2</%1>\r\n").arg(site, items.value(site));
    text += QStringLiteral("</%1>\r\n").arg(history_names::DayTag(day));
    sites.clear();
    items.clear();
  };
  const QList<HistoryEntry>& entries = Entries();
  for (qsizetype i = 0; i < entries.size(); ++i) {
    const HistoryEntry& entry = entries[i];
    const QString site = history_names::SiteTag(history_names::SiteOf(entry.address));
    if (!items.contains(site)) sites.append(site);
    items[site] += QStringLiteral("<Item URL=\"%1\" Title=\"%2\" Time=\"%3\"/>\r\n")
                       .arg(XmlDoc::EscapeText(entry.address, true), XmlDoc::EscapeText(entry.title, true),
                            history_names::TimeText(entry.visited.time()));
    if (i + 1 == entries.size() || entries[i + 1].visited.date() != entry.visited.date()) flush_day(entry.visited.date());
  }
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  file.write((text + QStringLiteral("</dir>")).toUtf8());
}

// One revisit per iteration of a page of the last day: load, find the day,
// site and item, update, save.
void BM_Store_AddHistory(benchmark::State& state) {
  QTemporaryDir dir;
  HistoryStore store(dir.path());
  WriteHistoryFile(store.FilePath());
  const HistoryEntry& last = Entries().back();
  for (auto _ : state) store.AddHistory(QStringLiteral("新标题"), last.address, last.visited);
  state.SetLabel(std::to_string(QFile(store.FilePath()).size() / 1024) + " KiB file, " +
                 std::to_string(store.Entries().size()) + " items");
}

// What the address field runs on every typed character: URL mode for
// Latin text, keyword mode (the search row, then titles containing the
// text) for text with characters of code 128 or above. Each call is timed on
// its own so that the 99th percentile is seen, not only the mean.
const char* const kTypedTexts[] = {"site1234", "site12", "s", "热点", "标题 99999", "无此词"};

void BM_Completion(benchmark::State& state) {
  const HistoryIndex& index = Index();
  const SearchEngine engine = SearchEngines::Defaults().At(2);
  const QString typed = QString::fromUtf8(kTypedTexts[state.range(0)]);
  std::vector<double> micros;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(AddressCompletion::Complete({typed, false, 0}, &index, engine));
    micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(micros.begin(), micros.end());
  state.counters["p50_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[micros.size() * 99 / 100];
  state.SetLabel(typed.toStdString() + " -> " +
                 std::to_string(AddressCompletion::Complete({typed, false, 0}, &index, engine).suggestions.Count()));
}

// The user-interface thread's share of a visit: the index takes in the
// change the worker saved.
void BM_Index_TakeInVisit(benchmark::State& state) {
  HistoryIndex index = Index();
  const HistoryEntry& last = Entries().back();
  int i = 0;
  for (auto _ : state) {
    index.HistoryChanged({QStringLiteral("新标题"), last.address + QString::number(i++ % 64), {}, last.visited});
  }
}

// At start the worker builds the index; the user-interface thread only
// moves it into place.
void BM_Index_TakeOver(benchmark::State& state) {
  HistoryIndex built = Index();
  HistoryIndex shown;
  for (auto _ : state) {
    shown = std::move(built);
    built = std::move(shown);
  }
}

}  // namespace

BENCHMARK(BM_Completion)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Index_TakeInVisit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Index_TakeOver)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Index_Address)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Sqlite_Address_Unordered)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Sqlite_Address_NewestFirst)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Index_Keyword)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Store_AddHistory)->Unit(benchmark::kMillisecond)->Iterations(20);

BENCHMARK_MAIN();
