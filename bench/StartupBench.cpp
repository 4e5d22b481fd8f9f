// Start-up of the browser against the floor of the bare page engine
// (floor_view): time from process start to the first page loaded, and the
// memory of the whole process tree (PSS of the program and every engine
// process below it) with 1 and with 10 pages. The two programs run
// alternately in one run, each start with a fresh files folder and
// configuration folder, on the same local page.
//
// VELLO_BENCH_BROWSER names another browser executable to measure.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMultiHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <algorithm>
#include <csignal>
#include <optional>
#include <vector>

#include "VelloProcess.h"

namespace {

constexpr int kLoadTimeoutMs = 60000;
// After the last page has loaded, the engine settles its processes.
constexpr int kSettleMs = 2000;

enum class Program { kBrowser, kFloor };

struct Sample {
  double first_load_ms = 0;
  double pss_mb = 0;
};

QString BrowserBinary() { return qEnvironmentVariable("VELLO_BENCH_BROWSER", QStringLiteral(VELLO_BINARY)); }

// Pids of `root` and of all processes below it.
std::vector<qint64> ProcessTree(qint64 root) {
  QMultiHash<qint64, qint64> children;
  for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    bool numeric = false;
    const qint64 pid = entry.toLongLong(&numeric);
    if (!numeric) continue;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) continue;
    // "pid (name) state ppid …": the name may hold blanks and parentheses.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() > 1) children.insert(fields[1].toLongLong(), pid);
  }
  std::vector<qint64> tree{root};
  for (size_t i = 0; i < tree.size(); ++i) {
    for (const qint64 child : children.values(tree[i])) tree.push_back(child);
  }
  return tree;
}

qint64 PssKilobytes(qint64 pid) {
  QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
  if (!rollup.open(QIODevice::ReadOnly)) return 0;
  // Files under /proc report no size, so read them whole rather than by lines.
  for (const QByteArray& line : rollup.readAll().split('\n')) {
    if (line.startsWith("Pss:")) return line.mid(4).trimmed().split(' ').value(0).toLongLong();
  }
  return 0;
}

// The browser opens `pages` pages: one from the command line, or several
// as its home pages.
QStringList PrepareBrowser(const VelloProfile& profile, const QUrl& page, int pages) {
  if (pages == 1) return {page.toString()};
  QFile cfg(profile.FilesFolder() + QStringLiteral("/cfg.ini"));
  cfg.open(QIODevice::WriteOnly);
  cfg.write("[Main]\nHomeType=2\nHintDefBrowser=0\n[HomePage]\n");
  for (int index = 1; index <= pages; ++index) {
    QUrl address = page;
    address.setQuery(QString::number(index));
    cfg.write(address.toString().toUtf8() + '\n');
  }
  return {};
}

std::optional<Sample> RunOnce(Program program, int pages) {
  QTemporaryDir root;
  const VelloProfile profile(root.path());
  QProcessEnvironment environment = profile.Environment();
  environment.insert(QStringLiteral("VELLO_REPORT_LOADS"), QStringLiteral("1"));
  const QUrl page = QUrl::fromLocalFile(QStringLiteral(STARTUP_PAGE));

  QProcess process;
  process.setProcessEnvironment(environment);
  process.setStandardErrorFile(QProcess::nullDevice());
  const QString binary = program == Program::kBrowser ? BrowserBinary() : QStringLiteral(FLOOR_BINARY);
  const QStringList arguments = program == Program::kBrowser
                                    ? PrepareBrowser(profile, page, pages)
                                    : QStringList{page.toLocalFile(), QString::number(pages)};
  QElapsedTimer clock;
  clock.start();
  process.start(binary, arguments);

  Sample sample;
  int loaded = 0;
  while (loaded < pages && clock.elapsed() < kLoadTimeoutMs) {
    if (!process.canReadLine() && !process.waitForReadyRead(1000)) {
      if (process.state() == QProcess::NotRunning) break;
      continue;
    }
    while (process.canReadLine()) {
      if (!process.readLine().startsWith("loaded ")) continue;
      if (loaded++ == 0) sample.first_load_ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    }
  }
  std::optional<Sample> result;
  if (loaded >= pages) {
    QThread::msleep(kSettleMs);
    qint64 pss_kb = 0;
    for (const qint64 pid : ProcessTree(process.processId())) pss_kb += PssKilobytes(pid);
    sample.pss_mb = static_cast<double>(pss_kb) / 1024.0;
    result = sample;
  }
  const std::vector<qint64> tree = process.processId() > 0 ? ProcessTree(process.processId()) : std::vector<qint64>{};
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) ::kill(static_cast<pid_t>(*it), SIGKILL);
  process.waitForFinished(10000);
  return result;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Each iteration starts both programs, in turns, so that caches warmed by
// one favour neither; the iteration's time is the browser's.
void BM_StartupAgainstFloor(benchmark::State& state) {
  const int pages = static_cast<int>(state.range(0));
  std::vector<double> browser_ms, floor_ms, browser_mb, floor_mb;
  bool browser_first = true;
  for (auto _ : state) {
    std::optional<Sample> browser, floor;
    for (const Program program : browser_first ? std::vector{Program::kBrowser, Program::kFloor}
                                               : std::vector{Program::kFloor, Program::kBrowser}) {
      (program == Program::kBrowser ? browser : floor) = RunOnce(program, pages);
    }
    browser_first = !browser_first;
    if (!browser || !floor) {
      state.SkipWithError("a program did not load its pages");
      break;
    }
    browser_ms.push_back(browser->first_load_ms);
    floor_ms.push_back(floor->first_load_ms);
    browser_mb.push_back(browser->pss_mb);
    floor_mb.push_back(floor->pss_mb);
    state.SetIterationTime(browser->first_load_ms / 1000.0);
  }
  const double start_browser = Median(browser_ms);
  const double start_floor = Median(floor_ms);
  const double memory_browser = Median(browser_mb);
  const double memory_floor = Median(floor_mb);
  state.counters["vello_start_ms"] = start_browser;
  state.counters["floor_start_ms"] = start_floor;
  state.counters["start_ratio"] = start_floor > 0 ? start_browser / start_floor : 0;
  state.counters["vello_pss_MB"] = memory_browser;
  state.counters["floor_pss_MB"] = memory_floor;
  state.counters["pss_ratio"] = memory_floor > 0 ? memory_browser / memory_floor : 0;
}

BENCHMARK(BM_StartupAgainstFloor)
    ->ArgName("pages")
    ->Arg(1)
    ->Arg(10)
    ->Iterations(6)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
