#pragma once

#include <QList>
#include <QObject>
#include <QStringList>
#include <optional>

#include "history/ClosedPages.h"
#include "history/RecentPage.h"

struct AppConfig;
class HistoryService;
class OpenPagesTracker;
class RecentStore;

// What the tabs leave behind: visits for History.cache and the recent
// pages, the record of open pages for crash recovery, the closed pages for
// reopening, and at exit the lists kept for the next start.
class SessionRecords : public QObject {
  Q_OBJECT

 public:
  SessionRecords(const AppConfig& config, RecentStore& recent, HistoryService& history,
                 OpenPagesTracker& open_pages, QObject* parent = nullptr);

  // A tab's document completed.
  void PageCompleted(int tab_id, const RecentPage& page);
  // A tab was closed while showing `page`.
  void TabGone(int tab_id, const RecentPage& page);

  QList<RecentPage> ClosedNewestFirst() const { return closed_.NewestFirst(); }
  std::optional<RecentPage> TakeClosed(qsizetype newest_first_index);
  void ClearClosed();

  // The frame is closing with tabs showing `open_addresses`: closed pages
  // and open pages are written for the next start, the crash record goes.
  // This run's closings and reopenings are applied to the closed pages as
  // stored then, so those of other processes stay.
  void FrameClosing(const QStringList& open_addresses, const QString& start_page);

  // The pages worth reopening at the next start: "http" pages other than
  // the first home page (or the start page when there is none).
  static QStringList PagesToKeepAtExit(const QStringList& open_addresses, const QStringList& home_pages,
                                       const QString& start_page);

 private:
  static bool IsRecordable(const RecentPage& page);

  // A page closed, or taken off the list, in this run.
  struct ClosedChange {
    RecentPage page;
    bool closed;
  };

  const AppConfig& config_;
  RecentStore& recent_;
  HistoryService& history_;
  OpenPagesTracker& open_pages_;
  ClosedPages closed_;
  QList<ClosedChange> closed_changes_;
  bool closing_ = false;
};
