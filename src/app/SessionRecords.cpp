/*
 * Turns tab events into stored records. Completed pages go to the open-pages tracker, history and
 * the recent store; closed tabs join the in-memory closed list. Every change to that list in this
 * run is also queued in closed_changes_. FrameClosing replays the queue onto the list as stored at
 * that moment instead of overwriting it. With browser_trace non-zero nothing is recorded, though
 * the tracker still drops the tab. Once FrameClosing sets closing_, further closings are ignored,
 * so tabs torn down with the frame stay off the closed list.
 */
#include "app/SessionRecords.h"

#include "app/AppConfig.h"
#include "browsing/InternalPages.h"
#include "history/HistoryService.h"
#include "history/OpenPagesTracker.h"
#include "history/RecentStore.h"

SessionRecords::SessionRecords(const AppConfig& config, RecentStore& recent, HistoryService& history,
                               OpenPagesTracker& open_pages, QObject* parent)
    : QObject(parent),
      config_(config),
      recent_(recent),
      history_(history),
      open_pages_(open_pages),
      closed_(recent.ReadClosedPages()) {}

// A page needs both an address and a title. The internal scheme followed by a colon is matched
// case-insensitively, so any casing of it is rejected.
bool SessionRecords::IsRecordable(const RecentPage& page) {
  // The program's own pages and blank pages are not visits.
  return !page.address.isEmpty() && !page.title.isEmpty() && page.address != internal_pages::kAboutBlank &&
         !page.address.startsWith(internal_pages::kScheme + u':', Qt::CaseInsensitive);
}

void SessionRecords::PageCompleted(int tab_id, const RecentPage& page) {
  if (config_.browser_trace != 0) {
    // The tab left whatever it showed before; the private page is not recorded.
    open_pages_.TabGone(tab_id);
    return;
  }
  open_pages_.PageCompleted(tab_id, page);
  if (!IsRecordable(page)) return;
  history_.Record(page.title, page.address);
  recent_.AddVisitedPage(page);
}

void SessionRecords::TabGone(int tab_id, const RecentPage& page) {
  open_pages_.TabGone(tab_id);
  // Only pages that closed_.Add accepts are queued for the stored list.
  if (closing_ || config_.browser_trace != 0 || !closed_.Add(page)) return;
  closed_changes_.append({page, true});
}

std::optional<RecentPage> SessionRecords::TakeClosed(qsizetype newest_first_index) {
  std::optional<RecentPage> page = closed_.TakeAt(newest_first_index);
  if (!page) return page;
  // The removal is queued, so the stored list loses the entry at exit too.
  closed_changes_.append({*page, false});
  return page;
}

void SessionRecords::ClearClosed() {
  // Each current entry is queued as a removal before the clear, so only this process's view is
  // emptied and entries stored by other processes stay.
  for (const RecentPage& page : closed_.NewestFirst()) closed_changes_.append({page, false});
  closed_.Clear();
}

void SessionRecords::FrameClosing(const QStringList& open_addresses, const QString& start_page) {
  closing_ = true;
  if (!closed_changes_.isEmpty()) {
    // The read-modify-write is skipped when nothing changed. Changes replay in order, so a page
    // closed and then reopened ends up removed.
    recent_.UpdateClosedPages([this](ClosedPages& stored) {
      for (const ClosedChange& change : closed_changes_) {
        if (change.closed) {
          stored.Add(change.page);
        } else {
          stored.Remove(change.page.address);
        }
      }
    });
  }
  // Open pages are kept for the next start only with show_no_close on and private mode off.
  if (config_.show_no_close != 0 && config_.browser_trace == 0)
    recent_.WriteOpenPagesAtExit(PagesToKeepAtExit(open_addresses, config_.home_pages, start_page));
  // Runs after the lists are written.
  open_pages_.ForgetAll();
}

QStringList SessionRecords::PagesToKeepAtExit(const QStringList& open_addresses, const QStringList& home_pages,
                                              const QString& start_page) {
  const QString home = home_pages.isEmpty() ? start_page : home_pages.first();
  QStringList kept;
  for (const QString& address : open_addresses) {
    if (!address.startsWith(u"http", Qt::CaseInsensitive)) continue;
    if (!home.isEmpty() && address.contains(home)) continue;
    kept.append(address);
  }
  return kept;
}
