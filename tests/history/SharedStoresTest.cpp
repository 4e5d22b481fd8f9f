#include <QMap>
#include <algorithm>
#include <QStringList>

#include <gtest/gtest.h>

#include "PeerProcesses.h"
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
  QList<QStringList> argument_lists;
  for (const QString& walk : walks) argument_lists.append({dir.Path(), walk, QString::number(kPages)});
  const QString failure = RunPeersTogether(VELLO_HISTORY_PEER, argument_lists, 60000);
  ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();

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
