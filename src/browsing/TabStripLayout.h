#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where the strip's items and buttons are, for a bar size, a tab count and a
// first visible item. Items share the width up to a maximum; when even the
// minimum width does not fit them all, the scroll buttons appear and as many
// items as fit are shown from the first visible one.
//
//   [item][item][item] [+]            ... [<][>][v]
class TabStripLayout {
 public:
  enum class Button { kNone, kScrollLeft, kScrollRight, kNewTab, kList };

  static constexpr int kHeight = 38;

  TabStripLayout(QSize size, int count, int first_visible);

  // How many items fit side by side; at least 1.
  int Capacity() const { return capacity_; }
  bool IsShown(int position) const;

  // Empty rectangles for items that are not shown.
  QRect ItemRect(int position) const;
  QRect IconRect(int position) const;
  QRect TitleRect(int position) const;
  QRect CloseRect(int position) const;
  QRect ButtonRect(Button button) const;  // empty when the button is not shown
  // The left part of the strip that items occupy or may occupy.
  QRect TabArea() const;

  int ItemAt(QPoint point) const;  // -1 outside the shown items
  Button ButtonAt(QPoint point) const;

  // A drop slot is the position a dragged item is inserted before, between
  // the first visible item and one past the last shown one.
  int DropSlotAt(int x) const;
  int SlotX(int slot) const;
  // Releasing a dragged item inside this area reorders, outside it detaches.
  QRect DropArea() const;

 private:
  QSize size_;
  int count_ = 0;
  int first_ = 0;
  int shown_ = 0;
  int capacity_ = 1;
  int item_width_ = 0;
  bool overflows_ = false;
  int tab_area_right_ = 0;
};
