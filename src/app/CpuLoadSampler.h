#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/CpuTimes.h"

// Processor load in percent between two samples of the machine's times.
int ComputeCpuLoadPercent(const platform::CpuTimes& before, const platform::CpuTimes& after);

// Samples the processor load once a second on its own thread; the address bar
// reads CpuLoadPercent() to skip costly completion while the machine is busy.
class CpuLoadSampler {
 public:
  CpuLoadSampler() = default;
  ~CpuLoadSampler();
  CpuLoadSampler(const CpuLoadSampler&) = delete;
  CpuLoadSampler& operator=(const CpuLoadSampler&) = delete;

  void Start();
  void Stop();

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread thread_;
};

int CpuLoadPercent();
