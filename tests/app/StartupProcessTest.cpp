#include <gtest/gtest.h>

#include <QFile>
#include <QThread>
#include <csignal>

#include "TempDir.h"
#include "TestHttpServer.h"
#include "VelloProcess.h"
#include "common/IniFile.h"
#include "history/UnclosedPagesRecord.h"
#include "platform/FileRegistry.h"

// Start-up across real processes: the built browser, a private profile and a
// local HTTP server that shows which process loaded what.
namespace {

constexpr int kStartMs = 30000;

class StartupProcessTest : public ::testing::Test {
 protected:
  StartupProcessTest() : profile_(dir_.Path("profile")) {
    server_.Serve("/first", "<title>first</title>");
    server_.Serve("/second", "<title>second</title>");
    server_.Serve("/home", "<title>home</title>");
  }

  QString Url(const char* path) const { return server_.Url(QString::fromLatin1(path)); }
  void SetOption(const char* section, const char* key, int value) {
    IniFile(profile_.FilesFolder() + "/cfg.ini").WriteInt(QString::fromLatin1(section), QString::fromLatin1(key), value);
  }
  // The first frame is up once it loaded its page.
  std::unique_ptr<VelloProcess> StartFirstFrame() {
    const QByteArray path = "/first?n=" + QByteArray::number(++frames_started_);
    auto first = std::make_unique<VelloProcess>(profile_, QStringList{server_.Url(QString::fromLatin1(path))});
    EXPECT_TRUE(server_.WaitForRequest(path, kStartMs)) << first->Output().constData();
    return first;
  }

  // A frame with its first page and a second one handed over by another
  // start, once both are in the frame's record of open pages.
  std::unique_ptr<VelloProcess> StartFrameShowingTwoPages() {
    auto frame = StartFirstFrame();
    VelloProcess second(profile_, {Url("/second")});
    EXPECT_TRUE(second.WaitForExit(kStartMs));
    for (int i = 0; i < 300 && RecordedPages(frame->Pid()).size() < 2; ++i) QThread::msleep(100);
    return frame;
  }
  QStringList RecordedPages(qint64 pid) const {
    return registry_.ValueNames(platform::RegistryHive::kCurrentUser, UnclosedPagesRecord::KeyOf(pid));
  }

