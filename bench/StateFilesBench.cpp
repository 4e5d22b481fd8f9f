// The user's state files at ten megabytes: the first registry read (what a
// start waits for), the reads after it, one registry change, and loading
// every option from a cfg.ini of that size.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <QFile>
#include <memory>

#include "app/ConfigStore.h"
#include "platform/FileRegistry.h"
#include "platform/RegistryFileFormat.h"

namespace {

// This is 10 MiB (10,485,760 bytes). Both generators stop only once their text reaches this size,
// so each file ends slightly larger.
constexpr qint64 kFileBytes = 10 * 1024 * 1024;
using Hive = platform::RegistryHive;

// The function returns the full path of the written file, which is the temporary folder's path
// joined with the given name.
QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
  QFile file(dir.filePath(name));
  file.open(QIODevice::WriteOnly);
  file.write(bytes);
  return file.fileName();
}

// Many keys of unfinished pages with their addresses, as a long-used profile collects them.
QByteArray LargeRegistry() {
  QByteArray text = "[HKEY_CURRENT_USER\\Software\\Vellobr]\n\"Version\"=\"1.6.0.6\"\n";
  // The size is checked only after a key's header and all 20 of its values are written. So the
  // file overshoots kFileBytes by at most one key's text.
  for (int key = 0; text.size() < kFileBytes; ++key) {
    text += "\n[HKEY_CURRENT_USER\\Software\\Vellobr\\uncomplete\\" + QByteArray::number(key) + "]\n";
    for (int value = 0; value < 20; ++value) {
      text += "\"http://site" + QByteArray::number(value) + ".com/page?id=" + QByteArray::number(key) +
              "\"=\"新闻标题 " + QByteArray::number(value) + "\"\n";
    }
  }
  return text;
}

// The options, then long ad-filter lists.
QByteArray LargeConfig() {
  // [BlockFilterList] is the last section, so every generated line falls under it and ends up in
  // block_filter_list.
  QByteArray text = "[Main]\r\nHomeType=2\r\nSkin=default\r\n[HomePage]\r\nhttp://a.cn/\r\n[BlockFilterList]\r\n";
  for (int line = 0; text.size() < kFileBytes; ++line)
    text += "http://ads" + QByteArray::number(line) + ".example.com/banner/*\r\n";
  return text;
}

void BM_RegistryFirstRead(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = WriteFile(dir, "registry", LargeRegistry());
  for (auto _ : state) {
    // A fresh registry is built each iteration, so every timed read includes loading and parsing
    // the whole file.
    platform::FileRegistry registry(path);
    benchmark::DoNotOptimize(registry.ReadString(Hive::kCurrentUser, "Software\\Vellobr", "Version"));
  }
}
BENCHMARK(BM_RegistryFirstRead)->Unit(benchmark::kMillisecond);

// The parse alone; freeing the tree (at exit) is left out.
void BM_RegistryParse(benchmark::State& state) {
  const QByteArray bytes = LargeRegistry();
  for (auto _ : state) {
    auto tree = std::make_unique<platform::RegistryTree>(platform::RegistryFileFormat::Parse(bytes));
    state.PauseTiming();
    // The tree is freed while timing is paused, so only the parse is measured.
    tree.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RegistryParse)->Unit(benchmark::kMillisecond);

void BM_RegistryLaterRead(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = WriteFile(dir, "registry", LargeRegistry());
  platform::FileRegistry registry(path);
  // This untimed first read makes the loop time only the reads that follow it.
  registry.ReadString(Hive::kCurrentUser, "Software\\Vellobr", "Version");
  for (auto _ : state) {
    benchmark::DoNotOptimize(registry.ReadString(Hive::kCurrentUser, "Software\\Vellobr", "Version"));
  }
}
BENCHMARK(BM_RegistryLaterRead)->Unit(benchmark::kMicrosecond);

void BM_RegistryChange(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = WriteFile(dir, "registry", LargeRegistry());
  platform::FileRegistry registry(path);
  int n = 0;
  for (auto _ : state) {
    // ++n gives each write a new value, so every write changes the stored data. The Temp key is
    // not in the generated file.
    registry.WriteString(Hive::kCurrentUser, "Software\\Vellobr\\Temp", "url", QString::number(++n));
  }
}
BENCHMARK(BM_RegistryChange)->Unit(benchmark::kMillisecond);

void BM_LoadConfig(benchmark::State& state) {
  QTemporaryDir dir;
  const QString cfg = WriteFile(dir, "cfg.ini", LargeConfig());
  for (auto _ : state) {
    // A fresh AppConfig each iteration means every option is loaded from scratch. Reading the list
    // size keeps the load's result in use.
    AppConfig config;
    LoadConfig(config, {cfg, dir.filePath("setting.ini")}, {QSize(1600, 900), "/tmp", {}});
    benchmark::DoNotOptimize(config.block_filter_list.size());
  }
}
BENCHMARK(BM_LoadConfig)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
