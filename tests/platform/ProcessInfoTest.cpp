/*
 * Checks ProcessInfo against three kinds of process: the test's own process, a peer started by
 * BusFixture before and after it is killed, and a forked child that has exited but is not yet
 * reaped. It also checks ids that name no process, for which a query must report not running and
 * an empty executable name.
 */
#include <sys/wait.h>
#include <unistd.h>

#include "BusFixture.h"
#include "platform/ProcessInfo.h"

namespace {

using platform::ProcessInfo;

TEST(ProcessInfoTest, ThisProcess) {
  const qint64 pid = ProcessInfo::CurrentProcessId();
  EXPECT_EQ(pid, QCoreApplication::applicationPid());
  EXPECT_TRUE(ProcessInfo::IsProcessRunning(pid));
  // The name is compared without a path, so ExecutableName yields the bare executable name.
  EXPECT_EQ(ProcessInfo::ExecutableName(pid), "test_platform");
}

using ProcessInfoWithPeerTest = BusFixture;

TEST_F(ProcessInfoWithPeerTest, AnotherProgramWhileItRunsAndAfter) {
  const auto peer = StartPeer();
  ASSERT_TRUE(peer);
  const qint64 pid = peer->ProcessId();
  EXPECT_TRUE(ProcessInfo::IsProcessRunning(pid));
  EXPECT_EQ(ProcessInfo::ExecutableName(pid), "bus_peer");
  peer->Kill();
  EXPECT_FALSE(ProcessInfo::IsProcessRunning(pid));
  // Once the peer is gone, its executable name reads as empty, the same as for an id that never
  // existed.
  EXPECT_EQ(ProcessInfo::ExecutableName(pid), "");
}

TEST(ProcessInfoTest, AnEndedChildNotYetReapedIsNotRunning) {
  const pid_t child = ::fork();
  // The child leaves at once through _exit, so no test code or atexit handler runs twice.
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  siginfo_t info{};
  // Waits for the end but leaves the child unreaped.
  ASSERT_EQ(::waitid(P_PID, child, &info, WEXITED | WNOWAIT), 0);
  EXPECT_FALSE(ProcessInfo::IsProcessRunning(child));
  ::waitpid(child, nullptr, 0);
}

TEST(ProcessInfoTest, IdsThatNameNoProcess) {
  // 0 and -1 are ids that the kill and wait calls give a special meaning; 1 << 40 is
  // 1099511627776, which cannot fit in a 32-bit pid_t.
  for (const qint64 pid : {qint64(0), qint64(-1), qint64(1) << 40}) {
    EXPECT_FALSE(ProcessInfo::IsProcessRunning(pid)) << pid;
    EXPECT_EQ(ProcessInfo::ExecutableName(pid), "") << pid;
  }
}

}  // namespace
