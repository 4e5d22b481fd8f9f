#pragma once

#include <QList>
#include <QString>

#include "history/RecentPage.h"
#include "platform/ProcessInfo.h"
#include "platform/Registry.h"

// The pages a process shows, kept in the registry under
// "Software\\Vellobr\\uncomplete\\<pid>" (value name the address, data the
// title) so that the next start can offer them again after a crash.
class UnclosedPagesRecord {
 public:
  static inline const QString kKey = QStringLiteral("Software\\Vellobr\\uncomplete");

  explicit UnclosedPagesRecord(platform::Registry& registry = platform::Registry::Current(),
                               qint64 pid = platform::ProcessInfo::CurrentProcessId());

  static QString KeyOf(qint64 pid);

  // A completed page; only "http" pages are recorded.
  void Add(const RecentPage& page);
  // The tab left the page.
  void Remove(const QString& address);
  // Normal exit.
  void RemoveAll();

 private:
  platform::Registry& registry_;
  QString key_;
};

// Takes the records of processes that ended (or whose id now runs another
// program): their pages in record order, each record deleted. Records of
// running browser processes, this one included, are left alone.
QList<RecentPage> ScanUnclosedPages(platform::Registry& registry = platform::Registry::Current());
