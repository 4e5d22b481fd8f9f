/*
 * Keeps the scan's result for later reads through UnclosedPages; pages left open at exit come from
 * a store opened on the files folder at each call.
 */
#include "app/SessionRecovery.h"

#include "app/AppFolders.h"
#include "history/RecentStore.h"
#include "history/UnclosedPagesRecord.h"

int SessionRecovery::ScanUnclosedPages() {
  unclosed_ = ::ScanUnclosedPages();
  return static_cast<int>(unclosed_.size());
}

QStringList SessionRecovery::PagesLeftOpenAtExit() {
  return RecentStore(AppFolders::FilesFolder()).TakeOpenPagesAtExit();
}
