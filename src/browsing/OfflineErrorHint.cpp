/*
 * Watches every tab's completed top-level pages and, while working offline is on, calls the error
 * page's offline-note function in that tab, so a failed load says why it failed.
 */
#include "browsing/OfflineErrorHint.h"

#include "browsing/BrowserView.h"
#include "browsing/InternalPages.h"
#include "browsing/OfflineMode.h"
#include "browsing/TabHost.h"

OfflineErrorHint::OfflineErrorHint(TabHost& tabs, const OfflineMode& offline, QObject* parent)
    : QObject(parent), tabs_(tabs), offline_(offline) {
  connect(&tabs_, &TabHost::PageCompleted, this,
          [this](int tab_id, const QString& address, const QString&) { OnPageCompleted(tab_id, address); });
}

void OfflineErrorHint::OnPageCompleted(int tab_id, const QString& address) {
  // Both conditions must hold: other pages, and error pages shown while online, are left as they
  // are, and the page function gets no arguments.
  if (!offline_.IsOn() || internal_pages::NameOf(address) != internal_pages::NameOf(internal_pages::kError)) return;
  if (BrowserView* view = tabs_.ViewOf(tab_id)) view->CallPageFunction(kPageFunction, {});
}
