/*
 * Samples the processor load on a background thread once a second and publishes it in a
 * process-wide atomic, which CpuLoadPercent() reads without locking. Stop sets the flag under the
 * mutex and notifies, so Run's timed wait ends at once and the join does not wait out the second;
 * the destructor calls Stop.
 */
#include "app/CpuLoadSampler.h"

#include <chrono>

namespace {

std::atomic<int> g_cpu_load_percent{0};

}  // namespace

int CpuLoadPercent() { return g_cpu_load_percent.load(std::memory_order_relaxed); }

int ComputeCpuLoadPercent(const platform::CpuTimes& before, const platform::CpuTimes& after) {
  if (after.total <= before.total || after.idle < before.idle) return 0;
  const double idle_share =
      static_cast<double>(after.idle - before.idle) / static_cast<double>(after.total - before.total);
  // Example: 30 idle ticks out of 120 gives a share of 0.25, so 100 - 25 + 0.5 truncates to 75;
  // the added 0.5 rounds to the nearest percent.
  const int percent = static_cast<int>(100.0 - idle_share * 100.0 + 0.5);
  return qBound(0, percent, 100);
}

CpuLoadSampler::~CpuLoadSampler() { Stop(); }

void CpuLoadSampler::Start() {
  if (thread_.joinable()) return;
  stopping_ = false;
  thread_ = std::thread([this] { Run(); });
}

void CpuLoadSampler::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void CpuLoadSampler::Run() {
  std::optional<platform::CpuTimes> previous = platform::ReadCpuTimes();
  std::unique_lock lock(mutex_);
  while (!wake_.wait_for(lock, std::chrono::seconds(1), [this] { return stopping_; })) {
    const std::optional<platform::CpuTimes> current = platform::ReadCpuTimes();
    if (previous && current) {
      g_cpu_load_percent.store(ComputeCpuLoadPercent(*previous, *current), std::memory_order_relaxed);
    }
    previous = current;
  }
}
