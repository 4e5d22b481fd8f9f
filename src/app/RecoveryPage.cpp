/*
 * Fills the recovery internal page and answers clicks on it. The offered pages are computed once,
 * in the constructor, and kept in offered_. When a tab completes the recovery address,
 * OnPageCompleted sets the auto-close box from the config and writes the list. A click on the box
 * flips and saves auto_close. A click on the open button reads the checked boxes asynchronously,
 * maps them back to indexes into offered_, and hands them to OpenSelected. OpenSelected places the
 * addresses right of the recovery tab, one every kOpenIntervalMs, through OpenEach's timer chain.
 */
#include "app/RecoveryPage.h"

#include <QTimer>

#include "app/AppConfig.h"
#include "app/ConfigStore.h"
#include "browsing/BrowserView.h"
#include "browsing/FirstLoadReport.h"
#include "browsing/InternalPages.h"
#include "browsing/RecoveryPageList.h"
#include "browsing/TabHost.h"

namespace {

// Clicks are matched by this page name, while loads are matched by the full internal address in
// OnPageCompleted.
const QString kPageName = QStringLiteral("last");

}  // namespace

RecoveryPage::RecoveryPage(TabHost& tabs, AppConfig& config, const QList<RecentPage>& unclosed_pages,
                           QObject* parent)
    : QObject(parent), tabs_(tabs), config_(config), offered_(RecoveryPageList::Offered(unclosed_pages)) {
  // The title argument of PageCompleted is dropped here.
  connect(&tabs_, &TabHost::PageCompleted, this,
          [this](int tab_id, const QString& address, const QString&) { OnPageCompleted(tab_id, address); });
  connect(&tabs_, &TabHost::InternalPageClicked, this, &RecoveryPage::OnClicked);
}

void RecoveryPage::OnPageCompleted(int tab_id, const QString& address) {
  if (address != internal_pages::kRecovery) return;
  BrowserView* view = tabs_.ViewOf(tab_id);
  if (!view) return;
  // Any non-zero auto_close checks the box.
  view->SetElementChecked(RecoveryPageList::kAutoCloseId, config_.auto_close != 0);
  view->SetElementHtml(RecoveryPageList::kListId, RecoveryPageList::Html(offered_));
  for (const RecentPage& page : offered_) ReportLineWhenAsked(QStringLiteral("offered ") + page.address);
}

void RecoveryPage::OnClicked(int tab_id, const QString& page_name, const QString& element_id) {
  if (page_name != kPageName) return;
  if (element_id == RecoveryPageList::kAutoCloseId) {
    // The flip yields only 0 or 1, so an earlier value of 2 becomes 0. It is written at once under
    // Main/autoClose and so holds at the next start.
    config_.auto_close = config_.auto_close ? 0 : 1;
    WriteConfigInt(config_, QStringLiteral("Main"), QStringLiteral("autoClose"), config_.auto_close);
    return;
  }
  if (element_id != RecoveryPageList::kOpenSelectedId) return;
  BrowserView* view = tabs_.ViewOf(tab_id);
  if (!view) return;
  // The box ids arrive later through the callback. Only tab_id is captured, so the tab's position
  // is looked up when the result arrives.
  view->ReadCheckedBoxes(RecoveryPageList::kBoxPrefix, [this, tab_id](const QStringList& box_ids) {
    QList<int> chosen;
    for (const QString& box_id : box_ids) {
      // Box ids that IndexOfBox rejects are dropped.
      if (const std::optional<int> index = RecoveryPageList::IndexOfBox(box_id)) chosen.append(*index);
    }
    OpenSelected(tab_id, chosen);
  });
}

void RecoveryPage::OpenSelected(int tab_id, const QList<int>& chosen) {
  const int position = tabs_.Model().PositionOf(tab_id);
  // The recovery tab may be gone by the time the callback runs; then nothing opens.
  if (position < 0) return;
  // The addresses are the program's own list: the page only says which.
  QList<QString> addresses;
  for (const int index : chosen) {
    // Indexes come from the page, so out-of-range ones are skipped and duplicates open twice. For
    // example, chosen {0, 5} with three offered pages opens only offered_[0].
    if (index >= 0 && index < offered_.size()) addresses.append(offered_[index].address);
  }
  if (config_.auto_close == 0) {
    // The page stays; the chosen pages open after it.
    OpenEach(addresses, position + 1);
    return;
  }
  // The first page opens before the recovery tab goes: a frame left without
  // tabs for a moment would open a start page of its own.
  if (!addresses.isEmpty()) tabs_.OpenTab(position + 1, addresses.takeFirst(), true);
  // Close runs only after the first page is open. The list left after takeFirst is captured by
  // value for the timer.
  tabs_.Model().Close(position);
  QTimer::singleShot(kOpenIntervalMs, this, [this, addresses, position] { OpenEach(addresses, position + 1); });
}

// Opens one address, then arms a single-shot timer for the rest at the next position, so they keep
// their order: three addresses from position 4 open at 4, 5 and 6, 100 ms apart. The list is taken
// by value, so each timer lambda owns its own remainder. The timer is bound to this, so openings
// still pending are dropped if this object is destroyed.
void RecoveryPage::OpenEach(QList<QString> addresses, int position) {
  if (addresses.isEmpty()) return;
  tabs_.OpenTab(position, addresses.takeFirst(), true);
  // No timer is armed once the last address has opened.
  if (addresses.isEmpty()) return;
  QTimer::singleShot(kOpenIntervalMs, this,
                     [this, addresses, position] { OpenEach(addresses, position + 1); });
}
