#pragma once

#include <QHash>
#include <QString>

#include "history/RecentPage.h"
#include "history/UnclosedPagesRecord.h"

// Keeps this process's record of open pages in step with its tabs: a page
// is recorded when it completes in a tab and forgotten when the last tab
// showing it leaves it.
class OpenPagesTracker {
 public:
  explicit OpenPagesTracker(UnclosedPagesRecord& record) : record_(record) {}

  void PageCompleted(int tab_id, const RecentPage& page);
  void TabGone(int tab_id);
  // Normal exit: the whole record goes.
  void ForgetAll();

 private:
  void Leave(int tab_id);

  UnclosedPagesRecord& record_;
  QHash<int, QString> shown_;           // address by tab id
  QHash<QString, int> tabs_showing_;    // tab count by address
};
