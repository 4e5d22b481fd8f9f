#include <gtest/gtest.h>

#include "DownloadTestUtil.h"
#include "downloads/DownloadStatus.h"

using namespace download_status;

namespace {

struct LineCase {
  MeterInput input;
  const char* running;
  const char* paused;
  int percent;
};

TEST(DownloadStatusTest, LinesWordForWord) {
  constexpr qint64 kMB = 1048576;
  const LineCase cases[] = {
      // 2,500,000 bytes by the 5th report: 500.00 KB/s.
      {{5, 2500000, 0, 10 * kMB, false}, "速度:500.00KB/s (2.38MB/10.00MB)", "暂停中... (2.38MB/10.00MB)", 23},
      // Resumed: the bytes present count for sizes and percent.
      {{1, kMB, 4 * kMB, 10 * kMB, false}, "速度:1048.58KB/s (5.00MB/10.00MB)", "暂停中... (5.00MB/10.00MB)", 50},
      // Below 0.1 MB: KB.
      {{1, 25000, 0, 50000, false}, "速度:25.00KB/s (24.41KB/48.83KB)", "暂停中... (24.41KB/48.83KB)", 50},
      // Once KB, KB for good, whatever the total.
      {{2, 0, 0, 10 * kMB, true}, "速度:0.00KB/s (0.00KB/10240.00KB)", "暂停中... (0.00KB/10240.00KB)", 0},
      // No length known: the received bytes choose the unit, no percent.
      {{2, 3 * kMB, 0, 0, false}, "速度:1572.86KB/s (3.00MB/0.00MB)", "暂停中... (3.00MB/0.00MB)", 0},
      {{1, 1000, 0, 0, false}, "速度:1.00KB/s (0.98KB/0.00KB)", "暂停中... (0.98KB/0.00KB)", 0},
      // Over 4 GiB: 64-bit all the way.
      {{1, 0, 3 * 1024 * kMB, 6 * 1024 * kMB, false}, "速度:0.00KB/s (3072.00MB/6144.00MB)", "暂停中... (3072.00MB/6144.00MB)", 50},
      // No report yet (just the headers).
      {{0, 0, 0, 300000, false}, "速度:0.00KB/s (0.00MB/0.29MB)", "暂停中... (0.00MB/0.29MB)", 0},
  };
  for (const LineCase& c : cases) {
    const Meter meter = Measure(c.input);
    EXPECT_EQ(RunningLine(meter), QString::fromUtf8(c.running));
    EXPECT_EQ(PausedLine(meter), QString::fromUtf8(c.paused));
    EXPECT_EQ(meter.percent, c.percent) << c.running;
  }
}

TEST(DownloadStatusTest, CompleteLine) {
  EXPECT_EQ(CompleteLine(10 * 1048576), QStringLiteral("完成  大小: 10.00MB"));
  EXPECT_EQ(CompleteLine(50000), QStringLiteral("完成  大小: 48.83KB"));
  EXPECT_EQ(CompleteLine(0), QStringLiteral("完成  大小: 0.00KB"));
  EXPECT_EQ(CompleteLine(5368709120LL), QStringLiteral("完成  大小: 5120.00MB"));
}

}  // namespace
