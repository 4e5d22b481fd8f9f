#include "history/OpenPagesTracker.h"

void OpenPagesTracker::PageCompleted(int tab_id, const RecentPage& page) {
  if (shown_.value(tab_id) != page.address) {
    Leave(tab_id);
    if (!page.address.startsWith(u"http", Qt::CaseInsensitive)) return;
    shown_.insert(tab_id, page.address);
    ++tabs_showing_[page.address];
  }
  // Again when the title changed on a reload.
  record_.Add(page);
}

void OpenPagesTracker::TabGone(int tab_id) { Leave(tab_id); }

void OpenPagesTracker::Leave(int tab_id) {
  const QString address = shown_.take(tab_id);
  if (address.isEmpty()) return;
  // Another tab may still show the page: its record stays until that tab leaves too.
  if (--tabs_showing_[address] > 0) return;
  tabs_showing_.remove(address);
  record_.Remove(address);
}

void OpenPagesTracker::ForgetAll() {
  shown_.clear();
  tabs_showing_.clear();
  record_.RemoveAll();
}
