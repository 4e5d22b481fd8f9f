/*
 * Implements the tab list as a vector in strip order, each tab with a fixed id, plus the active
 * tab's id and the strip's scroll window. Mutators save the previous active id and first visible
 * item, change the state, then call Announce, which emits ActiveChanged and FirstVisibleChanged
 * only for what really moved. The active tab is held by id, so inserts, closes and moves keep it
 * on the same tab; its position is found by a linear search. Closing the active tab picks a
 * successor through SuccessorOfActive, which can also shift the scroll window.
 */
#include "browsing/TabModel.h"

#include <algorithm>

#include "browsing/InternalPages.h"
#include "browsing/NavigationState.h"

TabModel::TabModel(QObject* parent) : QObject(parent) {}

// Ids start at 1 and only grow, so 0 never names a live tab.
int TabModel::IdAt(int position) const { return IsValid(position) ? tabs_[position].id : 0; }

int TabModel::PositionOf(int tab_id) const {
  const auto found = std::find_if(tabs_.begin(), tabs_.end(),
                                  [tab_id](const Tab& tab) { return tab.id == tab_id; });
  return found == tabs_.end() ? -1 : static_cast<int>(found - tabs_.begin());
}

QString TabModel::AddressAt(int position) const {
  return IsValid(position) ? tabs_[position].address : QString();
}

QString TabModel::TitleAt(int position) const {
  return IsValid(position) ? tabs_[position].title : QString();
}

QString TabModel::LabelAt(int position) const {
  const QString title = TitleAt(position);
  return title.isEmpty() ? AddressAt(position) : title;
}

TabModel::Loading TabModel::LoadingAt(int position) const {
  return IsValid(position) ? tabs_[position].loading : Loading::kNone;
}

bool TabModel::AnyLoading() const {
  return std::any_of(tabs_.begin(), tabs_.end(),
                     [](const Tab& tab) { return tab.loading != Loading::kNone; });
}

int TabModel::FindByAddress(const QString& address) const {
  const auto found = std::find_if(tabs_.begin(), tabs_.end(),
                                  [&address](const Tab& tab) { return tab.address == address; });
  return found == tabs_.end() ? -1 : static_cast<int>(found - tabs_.begin());
}

TabModel::OpenResult TabModel::OpenTab(int position, const QString& address, bool activate) {
  using Action = OpenResult::Action;
  // The tab left of the target is usually the opener: a blank one takes the
  // page itself, and a start page sends typed addresses to the active tab.
  // With a tab there is always an active tab, so the active tab exists here.
  const int left = position - 1;
  // A blank neighbour is reused even when it is not active; no tab is inserted and the active tab
  // stays as it was.
  if (IsValid(left) && tabs_[left].address == internal_pages::kAboutBlank) {
    SetAddress(left, address);
    return {Action::kNavigateBlank, left, address};
  }
  // Example: left tab on the start page, address "example.com"; the active tab gets the address
  // with a scheme added by NavigationState::WithScheme, and no tab is made.
  if (IsValid(left) && tabs_[left].address == internal_pages::kStart && !address.isEmpty() &&
      address != internal_pages::kStart) {
    const int active = ActivePosition();
    const QString fixed = NavigationState::WithScheme(address);
    SetAddress(active, fixed);
    return {Action::kNavigateActive, active, fixed};
  }
  return {Action::kCreated, Insert(position, address, activate), address};
}

int TabModel::Insert(int position, const QString& address, bool activate) {
  // Example: -3 or 0 give 0, and 7 with 5 tabs gives 5, an append.
  const int at = position < 1 ? 0 : std::min(position, Count());
  // The title starts as the address so the strip has a label before the page supplies one.
  const Tab tab{next_id_++, address, address, Loading::kNone};
  tabs_.insert(tabs_.begin() + at, tab);
  // The new tab takes the mark unless it opens in the background; then its
  // left neighbour (the opener) holds it. At the head there is no opener.
  const int previous_id = active_id_;
  const int first_before = first_visible_;
  // Example: a background open at position 3 inserts at 3 and keeps the tab now at 2 active; at
  // the head, or with activate on, the new tab is active.
  active_id_ = !activate && position >= 1 && at >= 1 ? tabs_[at - 1].id : tab.id;
  KeepActiveVisible();
  emit TabInserted(at);
  Announce(previous_id, first_before);
  return at;
}

void TabModel::Activate(int position) {
  if (!IsValid(position)) return;
  const int previous_id = active_id_;
  const int first_before = first_visible_;
  active_id_ = tabs_[position].id;
  KeepActiveVisible();
  Announce(previous_id, first_before);
}

void TabModel::ActivatePrevious() {
  if (Count() < 2) return;
  const int active = ActivePosition();
  // From position 0 with 4 tabs this wraps to 3.
  Activate(active <= 0 ? Count() - 1 : active - 1);
}

void TabModel::ActivateNext() {
  if (Count() < 2) return;
  Activate((ActivePosition() + 1) % Count());
}

