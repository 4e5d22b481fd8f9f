/*
 * Turns the byte counts of a run into the percentage, units and strings the download line shows:
 * Measure fills a Meter, and the Line functions format it.
 */
#include "downloads/DownloadStatus.h"

namespace download_status {
namespace {

QString Sizes(const Meter& meter) {
  const char* format = meter.kilobytes ? "(%.2fKB/%.2fKB)" : "(%.2fMB/%.2fMB)";
  return QString::asprintf(format, meter.received_shown, meter.total_shown);
}

}  // namespace

// Example: 100,000 bytes is about 0.095 MB, so it is shown in KB.
bool BelowUnitSwitch(qint64 bytes) { return static_cast<double>(bytes) / kMegabyte < kUnitSwitchMegabytes; }

QString SizeText(qint64 bytes) {
  return BelowUnitSwitch(bytes) ? QString::asprintf("%.2fKB", static_cast<double>(bytes) / kKilobyte)
                                : QString::asprintf("%.2fMB", static_cast<double>(bytes) / kMegabyte);
}

Meter Measure(const MeterInput& input) {
  Meter meter;
  meter.received = input.start_bytes + input.run_bytes;
  if (input.total > 0) {
    // Once KB is chosen, the caller passes kilobytes back, so the unit does not switch as bytes
    // grow. Example: 512 KB of a 1 MB total gives percent 50.
    meter.kilobytes = input.kilobytes || BelowUnitSwitch(input.total);
    meter.percent = static_cast<int>(meter.received * 100 / input.total);
  } else {
    meter.kilobytes = BelowUnitSwitch(meter.received);
  }
  const double unit = meter.kilobytes ? kKilobyte : kMegabyte;
  meter.total_shown = static_cast<double>(input.total) / unit;
  meter.received_shown = static_cast<double>(meter.received) / unit;
  // Reports come once per second, so run bytes divided by reports is bytes per second, and
  // dividing by 1000 gives the KB/s shown. Example: 3,000,000 bytes over 3 reports gives 1000.
  if (input.reports > 0) meter.speed = static_cast<double>(input.run_bytes) / (input.reports * 1000.0);
  return meter;
}

QString RunningLine(const Meter& meter) {
  return QString::asprintf("速度:%.2fKB/s ", meter.speed) + Sizes(meter);
}

QString PausedLine(const Meter& meter) { return QStringLiteral("暂停中... ") + Sizes(meter); }

QString StoppedLine(const Meter& meter) { return QStringLiteral("已中断,可继续下载 ") + Sizes(meter); }

QString CompleteLine(qint64 size) { return QStringLiteral("完成  大小: ") + SizeText(size); }

}  // namespace download_status
