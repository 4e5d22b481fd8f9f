/*
 * Computes the strip's geometry once in the constructor from the bar size, the tab count and a
 * requested first item; every rectangle query then derives from the stored item width, shown count
 * and first item. Items run right from a left pad, the new-tab button follows the last shown item,
 * and the list button is pinned to the right edge, with the two scroll buttons just left of it
 * when items overflow.
 */
#include "browsing/TabStripLayout.h"

#include <algorithm>

namespace {

constexpr int kItemTop = 6;
constexpr int kLeftPad = 8;
constexpr int kRightPad = 6;
constexpr int kMinItemWidth = 136;
constexpr int kMaxItemWidth = 232;
constexpr int kSmallestItemWidth = 48;
constexpr int kButtonSize = 28;
constexpr int kButtonGap = 4;
constexpr int kItemPadding = 12;
constexpr int kIconSize = 16;
constexpr int kCloseSize = 20;
constexpr int kCloseRightPad = 8;
constexpr int kTextGap = 8;
constexpr int kDropAreaAbove = 50;
constexpr int kDropAreaBelow = 100;

}  // namespace

TabStripLayout::TabStripLayout(QSize size, int count, int first_visible)
    : size_(size), count_(std::max(0, count)) {
  // Left edge of the list button, which stays against the right edge of the bar.
  const int list_left = size_.width() - kRightPad - kButtonSize;
  // The new-tab button follows the items, so it is kept out of their room.
  const int room = list_left - kButtonGap - kLeftPad - kButtonGap - kButtonSize - kButtonGap;
  // Overflow is judged at the minimum width: a room of 600 fits 4 items of 136, so a fifth tab
  // overflows.
  overflows_ = count_ * kMinItemWidth > room;
  // On overflow the two scroll buttons and a gap are taken out of the items' room.
  const int item_room = overflows_ ? room - 2 * kButtonSize - kButtonGap : room;
  // At least one slot even on a bar too narrow for one, so the division below never divides by
  // zero.
  capacity_ = std::max(1, item_room / kMinItemWidth);
  // The first item is clamped so the last page is full: 10 tabs with capacity 4 allow at most 6.
  first_ = std::clamp(first_visible, 0, std::max(0, count_ - capacity_));
  shown_ = std::min(count_, capacity_);
  const int divisor = overflows_ ? capacity_ : std::max(1, count_);
  // Without overflow all tabs share the room, capped at the maximum: room 600 gives 200 each for 3
  // tabs and 232 for 2; the floor is 48.
  item_width_ = std::clamp(item_room / divisor, kSmallestItemWidth, kMaxItemWidth);
  tab_area_right_ = kLeftPad + item_room;
}

bool TabStripLayout::IsShown(int position) const {
  return position >= first_ && position < first_ + shown_;
}

QRect TabStripLayout::ItemRect(int position) const {
  if (!IsShown(position)) return {};
  return {kLeftPad + (position - first_) * item_width_, kItemTop, item_width_,
          size_.height() - kItemTop};
}

QRect TabStripLayout::IconRect(int position) const {
  const QRect item = ItemRect(position);
  if (item.isEmpty()) return {};
  return {item.left() + kItemPadding, item.center().y() - kIconSize / 2 + 1, kIconSize,
          kIconSize};
}

QRect TabStripLayout::CloseRect(int position) const {
  const QRect item = ItemRect(position);
  if (item.isEmpty()) return {};
  return {item.right() - kCloseRightPad - kCloseSize + 1, item.center().y() - kCloseSize / 2 + 1,
          kCloseSize, kCloseSize};
}

QRect TabStripLayout::TitleRect(int position) const {
  const QRect icon = IconRect(position);
  if (icon.isEmpty()) return {};
  const QRect close = CloseRect(position);
  const int left = icon.right() + 1 + kTextGap;
  return {left, ItemRect(position).top(), std::max(0, close.left() - 4 - left),
          ItemRect(position).height()};
}

QRect TabStripLayout::ButtonRect(Button button) const {
  // Buttons are centred vertically in the part of the bar below the item top.
  const int top = kItemTop + (size_.height() - kItemTop - kButtonSize) / 2;
  const int list_left = size_.width() - kRightPad - kButtonSize;
  switch (button) {
    case Button::kList:
      return {list_left, top, kButtonSize, kButtonSize};
    case Button::kNewTab:
      // Sits right after the last shown item, so it moves as tabs are added or widened.
      return {kLeftPad + shown_ * item_width_ + kButtonGap, top, kButtonSize, kButtonSize};
    case Button::kScrollLeft:
    case Button::kScrollRight: {
      if (!overflows_) return {};
      const int right_left = list_left - kButtonGap - kButtonSize;
      // The right arrow sits next to the list button, the left arrow directly beside it with no
      // gap between them.
      const int left = button == Button::kScrollRight ? right_left : right_left - kButtonSize;
      return {left, top, kButtonSize, kButtonSize};
    }
    case Button::kNone:
      break;
  }
  return {};
}

QRect TabStripLayout::TabArea() const {
  return {kLeftPad, kItemTop, tab_area_right_ - kLeftPad, size_.height() - kItemTop};
}

int TabStripLayout::ItemAt(QPoint point) const {
  for (int position = first_; position < first_ + shown_; ++position) {
    if (ItemRect(position).contains(point)) return position;
  }
  return -1;
}

TabStripLayout::Button TabStripLayout::ButtonAt(QPoint point) const {
  for (Button button :
       {Button::kScrollLeft, Button::kScrollRight, Button::kNewTab, Button::kList}) {
    if (ButtonRect(button).contains(point)) return button;
  }
  return Button::kNone;
}

int TabStripLayout::DropSlotAt(int x) const {
  // Rounds to the nearest item boundary: with width 200, x from 8 to 107 gives the first slot and
  // 108 to 307 the next.
  const int steps = (x - kLeftPad + item_width_ / 2) / std::max(1, item_width_);
  return first_ + std::clamp(steps, 0, shown_);
}

int TabStripLayout::SlotX(int slot) const {
  // Slots outside the shown range pin to the first or last boundary.
  return kLeftPad + (std::clamp(slot - first_, 0, shown_)) * item_width_;
}

QRect TabStripLayout::DropArea() const {
  // Extends 50 pixels above and 100 below the bar; across, it matches the bar's width.
  return QRect(QPoint(0, 0), size_).adjusted(0, -kDropAreaAbove, 0, kDropAreaBelow);
}
