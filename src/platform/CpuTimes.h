#pragma once

#include <QtGlobal>
#include <optional>

namespace platform {

// Processor time of the whole machine (all processors together) since boot.
struct CpuTimes {
  quint64 idle = 0;
  quint64 total = 0;
};

std::optional<CpuTimes> ReadCpuTimes();

}  // namespace platform