int TabModel::SuccessorOfActive(int position) {
  // A tab right of the first visible one hands the mark to its left neighbour and the window steps
  // back one if it can; otherwise the right neighbour takes it, else the left one with a step
  // back; 0 means no tab remains.
  if (position > first_visible_) {
    if (first_visible_ > 0) --first_visible_;
    return tabs_[position - 1].id;
  }
  if (position + 1 < Count()) return tabs_[position + 1].id;
  if (position > 0) {
    first_visible_ = std::max(0, first_visible_ - 1);
    return tabs_[position - 1].id;
  }
  return 0;
}

void TabModel::Close(int position, bool silent) {
  if (!IsValid(position)) return;
  const int previous_id = active_id_;
  const int first_before = first_visible_;
  const int tab_id = tabs_[position].id;
  // The successor is picked while the closing tab is still in the vector, because
  // SuccessorOfActive indexes its neighbours around position.
  if (tab_id == active_id_) active_id_ = SuccessorOfActive(position);
  tabs_.erase(tabs_.begin() + position);
  // Removing a tab can lower the largest valid first item: 10 tabs with 4 visible allow 6, 9 tabs
  // only 5.
  first_visible_ = std::min(first_visible_, MaxFirstVisible());
  // Only a moved mark scrolls to the active tab; closing a background tab leaves the scroll as it
  // was, apart from the clamp above.
  if (active_id_ != previous_id) KeepActiveVisible();
  emit TabClosed(position, tab_id, silent);
  Announce(previous_id, first_before);
}

void TabModel::CloseOthers() {
  const int keep = active_id_;
  // Walks from the end so each erase does not shift the positions still to visit.
  for (int position = Count() - 1; position >= 0; --position) {
    if (tabs_[position].id != keep) Close(position);
  }
}

void TabModel::CloseAll() {
  closing_all_ = true;
  for (int position = Count() - 1; position >= 0; --position) Close(position);
  closing_all_ = false;
}

void TabModel::Move(int from, int to) {
  if (!IsValid(from) || to < 0) return;
  // Positions refer to the vector after the erase: moving 0 to 2 in tabs A B C gives B C A.
  // Neither the active tab nor the scroll changes.
  to = std::min(to, Count() - 1);
  if (from == to) return;
  const Tab tab = tabs_[from];
  tabs_.erase(tabs_.begin() + from);
  tabs_.insert(tabs_.begin() + to, tab);
  emit TabMoved(from, to);
}

void TabModel::SetAddress(int position, const QString& address) {
  // An unchanged value returns early, so TabChanged fires only on a real change.
  if (!IsValid(position) || tabs_[position].address == address) return;
  tabs_[position].address = address;
  emit TabChanged(position, Change::kAddress);
}

void TabModel::SetTitle(int position, const QString& title) {
  if (!IsValid(position) || tabs_[position].title == title) return;
  tabs_[position].title = title;
  emit TabChanged(position, Change::kTitle);
}

void TabModel::SetLoading(int position, Loading loading) {
  if (!IsValid(position) || tabs_[position].loading == loading) return;
  tabs_[position].loading = loading;
  emit TabChanged(position, Change::kLoading);
}

void TabModel::SetVisibleCount(int count) {
  count = std::max(0, count);
  const int first_before = first_visible_;
  // A new width brings the active tab back into view; a relayout at the same
  // width leaves alone a strip the user scrolled.
  const bool resized = count != visible_count_;
  visible_count_ = count;
  first_visible_ = std::min(first_visible_, MaxFirstVisible());
  if (resized) KeepActiveVisible();
  Announce(active_id_, first_before);
}

void TabModel::ScrollBy(int items) {
  const int first_before = first_visible_;
  // Example: 10 tabs, 4 visible, first 5; ScrollBy(3) gives 8, clamped to 6.
  first_visible_ = std::clamp(first_visible_ + items, 0, MaxFirstVisible());
  Announce(active_id_, first_before);
}

int TabModel::MaxFirstVisible() const {
  return AllFit() ? 0 : Count() - visible_count_;
}

void TabModel::Announce(int previous_active_id, int first_before) {
  if (active_id_ != previous_active_id) {
    // The previous position is looked up after the change, so it is -1 when that tab was just
    // closed.
    emit ActiveChanged(ActivePosition(), PositionOf(previous_active_id));
  }
  if (first_visible_ != first_before) emit FirstVisibleChanged(first_visible_);
}

void TabModel::KeepActiveVisible() {
  const int active = ActivePosition();
  // With no layout yet (count 0) or no active tab there is nothing to scroll.
  if (active < 0 || visible_count_ <= 0) return;
  if (active < first_visible_) first_visible_ = active;
  // Example: active 9, 4 visible, first 2; first becomes 6 so items 6 to 9 show.
  if (active >= first_visible_ + visible_count_) first_visible_ = active - visible_count_ + 1;
}
