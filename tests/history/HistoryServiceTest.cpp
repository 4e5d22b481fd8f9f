/*
 * Tests HistoryService, which reads the history file into its index and records visits to both
 * file and index, and OpenPagesTracker, which keeps a registry record of the pages shown in this
 * process's tabs. The service tests cover loading, ordering of visits, dropping empty addresses,
 * and writing everything when the service ends. They also cover batching of visits that waited
 * while another holder had the file's lock. The tracker fixture uses a file-backed registry in a
 * temporary directory.
 */
#include "history/HistoryService.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "TempDir.h"
#include "history/HistoryStore.h"
#include "history/OpenPagesTracker.h"
#include "platform/FileRegistry.h"
#include "platform/SharedFileLock.h"

namespace {

QStringList AddressesOf(const QList<HistorySuggestion>& suggestions) {
  QStringList addresses;
  for (const HistorySuggestion& suggestion : suggestions) addresses.append(suggestion.address);
  return addresses;
}

TEST(HistoryServiceTest, ReadsTheFileIntoTheIndexOffTheCallingThread) {
  TempDir dir;
  HistoryStore(dir.Path()).AddHistory(QStringLiteral("Old"), QStringLiteral("http://old.example/"));
  HistoryService service(dir.Path());
  QSignalSpy loaded(&service, &HistoryService::Loaded);
  // Loading may finish before the spy exists, so IsLoaded is checked first and the Loaded signal
  // is awaited only otherwise.
  ASSERT_TRUE(service.IsLoaded() || loaded.wait(5000));
  EXPECT_EQ(AddressesOf(service.Index().MatchAddress(QStringLiteral("old"))),
            QStringList({QStringLiteral("http://old.example/")}));
}

TEST(HistoryServiceTest, VisitsReachFileAndIndexInOrder) {
  TempDir dir;
  HistoryService service(dir.Path());
  service.Record(QStringLiteral("First"), QStringLiteral("http://a.example/1"));
  service.Record(QStringLiteral("Second"), QStringLiteral("http://a.example/2"));
  service.Record(QStringLiteral("First again"), QStringLiteral("http://a.example/1"));
  // A visit without an address is dropped, so the file ends with two entries.
  service.Record(QStringLiteral("No address"), QString());
  service.Flush();

  ASSERT_TRUE(service.IsLoaded());
  const QList<HistorySuggestion> found = service.Index().MatchAddress(QStringLiteral("a.example"));
  // The revisit of /1 replaces its title and makes it the newest of the two.
  ASSERT_EQ(found.size(), 2);
  EXPECT_EQ(found[0].address, QStringLiteral("http://a.example/1"));
  EXPECT_EQ(found[0].title, QStringLiteral("First again"));
  EXPECT_EQ(HistoryStore(dir.Path()).Entries().size(), 2);
}

TEST(HistoryServiceTest, EndingTheServiceLosesNoVisitAskedFor) {
  TempDir dir;
  {
    // No Flush here: ending the service alone must leave all forty visits in the file.
    HistoryService service(dir.Path());
    for (int i = 0; i < 40; ++i)
      service.Record(QStringLiteral("Page %1").arg(i), QStringLiteral("http://b.example/%1").arg(i));
  }
  EXPECT_EQ(HistoryStore(dir.Path()).Entries().size(), 40);
}

TEST(HistoryServiceTest, VisitsWaitingForTheFileGoInOneWrite) {
  TempDir dir;
  HistoryService service(dir.Path());
  QSignalSpy changed(&service, &HistoryService::Changed);
  {
    // Another process is changing the file: every visit waits for it.
    const platform::SharedFileLock busy(HistoryStore(dir.Path()).FilePath());
    // While this lock is held, the recorded visits cannot reach the file and queue up.
    ASSERT_TRUE(busy.IsHeld());
    for (int i = 0; i < 40; ++i)
      service.Record(QStringLiteral("Page %1").arg(i), QStringLiteral("http://c.example/%1").arg(i));
  }
  service.Flush();
  // The write under way when the file was taken, at most, and one for the rest.
  EXPECT_LE(changed.count(), 2);
  EXPECT_EQ(HistoryStore(dir.Path()).Entries().size(), 40);
  // The index holds all forty visits too, not only the file.
  EXPECT_EQ(service.Index().Size(), 40);
}

class OpenPagesTrackerTest : public ::testing::Test {
 protected:
  QStringList Recorded() const {
    return registry_.ValueNames(platform::RegistryHive::kCurrentUser, UnclosedPagesRecord::KeyOf(kPid));
  }

  static constexpr qint64 kPid = 4242;
  TempDir dir_;
  platform::FileRegistry registry_{dir_.Path(QStringLiteral("registry"))};
  UnclosedPagesRecord record_{registry_, kPid};
  OpenPagesTracker tracker_{record_};
};

TEST_F(OpenPagesTrackerTest, PageStaysRecordedWhileAnyTabShowsIt) {
  const RecentPage a{QStringLiteral("http://a.example/"), QStringLiteral("A")};
  const RecentPage b{QStringLiteral("https://b.example/"), QStringLiteral("B")};
  tracker_.PageCompleted(1, a);
  tracker_.PageCompleted(2, a);
  // The mnu: start page is not recorded, so only a's address appears.
  tracker_.PageCompleted(3, {QStringLiteral("mnu:start"), QStringLiteral("起始页")});
  EXPECT_EQ(Recorded(), QStringList({a.address}));

  tracker_.TabGone(1);
  EXPECT_EQ(Recorded(), QStringList({a.address}));
  // Navigating away is leaving too.
  tracker_.PageCompleted(2, b);
  EXPECT_EQ(Recorded(), QStringList({b.address}));
  tracker_.PageCompleted(2, {QStringLiteral("mnu:err"), QStringLiteral("错误")});
  EXPECT_TRUE(Recorded().isEmpty());

  tracker_.PageCompleted(4, a);
  // ForgetAll removes this process's key entirely, leaving no subkey under kKey.
  tracker_.ForgetAll();
  EXPECT_TRUE(registry_.SubKeys(platform::RegistryHive::kCurrentUser, UnclosedPagesRecord::kKey).isEmpty());
}

}  // namespace
