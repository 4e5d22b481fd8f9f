/*
 * Tests SessionRecords against real stores in a temporary folder: a RecentStore, a HistoryService,
 * and a file-backed registry that holds the UnclosedPagesRecord of one fixed process id. Each test
 * drives PageCompleted, TabGone, FrameClosing and TakeClosed, then checks what ended up in the
 * history file, the recent-pages file and the registry. A last test checks the static rule for
 * which open pages are kept at exit.
 */
#include "app/SessionRecords.h"

#include <gtest/gtest.h>

#include <QFile>

#include "TempDir.h"
#include "app/AppConfig.h"
#include "app/SessionCommands.h"
#include "commands/Commands.h"
#include "history/HistoryService.h"
#include "history/HistoryStore.h"
#include "history/OpenPagesTracker.h"
#include "history/RecentStore.h"
#include "platform/FileRegistry.h"

namespace {

using platform::RegistryHive;

const RecentPage kA{QStringLiteral("http://a.example/"), QStringLiteral("A")};
const RecentPage kB{QStringLiteral("http://b.example/?x=1"), QStringLiteral("B")};

// Members are built in the order declared, so the registry comes before the record that writes
// into it, and the record before the tracker and SessionRecords that use it.
class SessionRecordsTest : public ::testing::Test {
 protected:
  QStringList Recorded() const {
    return registry_.ValueNames(RegistryHive::kCurrentUser, UnclosedPagesRecord::KeyOf(kPid));
  }

