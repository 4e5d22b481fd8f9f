#pragma once

#include <QString>

// Sizes, speed and the status lines of a download as the user reads them.
// 1 MB = 1,048,576 bytes; below 0.1 MB sizes are shown in KB.
namespace download_status {

inline constexpr double kKilobyte = 1024.0;
inline constexpr double kMegabyte = 1048576.0;
inline constexpr double kUnitSwitchMegabytes = 0.1;

bool BelowUnitSwitch(qint64 bytes);
// "%.2fMB", or "%.2fKB" below 0.1 MB.
QString SizeText(qint64 bytes);

// What one per-second report of a run gives the display.
struct Meter {
  int percent = 0;          // 0 while the total is unknown
  double speed = 0;         // KB/s over the run so far (bytes / (reports × 1000))
  qint64 received = 0;      // bytes of the file present
  double received_shown = 0;
  double total_shown = 0;
  bool kilobytes = false;
};

struct MeterInput {
  int reports = 0;          // reports of this run so far, the first is 1
  qint64 run_bytes = 0;     // received in this run
  qint64 start_bytes = 0;   // present when the run began
  qint64 total = 0;         // whole file; 0 when the server gave no length
  bool kilobytes = false;   // the task already shows KB
};

// The unit follows the total: KB once a known total is below 0.1 MB, and
// then for good; while the total is unknown, the bytes received decide.
Meter Measure(const MeterInput& input);

QString RunningLine(const Meter& meter);   // "速度:%.2fKB/s (%.2fMB/%.2fMB)"
QString PausedLine(const Meter& meter);    // "暂停中... (%.2fMB/%.2fMB)"
QString StoppedLine(const Meter& meter);   // a run that ended before the file did
QString CompleteLine(qint64 size);         // "完成  大小: %.2fMB"

}  // namespace download_status
