/*
 * Checks the command that moves a tab into a new window. BuildDetachCommand must produce arguments
 * that CommandLine parses back into a new-window request with the same address.
 * StartDetachedProcess must launch that command, or report that it could not start. The launch
 * test runs a shell script that records its arguments, then polls for the file the script writes.
 */
#include "browsing/TabDetach.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include "QtPrinters.h"
#include "TempDir.h"
#include "app/CommandLine.h"

namespace {

class DetachCommandTest : public ::testing::TestWithParam<QString> {};

// The new process must read back exactly the address the tab showed.
TEST_P(DetachCommandTest, StartsANewWindowWithTheAddress) {
  const QString program = QStringLiteral("/opt/vello/vellobr");
  const DetachCommand command = BuildDetachCommand(program, GetParam());
  EXPECT_EQ(command.program, program);
  EXPECT_EQ(command.arguments, QStringList({"/newwindow", GetParam()}));

  // The program is put in front as the first argument, the way a started process sees its own
  // argument list, so the round trip matches real use.
  const CommandLine line = CommandLine::FromArguments(QStringList{program} + command.arguments);
  EXPECT_EQ(line.kind, CommandLine::Kind::kNewWindow);
  EXPECT_EQ(line.address, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Addresses, DetachCommandTest,
                         ::testing::Values(QStringLiteral("http://a.cn/x?y=1&z=2"),
                                           QStringLiteral("mnu:start"),
                                           QStringLiteral("http://a.cn/有 空格")));

TEST(StartDetachedProcessTest, RunsTheProgramWithItsArguments) {
  TempDir dir;
  const QString out = dir.Path("arguments.txt");
  // The script writes to a .part file and renames it only when it is done, so the wait below never
  // reads a half-written list.
  const QString script = dir.Write(
      "record.sh", QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1.part'\nmv '%1.part' '%1'\n")
                       .arg(out)
                       .toUtf8());
  QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

  ASSERT_TRUE(StartDetachedProcess(BuildDetachCommand(script, "http://a.cn/")));
  // Waits up to ten seconds, polling every 20 ms, because the detached process runs on its own
  // schedule.
  QDeadlineTimer deadline(10000);
  while (!QFile::exists(out) && !deadline.hasExpired()) QThread::msleep(20);
  EXPECT_EQ(dir.Read("arguments.txt"), "/newwindow\nhttp://a.cn/\n");
}

TEST(StartDetachedProcessTest, ReportsAProgramThatCannotStart) {
  TempDir dir;
  EXPECT_FALSE(StartDetachedProcess(BuildDetachCommand(dir.Path("missing"), "http://a.cn/")));
}

}  // namespace
