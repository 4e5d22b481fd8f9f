/*
 * Decides new-window requests: user-initiated ones always open, the filter refuses others unless
 * white-listed, and counters cap the rest.
 */
#include "browsing/PopupFilter.h"

#include "app/AppConfig.h"

namespace {

bool IsWhiteListed(const QString& address, const QStringList& white_list) {
  for (const QString& entry : white_list) {
    // An empty line would white-list every page.
    if (!entry.isEmpty() && address.contains(entry)) return true;
  }
  return false;
}

}  // namespace

PopupFilter::Verdict PopupFilter::Decide(bool user_initiated, const QString& page_address, const AppConfig& config) {
  if (user_initiated) return Verdict::kOpen;
  const bool filter_on = config.enable_block != 0 && config.block_pop_ad != 0;
  if (filter_on && !IsWhiteListed(page_address, config.block_white_list)) return Verdict::kBlocked;
  // Only windows that pass every check are counted; blocked or over-limit requests leave the
  // counters unchanged.
  if (opened_unasked_ || unrequested_opened_ >= kMaxUnrequestedPerLoad || unrequested_open_ >= kMaxUnrequestedOpen)
    return Verdict::kOverLimit;
  ++unrequested_opened_;
  ++unrequested_open_;
  return Verdict::kOpen;
}
