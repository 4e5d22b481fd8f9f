#pragma once

#include <QString>

#include "app/SessionRecords.h"
#include "history/HistoryService.h"
#include "history/OpenPagesTracker.h"
#include "history/RecentStore.h"
#include "history/UnclosedPagesRecord.h"

struct AppConfig;

// The stores a frame's tabs feed while the program runs, created together
// once the files folder is known.
class BrowsingSession {
 public:
  BrowsingSession(const AppConfig& config, const QString& files_folder)
      : recent_(files_folder),
        history_(files_folder),
        open_pages_(unclosed_record_),
        records_(config, recent_, history_, open_pages_) {}

  RecentStore& Recent() { return recent_; }
  HistoryService& History() { return history_; }
  SessionRecords& Records() { return records_; }

 private:
  RecentStore recent_;
  HistoryService history_;
  UnclosedPagesRecord unclosed_record_;
  OpenPagesTracker open_pages_;
  SessionRecords records_;
};