  TempDir dir_;
  VelloProfile profile_;
  TestHttpServer server_;
  platform::FileRegistry registry_{profile_.ConfigHome() + "/Vello/registry"};
  int frames_started_ = 0;
};

TEST_F(StartupProcessTest, SecondStartHandsItsAddressToTheRunningFrame) {
  auto first = StartFirstFrame();
  VelloProcess second(profile_, {Url("/second")});
  ASSERT_TRUE(second.WaitForExit(kStartMs));
  EXPECT_EQ(second.ExitCode(), 0);
  // Only the first process has a frame, so the request proves the hand-over.
  EXPECT_TRUE(server_.WaitForRequest("/second", kStartMs));
  EXPECT_TRUE(first->IsRunning());
}

// Whoever starts the program may not run script in its pages: a script
// address on the command line or handed over opens nothing.
TEST_F(StartupProcessTest, ScriptAddressesFromOtherStartsNeverRun) {
  server_.Serve("/ran", "<title>ran</title>");
  const QString script = QStringLiteral("javascript:location.href='%1'").arg(Url("/ran"));
  for (const bool handed_over : {false, true}) {
    SCOPED_TRACE(handed_over);
    std::unique_ptr<VelloProcess> frame;
    if (handed_over) {
      frame = StartFirstFrame();
      VelloProcess second(profile_, {script});
      ASSERT_TRUE(second.WaitForExit(kStartMs));
    } else {
      frame = std::make_unique<VelloProcess>(profile_, QStringList{script});
      ASSERT_TRUE(frame->WaitForOutput("loaded ", kStartMs)) << frame->Output().constData();
    }
    // The frame deals with hand-overs in turn, and a start takes far longer
    // than a script: once the next address arrives, the script had its chance.
    VelloProcess next(profile_, {Url("/second")});
    ASSERT_TRUE(next.WaitForExit(kStartMs));
    ASSERT_TRUE(server_.WaitForRequest("/second", kStartMs));
    EXPECT_FALSE(server_.RequestedPaths().contains("/ran")) << frame->Output().constData();
  }
}

TEST_F(StartupProcessTest, NewWindowOpensItsOwnFrame) {
  auto first = StartFirstFrame();
  VelloProcess second(profile_, {"/newwindow", Url("/second")});
  EXPECT_TRUE(server_.WaitForRequest("/second", kStartMs));
  EXPECT_TRUE(second.IsRunning());
  EXPECT_TRUE(first->IsRunning());
}

TEST_F(StartupProcessTest, SingleProcessDecidesWhetherAPlainStartStays) {
  for (const int single_process : {1, 0}) {
    SCOPED_TRACE(single_process);
    SetOption("Main", "SingleProcess", single_process);
    SetOption("Main", "HomeType", 2);
    IniFile(profile_.FilesFolder() + "/cfg.ini").WriteSection(u"HomePage", {Url("/home")});
    auto first = StartFirstFrame();
    VelloProcess second(profile_, {});
    if (single_process) {
      ASSERT_TRUE(second.WaitForExit(kStartMs));
      EXPECT_EQ(second.ExitCode(), 0);
    } else {
      EXPECT_TRUE(server_.WaitForRequest("/home", kStartMs));
      EXPECT_TRUE(second.IsRunning());
    }
    EXPECT_TRUE(first->IsRunning());
  }
}

// The pending update runs only in the first process; a killed first process
// must not leave the next start believing it is not first.
TEST_F(StartupProcessTest, KilledFirstProcessLeavesTheNextStartFirst) {
  const QString marker = dir_.Path("updater-ran");
  const QString updater = profile_.FilesFolder() + "/Vello_update.exe";
  {
    QFile script(updater);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\ntouch '" + marker.toUtf8() + "'\n");
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
  }
  platform::FileRegistry registry(profile_.ConfigHome() + "/Vello/registry");
  registry.WriteString(platform::RegistryHive::kCurrentUser, "Software\\Vellobr", "Version", "1.6.0.6");

  auto first = StartFirstFrame();
  // Written while a frame runs, so only a later first start may act on it.
  registry.WriteString(platform::RegistryHive::kCurrentUser, "Software\\Vellobr", "UpdateVer", "1.6.0.7");
  first->Kill();

  VelloProcess next(profile_, {});
  ASSERT_TRUE(next.WaitForExit(kStartMs)) << "a first start with a pending update shows no window";
  EXPECT_EQ(next.ExitCode(), 0);
  for (int i = 0; i < 100 && !QFile::exists(marker); ++i) QThread::msleep(50);
  EXPECT_TRUE(QFile::exists(marker));
}

TEST_F(StartupProcessTest, UpdateWaitsWhileAnotherProcessIsFirst) {
  const QString updater = profile_.FilesFolder() + "/Vello_update.exe";
  platform::FileRegistry registry(profile_.ConfigHome() + "/Vello/registry");
  registry.WriteString(platform::RegistryHive::kCurrentUser, "Software\\Vellobr", "Version", "1.6.0.6");
  auto first = StartFirstFrame();
  registry.WriteString(platform::RegistryHive::kCurrentUser, "Software\\Vellobr", "UpdateVer", "1.6.0.7");
  QFile(updater).open(QIODevice::WriteOnly);
  SetOption("Main", "SingleProcess", 0);
  SetOption("Main", "HomeType", 2);
  IniFile(profile_.FilesFolder() + "/cfg.ini").WriteSection(u"HomePage", {Url("/home")});

  VelloProcess second(profile_, {});
  // Not first: no update, a frame of its own, and the updater file stays.
  EXPECT_TRUE(server_.WaitForRequest("/home", kStartMs));
  EXPECT_TRUE(second.IsRunning());
  EXPECT_TRUE(QFile::exists(updater));
}

// A process killed while showing two pages leaves its record of them; a
// start that only hands over its address leaves a running process's record
// alone, and the next real start takes the record and offers both pages.
TEST_F(StartupProcessTest, PagesOfAKilledProcessAreOfferedAgain) {
  auto first = StartFrameShowingTwoPages();
  const QStringList pages = RecordedPages(first->Pid());
  ASSERT_EQ(pages.size(), 2) << first->Output().constData();

  first->Kill();
  VelloProcess next(profile_, {});
  for (const QString& page : pages) {
    EXPECT_TRUE(next.WaitForOutput("offered " + page.toUtf8(), kStartMs)) << next.Output().constData();
  }
  EXPECT_TRUE(RecordedPages(first->Pid()).isEmpty());
}

// Asked to end by the system, the program ends as after closing its
// window, and the record of its open pages goes with it.
TEST_F(StartupProcessTest, TerminationSignalEndsLikeANormalExit) {
  auto first = StartFrameShowingTwoPages();
  ASSERT_EQ(RecordedPages(first->Pid()).size(), 2);

  ::kill(static_cast<pid_t>(first->Pid()), SIGTERM);
  ASSERT_TRUE(first->WaitForExit(kStartMs));
  EXPECT_EQ(first->ExitCode(), 0);
  EXPECT_TRUE(registry_.SubKeys(platform::RegistryHive::kCurrentUser, UnclosedPagesRecord::kKey).isEmpty());
}

}  // namespace
