// A 1 GiB file from a loopback server of ours (sendfile, so the server is
// not the limit): `curl -o` against a download task in this process, in the
// same run; the task's peak memory growth and the longest the user-interface
// thread waited meanwhile; and a resume after half the file, which must fetch
// only the other half.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "FileServer.h"
#include "downloads/DownloadList.h"
#include "downloads/DownloadTask.h"

namespace {

constexpr qint64 kFileBytes = 1024LL * 1024 * 1024;
constexpr qint64 kBlock = 1024 * 1024;

struct Setup {
  QTemporaryDir dir;
  FileServer server;
  QString source;
  QString Target() const { return dir.filePath(QStringLiteral("target.bin")); }
  QString Url() const { return server.Url(QStringLiteral("/big.bin")); }
};

// Made on first use; main drops it so the 1 GiB files leave with their folder.
std::unique_ptr<Setup>& SharedSlot() {
  static std::unique_ptr<Setup> setup;
  return setup;
}

Setup& Shared() {
  std::unique_ptr<Setup>& setup = SharedSlot();
  if (setup) return *setup;
  setup = std::make_unique<Setup>();
  setup->source = setup->dir.filePath(QStringLiteral("source.bin"));
  QFile file(setup->source);
  file.open(QIODevice::WriteOnly);
  QByteArray block(kBlock, Qt::Uninitialized);
  QRandomGenerator generator(42);
  for (qint64 written = 0; written < kFileBytes; written += kBlock) {
    generator.fillRange(reinterpret_cast<quint32*>(block.data()), kBlock / 4);
    file.write(block);
  }
  file.close();
  FileServer::Route route;
  route.file = setup->source;
  setup->server.Set("/big.bin", route);
  return *setup;
}

qint64 StatusKilobytes(const char* field) {
  QFile status(QStringLiteral("/proc/self/status"));
  status.open(QIODevice::ReadOnly);
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(field)) return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong();
  return 0;
}

// The peak resident size starts again from the current one.
void ResetPeakMemory() {
  QFile clear(QStringLiteral("/proc/self/clear_refs"));
  if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

// Runs the task to its end; returns the longest the user-interface thread
// went without turning its event loop (a 5 ms timer measures it), in ms.
qint64 RunTask(DownloadTask& task) {
  QEventLoop loop;
  QObject::connect(&task, &DownloadTask::Changed, &loop, [&] {
    if (!task.IsRunning()) loop.quit();
  });
  QElapsedTimer since_tick;
  qint64 longest_gap = 0;
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    longest_gap = qMax(longest_gap, since_tick.restart());
  });
  since_tick.start();
  ticker.start(5);
  task.Start();
  if (task.IsRunning()) loop.exec();
  return longest_gap;
}

void BM_Curl(benchmark::State& state) {
  Setup& setup = Shared();
  for (auto _ : state) {
    QFile::remove(setup.Target());
    QProcess curl;
    curl.start(QStringLiteral("curl"), {QStringLiteral("-s"), QStringLiteral("-o"), setup.Target(), setup.Url()});
    curl.waitForFinished(-1);
    if (QFileInfo(setup.Target()).size() != kFileBytes) state.SkipWithError("curl failed");
  }
  state.SetBytesProcessed(state.iterations() * kFileBytes);
}

void BM_DownloadTask(benchmark::State& state) {
  Setup& setup = Shared();
  qint64 growth_kb = 0;
  qint64 ui_gap_ms = 0;
  for (auto _ : state) {
    state.PauseTiming();
    QFile::remove(setup.Target());
    DownloadRequest request;
    request.url = QUrl(setup.Url());
    request.folder = QFileInfo(setup.Target()).path();
    request.file_name = QFileInfo(setup.Target()).fileName();
    DownloadTask task(request, QString());
    ResetPeakMemory();
    const qint64 before = StatusKilobytes("VmRSS:");
    state.ResumeTiming();
    ui_gap_ms = qMax(ui_gap_ms, RunTask(task));
    state.PauseTiming();
    growth_kb = qMax(growth_kb, StatusKilobytes("VmHWM:") - before);
    if (!task.IsCompleted() || QFileInfo(setup.Target()).size() != kFileBytes) state.SkipWithError("download failed");
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * kFileBytes);
  state.counters["peak_growth_MB"] = static_cast<double>(growth_kb) / 1024.0;
  state.counters["ui_longest_gap_ms"] = static_cast<double>(ui_gap_ms);
}

// Half the file is on disk and in DownLoad.xml; the task fetches the rest.
void BM_ResumeAfterHalf(benchmark::State& state) {
  Setup& setup = Shared();
  const DownloadList list(QFileInfo(setup.Target()).path() + QStringLiteral("/DownLoad.xml"));
  qint64 fetched = 0;
  for (auto _ : state) {
    state.PauseTiming();
    QFile::remove(setup.Target());
    QFile::copy(setup.source, setup.Target());
    QFile(setup.Target()).resize(kFileBytes / 2);
    const DownloadListEntry entry{QFileInfo(setup.Target()).fileName(), QFileInfo(setup.Target()).path(), kFileBytes,
                                  false, QString(), setup.Url()};
    std::unique_ptr<DownloadTask> task(DownloadTask::FromList(entry, QString()));
    const qint64 present = QFileInfo(setup.Target()).size();
    state.ResumeTiming();
    RunTask(*task);
    state.PauseTiming();
    fetched = QFileInfo(setup.Target()).size() - present;
    if (!task->IsCompleted()) state.SkipWithError("resume failed");
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * kFileBytes / 2);
  state.counters["fetched_MB"] = static_cast<double>(fetched) / (1024.0 * 1024.0);
}

BENCHMARK(BM_Curl)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DownloadTask)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ResumeAfterHalf)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  SharedSlot().reset();
  return 0;
}
