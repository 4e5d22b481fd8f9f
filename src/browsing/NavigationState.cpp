/*
 * Tracks a tab's addresses and its back/forward list from navigation events, so the address bar
 * keeps the address that was asked for while an error page is shown. Navigate records the last
 * real address, and NavigationStarted and NavigationCompleted update the shown and current
 * addresses. A completed load appends to history_ unless it came from GoToHistoryEntry, whose
 * by_history_ mark lasts for the next completion only.
 */
#include "browsing/NavigationState.h"

#include <QStringList>

#include "browsing/InternalPages.h"

namespace {

bool LeavesPageAlone(const QString& address) {
  // Any address containing these, a "mailto:" link for example, is treated as leaving the page as
  // it is.
  return address.contains(u"mailto:") || address.contains(u"javascript:");
}

}  // namespace

QString NavigationState::AddressBarText() const {
  if (!internal_pages::IsErrorPage(page_)) return shown_;
  const QString failed = internal_pages::FailedAddressOf(page_);
  return failed.isEmpty() ? last_real_ : failed;
}

void NavigationState::Navigate(const QString& address) {
  if (!address.isEmpty() && !internal_pages::IsErrorPage(address)) last_real_ = address;
}

bool NavigationState::NavigationStarted(const QString& address) {
  if (LeavesPageAlone(address)) return false;
  // An error page counts as started but leaves current_ and shown_ as they were.
  if (internal_pages::IsErrorPage(address)) return true;
  current_ = address;
  if (!address.isEmpty()) shown_ = address;
  return true;
}

void NavigationState::NavigationCompleted(const QString& address, const QString& title) {
  // The history mark is used up by this completion, whatever kind of page it is.
  const bool by_history = by_history_;
  by_history_ = false;
  page_ = address;
  if (!internal_pages::IsErrorPage(address)) {
    current_ = address;
    // Some loads announce no start (a new tab's blank page).
    if (!address.isEmpty()) shown_ = address;
  }
  // The blank and start pages neither enter the history nor cut it short.
  if (address == internal_pages::kAboutBlank || address == internal_pages::kStart) return;
  // A new load after going back drops the forward entries. Loading D at index 1 of [A,B,C] gives
  // [A,B,D]. Error pages also cut the list but are not added.
  if (!by_history) history_.erase(history_.begin() + (history_index_ + 1), history_.end());
  if (internal_pages::IsErrorPage(address)) return;
  // An address already in the list is not added again, and history_index_ stays where it was.
  for (const HistoryEntry& entry : std::as_const(history_)) {
    if (entry.address == address) return;
  }
  history_.append({title, address});
  history_index_ = static_cast<int>(history_.size()) - 1;
}

QList<NavigationState::HistoryEntry> NavigationState::BackEntries() const {
  QList<HistoryEntry> entries;
  // Back entries are listed nearest first.
  for (int i = history_index_ - 1; i >= 0; --i) entries.append(history_.at(i));
  return entries;
}

QList<NavigationState::HistoryEntry> NavigationState::ForwardEntries() const {
  QList<HistoryEntry> entries;
  for (int i = history_index_ + 1; i < history_.size(); ++i) entries.append(history_.at(i));
  return entries;
}

std::optional<NavigationState::HistoryEntry> NavigationState::GoToHistoryEntry(int index) {
  // An index out of range changes nothing.
  if (index < 0 || index >= history_.size()) return std::nullopt;
  history_index_ = index;
  by_history_ = true;
  return history_.at(index);
}

std::optional<QString> NavigationState::ErrorPageForTitle(const QString& title) {
  // Titles must match exactly.
  if (title == u"HTTP 404 未找到" || title == u"无法找到该页") return internal_pages::kNotFound;
  if (title == u"中国电信DNS纠错页" || title == u"无法显示该网页") return internal_pages::kError;
  return std::nullopt;
}

std::optional<QString> NavigationState::PageForFailedLoad(const QString& failed_address) {
  if (LeavesPageAlone(failed_address)) return std::nullopt;
  // An error page that itself fails would only fail again.
  if (internal_pages::IsErrorPage(failed_address)) return std::nullopt;
  return internal_pages::ErrorPageFor(internal_pages::kError, failed_address);
}

bool NavigationState::AddressBarTakesFocus(const QString& shown_address) {
  return shown_address == internal_pages::kAboutBlank || shown_address == internal_pages::kStart;
}

QString NavigationState::WithScheme(const QString& address) {
  if (address.contains(u"//") || address.contains(u':')) return address;
  return QStringLiteral("http://") + address;
}

QStringList FirstNavigationSteps(const QString& requested_address) {
  if (requested_address == internal_pages::kStart || requested_address == internal_pages::kRecovery)
    return {internal_pages::kAboutBlank, requested_address};
  if (requested_address.isEmpty()) return {};
  return {requested_address};
}
