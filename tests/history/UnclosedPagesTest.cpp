/*
 * Tests UnclosedPagesRecord, which keeps a process's open pages as value names under a registry
 * key of its own, and ScanUnclosedPages, which gathers the pages of records left by other
 * processes. The fixture builds a file-backed registry in a temporary folder and a record for the
 * current process. Values and Records read that registry back directly, so the tests see what was
 * stored rather than what the record reports. A scan removes the keys it takes, so the order of
 * calls matters: a second scan finds nothing.
 */
#include "history/UnclosedPagesRecord.h"

#include <QCoreApplication>
#include <QProcess>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "RecentPagePrinter.h"
#include "TempDir.h"
#include "platform/FileRegistry.h"

namespace {

using platform::ProcessInfo;
using platform::RegistryHive;
using ::testing::UnorderedElementsAre;

// The query in kA's address, the backslash in kB's and kB's non-ASCII title check that value names
// and strings come back unchanged, although a backslash also joins key names.
const RecentPage kA{QStringLiteral("http://a.com/?q=1"), QStringLiteral("A")};
const RecentPage kB{QStringLiteral("http://b.com/\\path"), QStringLiteral("B 标题")};

class UnclosedPagesTest : public ::testing::Test {
 protected:
  QStringList Values(qint64 pid) const {
    return registry_.ValueNames(RegistryHive::kCurrentUser, UnclosedPagesRecord::KeyOf(pid));
  }
  QStringList Records() const {
    return registry_.SubKeys(RegistryHive::kCurrentUser, UnclosedPagesRecord::kKey);
  }

  TempDir dir_;
  platform::FileRegistry registry_{dir_.Path(QStringLiteral("registry"))};
  UnclosedPagesRecord own_{registry_};
  const qint64 own_pid_ = ProcessInfo::CurrentProcessId();
};

TEST_F(UnclosedPagesTest, RecordFollowsTheTabs) {
  own_.Add(kA);
  own_.Add(kB);
  // A "mnu:" page is added too, yet only kA and kB, in the order they were added, are expected as
  // values.
  own_.Add({QStringLiteral("mnu:start"), QStringLiteral("起始页")});
  EXPECT_EQ(Values(own_pid_), QStringList({kA.address, kB.address}));
  // The title is stored as the string data of the value named by the address.
  EXPECT_EQ(registry_.ReadString(RegistryHive::kCurrentUser, UnclosedPagesRecord::KeyOf(own_pid_),
                                 kB.address),
            kB.title);

  own_.Remove(kA.address);
  EXPECT_EQ(Values(own_pid_), QStringList({kB.address}));
  // RemoveAll takes away the process's whole key, not only its values, so no subkey is left.
  own_.RemoveAll();
  EXPECT_TRUE(Records().isEmpty());
}

// The id of a process of this program that has ended and been reaped.
qint64 EndedProcessId() {
  QProcess process;
  // Runs this binary again only to list its tests, so it ends at once; waitForFinished reaps it,
  // so its id names no running process, and 0 comes back if it could not start.
  process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_list_tests")});
  if (!process.waitForStarted()) return 0;
  const qint64 pid = process.processId();
  process.waitForFinished();
  return pid;
}

TEST_F(UnclosedPagesTest, ScanTakesTheRecordsOfEndedProcessesAndOtherPrograms) {
  QProcess other_program;
  // A running process of another program; its record must still be taken by the scan.
  other_program.start(QStringLiteral("sleep"), {QStringLiteral("60")});
  ASSERT_TRUE(other_program.waitForStarted());
  const qint64 ended_pid = EndedProcessId();
  ASSERT_NE(ended_pid, 0);
  ASSERT_FALSE(ProcessInfo::IsProcessRunning(ended_pid));

  UnclosedPagesRecord(registry_, ended_pid).Add(kA);
  UnclosedPagesRecord(registry_, ended_pid).Add(kB);
  UnclosedPagesRecord(registry_, other_program.processId()).Add(kA);
  own_.Add(kB);
  // Subkeys whose names are not positive process ids, which the scan must leave in place.
  for (const QString& not_a_pid : {QStringLiteral("0"), QStringLiteral("x12"), QStringLiteral("-5")})
    registry_.WriteString(RegistryHive::kCurrentUser, UnclosedPagesRecord::kKey + u'\\' + not_a_pid,
                          kA.address, kA.title);

  // kA comes back twice because two records hold it; the scan does not merge duplicates.
  EXPECT_THAT(ScanUnclosedPages(registry_), UnorderedElementsAre(kA, kB, kA));
  // Only this process's own record and the non-id keys remain.
  EXPECT_THAT(Records(), UnorderedElementsAre(QString::number(own_pid_), "0", "x12", "-5"));
  EXPECT_TRUE(ScanUnclosedPages(registry_).isEmpty());

  other_program.kill();
  other_program.waitForFinished();
}

// Values that are not strings, are empty or are too long fall back to the address; a
// 2047-character title is kept, a 4096-character one is not, and pages come back in the order they
// were written.
TEST_F(UnclosedPagesTest, UnreadableTitlesAreReplacedByTheAddress) {
  const qint64 ended_pid = EndedProcessId();
  ASSERT_NE(ended_pid, 0);
  const QString key = UnclosedPagesRecord::KeyOf(ended_pid);
  const QString too_long(4096, u't');
  const QString fits(2047, u't');
  registry_.WriteDword(RegistryHive::kCurrentUser, key, QStringLiteral("http://number/"), 1);
  registry_.WriteString(RegistryHive::kCurrentUser, key, QStringLiteral("http://empty/"), {});
  registry_.WriteString(RegistryHive::kCurrentUser, key, QStringLiteral("http://long/"), too_long);
  registry_.WriteString(RegistryHive::kCurrentUser, key, QStringLiteral("http://fits/"), fits);
  EXPECT_EQ(ScanUnclosedPages(registry_),
            QList<RecentPage>({{QStringLiteral("http://number/"), QStringLiteral("http://number/")},
                               {QStringLiteral("http://empty/"), QStringLiteral("http://empty/")},
                               {QStringLiteral("http://long/"), QStringLiteral("http://long/")},
                               {QStringLiteral("http://fits/"), fits}}));
}

}  // namespace
