/*
 * Turns the start options into an ordered list of pages with their tab positions. When ShowNoClose
 * is on and pages were left open, those pages win. Otherwise the home type picks the start page
 * (1), the home list (2), the start address or the start page when it is empty (3), or a blank
 * page. The recovery page is added on top when asked for.
 */
#include "app/HomePagePlan.h"

namespace {

void AppendInOrder(std::vector<PageToOpen>& pages, const QString& address) {
  // Positions count up from 0 in push order.
  pages.push_back({address, static_cast<int>(pages.size())});
}

void PlanHomePageList(const QStringList& home_pages, std::vector<PageToOpen>& pages) {
  // A lone "about:blank" is a wish for a blank page; among others it is a leftover.
  for (const QString& address : home_pages) {
    // Example: {about:blank, a} gives [a at 0], while {about:blank} alone gives [about:blank at
    // 0]. An empty list falls through to a blank page below.
    if (address != kBlankPage || home_pages.size() < 2) AppendInOrder(pages, address);
  }
  if (pages.empty()) AppendInOrder(pages, kBlankPage);
}

}  // namespace

std::vector<PageToOpen> PlanHomePages(const HomePageInputs& inputs) {
  std::vector<PageToOpen> pages;
  if (inputs.show_no_close && !inputs.pages_left_open.isEmpty()) {
    for (const QString& address : inputs.pages_left_open) AppendInOrder(pages, address);
  } else {
    switch (inputs.home_type) {
      case 1:
        AppendInOrder(pages, kStartPage);
        break;
      case 2:
        PlanHomePageList(inputs.home_pages, pages);
        break;
      case 3:
        AppendInOrder(pages, inputs.start_page_address.isEmpty() ? kStartPage : inputs.start_page_address);
        break;
      default:
        AppendInOrder(pages, kBlankPage);
        break;
    }
  }
  // The recovery page always takes position 1, however many pages came before it.
  if (inputs.show_recovery_page) pages.push_back({kRecoveryPage, 1});
  return pages;
}
