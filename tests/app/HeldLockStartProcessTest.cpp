#include <gtest/gtest.h>

#include "TempDir.h"
#include "TestHttpServer.h"
#include "VelloProcess.h"
#include "platform/BusNames.h"
#include "platform/FileLock.h"

namespace {

// Well beyond the bounded wait for the first-process gate.
constexpr int kStartMs = 30000;

// A lock that the start waits for stays taken (a stuck or hostile process):
// the start goes on after a bounded wait instead of hanging.
TEST(HeldLockStartProcessTest, AStartGoesOnWhileTheFirstProcessGateIsHeld) {
  TempDir dir;
  VelloProfile profile(dir.Path("profile"));
  TestHttpServer server;
  server.Serve("/page", "<title>page</title>");
  const platform::BusNames names =
      platform::BusNames::ForNamespace(profile.Environment().value("VELLO_BUS_NAMESPACE"));
  platform::FileLock gate(names.process_mark_gate);
  ASSERT_TRUE(gate.TryLockExclusive());

  VelloProcess start(profile, {server.Url("/page")});
  EXPECT_TRUE(server.WaitForRequest("/page", kStartMs)) << start.Output().constData();
}

}  // namespace
