#include <QMap>
#include <algorithm>
#include <QProcess>
#include <QStringList>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "TempDir.h"
#include "history/HistoryStore.h"
#include "history/RecentStore.h"

namespace {

constexpr int kPages = 60;

// Page numbers of one walk found in a list, "http://<name>.example/<i>".
QMap<QString, QList<int>> PagesByWalk(const QStringList& addresses) {
  QMap<QString, QList<int>> pages;
  for (const QString& address : addresses) {
    const QString rest = address.mid(QStringLiteral("http://").size());
    const qsizetype dot = rest.indexOf(u'.');
    pages[rest.left(dot)].append(rest.mid(rest.lastIndexOf(u'/') + 1).toInt());
  }
  return pages;
}

// Two processes walk pages in one files folder at the same time; each visit
// is a change to History.cache and to Recent.ini.
TEST(SharedStoresTest, TwoProcessesWalkingAtOnceLoseNoChange) {
  TempDir dir;
  const QStringList walks = {QStringLiteral("first"), QStringLiteral("second")};
  std::vector<std::unique_ptr<QProcess>> peers;
  for (const QString& walk : walks) {
    auto& peer = peers.emplace_back(std::make_unique<QProcess>());
    peer->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    peer->start(VELLO_HISTORY_PEER, {dir.Path(), walk, QString::number(kPages)});
    ASSERT_TRUE(peer->waitForStarted(10000));
  }
  for (auto& peer : peers) {
    while (!peer->canReadLine()) ASSERT_TRUE(peer->waitForReadyRead(10000));
  }
  for (auto& peer : peers) peer->write("go\n");
  for (auto& peer : peers) ASSERT_TRUE(peer->waitForBytesWritten(10000));
  for (auto& peer : peers) {
    ASSERT_TRUE(peer->waitForFinished(60000));
    EXPECT_EQ(peer->exitCode(), 0);
  }

  QStringList visited;
  for (const HistoryEntry& entry : HistoryStore(dir.Path()).Entries()) visited.append(entry.address);
  const QMap<QString, QList<int>> visits = PagesByWalk(visited);
  QList<int> every;
  for (int i = 0; i < kPages; ++i) every.append(i);
  for (const QString& walk : walks) {
    QList<int> pages = visits.value(walk);
    std::sort(pages.begin(), pages.end());
    EXPECT_EQ(pages, every) << walk.toStdString();
  }

  // The list keeps the newest 30 of both walks. A lost change would leave a
  // walk's page without the pages it visited after it.
  QStringList recent;
  for (const RecentPage& page : RecentStore(dir.Path()).VisitedPages()) recent.append(page.address);
  EXPECT_EQ(recent.size(), RecentStore::kMaxVisitedPages);
  for (const QString& walk : walks) {
    QList<int> pages = PagesByWalk(recent).value(walk);
    std::sort(pages.begin(), pages.end());
    for (int k = 0; k < pages.size(); ++k) EXPECT_EQ(pages[k], kPages - pages.size() + k) << walk.toStdString();
  }
}

}  // namespace