  // A fixed id gives the record a key the test can read back.
  static constexpr qint64 kPid = 777;
  TempDir dir_;
  AppConfig config_;
  RecentStore recent_{dir_.Path()};
  HistoryService history_{dir_.Path()};
  platform::FileRegistry registry_{dir_.Path(QStringLiteral("registry"))};
  UnclosedPagesRecord record_{registry_, kPid};
  OpenPagesTracker open_pages_{record_};
  SessionRecords records_{config_, recent_, history_, open_pages_};
};

TEST_F(SessionRecordsTest, CompletedPagesAreVisitsUnlessTracesAreOff) {
  records_.PageCompleted(1, kA);
  records_.PageCompleted(1, {QStringLiteral("mnu:start"), QStringLiteral("起始页")});
  records_.PageCompleted(1, {QStringLiteral("about:blank"), QStringLiteral("about:blank")});
  records_.PageCompleted(2, kA);
  // Only the web address is recorded: the start page and about:blank leave no value, and two tabs
  // showing kA give one name.
  EXPECT_EQ(Recorded(), QStringList({kA.address}));
  config_.browser_trace = 1;
  records_.PageCompleted(2, kB);
  // Flushes so that a separate HistoryStore reading the folder sees the visits.
  history_.Flush();

  const QList<HistoryEntry> visits = HistoryStore(dir_.Path()).Entries();
  // kA completed twice yet yields one entry, and kB came after traces were turned off.
  ASSERT_EQ(visits.size(), 1);
  EXPECT_EQ(visits[0].address, kA.address);
  EXPECT_EQ(recent_.VisitedPages(), QList<RecentPage>({kA}));
  // The tab left kA; the private page is not offered after a crash.
  EXPECT_TRUE(Recorded().isEmpty());
}

TEST_F(SessionRecordsTest, PrivatePagesLeaveNothingBehind) {
  config_.browser_trace = 1;
  // With both options set, nothing reaches disk: no recent file, no history file and no subkey
  // under the record's key.
  config_.show_no_close = 1;
  records_.PageCompleted(1, kA);
  records_.PageCompleted(2, kB);
  EXPECT_TRUE(Recorded().isEmpty());
  records_.TabGone(1, kA);
  EXPECT_TRUE(records_.ClosedNewestFirst().isEmpty());
  records_.FrameClosing({kB.address}, QStringLiteral("mnu:start"));
  records_.TabGone(2, kB);
  history_.Flush();

  EXPECT_FALSE(QFile::exists(recent_.Path()));
  EXPECT_FALSE(QFile::exists(HistoryStore(dir_.Path()).FilePath()));
  EXPECT_TRUE(registry_.SubKeys(RegistryHive::kCurrentUser, UnclosedPagesRecord::kKey).isEmpty());
}

TEST_F(SessionRecordsTest, ClosedPagesReopenNewestFirstAndSurviveTheExit) {
  records_.TabGone(1, kA);
  records_.TabGone(2, kB);
  records_.TabGone(3, {QStringLiteral("mnu:start"), QStringLiteral("起始页")});
  // The start page is never a closed page, so the newest is kB.
  EXPECT_EQ(records_.TakeClosed(0), kB);

  config_.show_no_close = 1;
  records_.PageCompleted(4, kB);
  records_.FrameClosing({kB.address, QStringLiteral("mnu:start")}, QStringLiteral("mnu:start"));
  // Tabs closed by the exit itself are not closed pages.
  records_.TabGone(4, kB);

  // kB was taken back and tab 4 went with the exit, so only kA stays closed; the start page is not
  // kept as open at exit.
  EXPECT_EQ(recent_.ReadClosedPages().NewestFirst(), QList<RecentPage>({kA}));
  EXPECT_EQ(recent_.TakeOpenPagesAtExit(), QStringList({kB.address}));
  EXPECT_TRUE(Recorded().isEmpty());
}

// Two processes of the user start with the same closed pages; each keeps
// its own list while it runs, and what each changed adds up at the exits.
TEST_F(SessionRecordsTest, ClosedPagesOfTwoProcessesAddUpAtExit) {
  const RecentPage c{QStringLiteral("http://c.example/"), QStringLiteral("C")};
  // Separate RecentStore objects on one folder stand for two processes; the second removes kA and
  // adds c, the first adds kB, and the later exit's close comes first.
  recent_.UpdateClosedPages([](ClosedPages& stored) { stored.Add(kA); });
  RecentStore other_recent(dir_.Path());
  SessionRecords first(config_, recent_, history_, open_pages_);
  SessionRecords second(config_, other_recent, history_, open_pages_);

  first.TabGone(1, kB);
  EXPECT_EQ(second.TakeClosed(0), kA);
  second.TabGone(2, c);
  first.FrameClosing({}, QStringLiteral("mnu:start"));
  second.FrameClosing({}, QStringLiteral("mnu:start"));

  EXPECT_EQ(recent_.ReadClosedPages().NewestFirst(), QList<RecentPage>({c, kB}));
}

TEST_F(SessionRecordsTest, ReopenCommandTakesTheNewestClosedPage) {
  QStringList opened;
  SessionCommands commands(records_, [&opened](const QString& address) { opened.append(address); });
  EXPECT_FALSE(commands.StateOf(kCmdReopenClosedPage).enabled);
  EXPECT_TRUE(commands.HandleCommand(kCmdReopenClosedPage));
  // With nothing to reopen, the command still counts as handled.
  EXPECT_TRUE(opened.isEmpty());

  records_.TabGone(1, kA);
  records_.TabGone(2, kB);
  EXPECT_TRUE(commands.StateOf(kCmdReopenClosedPage).enabled);
  commands.HandleCommand(kCmdReopenClosedPage);
  // Out of range after kB was taken, so only Reopen(0) opens kA.
  commands.Reopen(5);
  commands.Reopen(0);
  EXPECT_EQ(opened, QStringList({kB.address, kA.address}));
  // False for a command that SessionCommands does not handle.
  EXPECT_FALSE(commands.HandleCommand(kCmdNewTab));
}

TEST(SessionRecordsRulesTest, PagesKeptAtExit) {
  const QString start = QStringLiteral("mnu:start");
  const QStringList open = {QStringLiteral("http://home.example/"), QStringLiteral("http://home.example/deep"),
                            QStringLiteral("https://other.example/"), start, QStringLiteral("file:///tmp/a.html")};
  // The deep page on the home site also goes, as do the start page and the file address.
  EXPECT_EQ(SessionRecords::PagesToKeepAtExit(open, {QStringLiteral("http://home.example/")}, start),
            QStringList({QStringLiteral("https://other.example/")}));
  EXPECT_EQ(SessionRecords::PagesToKeepAtExit(open, {}, start),
            QStringList({open[0], open[1], open[2]}));
}

}  // namespace
