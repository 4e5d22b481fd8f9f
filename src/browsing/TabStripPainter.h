#pragma once

#include "appearance/Palette.h"
#include "browsing/TabStripLayout.h"

class QPainter;
class TabIcons;
class TabModel;

// What the pointer is doing to the strip, as far as drawing is concerned.
// Tabs are named by id so that the state survives moves and closes.
struct TabStripPointer {
  int hovered_id = 0;
  bool close_hovered = false;
  int pressed_close_id = 0;
  TabStripLayout::Button hovered_button = TabStripLayout::Button::kNone;
  TabStripLayout::Button pressed_button = TabStripLayout::Button::kNone;
  int dragged_id = 0;
  int drop_slot = -1;  // -1: the item would leave the strip

  void ClearHover() {
    hovered_id = 0;
    close_hovered = false;
    hovered_button = TabStripLayout::Button::kNone;
  }
};

// Draws the strip plainly in the skin's colours: a light bar, the active item joined to the page
// below, the others flat with a hover highlight.
class TabStripPainter {
 public:
  // The active item's foot curves reach this far beyond its rectangle.
  static constexpr int kOverhang = 8;

  TabStripPainter(QPainter& painter, const TabStripLayout& layout, const TabModel& model,
                  const TabIcons& icons, const Palette::TabStrip& colors);

  // `spinner_step` turns the loading arcs.
  void Paint(const TabStripPointer& pointer, int spinner_step);

 private:
  void PaintBackground(int active_position);
  void PaintSeparators(const TabStripPointer& pointer, int active_position);
  void PaintItem(int position, const TabStripPointer& pointer, int spinner_step);
  void PaintItemShape(QRect item, bool active, bool hovered);
  void PaintIcon(int position, QRect icon, int spinner_step);
  void PaintCloseButton(QRect close, bool hovered, bool pressed, bool active);
  void PaintButton(TabStripLayout::Button button, const TabStripPointer& pointer);
  void PaintDropMarker(int slot);

  QPainter& painter_;
  const TabStripLayout& layout_;
  const TabModel& model_;
  const TabIcons& icons_;
  const Palette::TabStrip& colors_;
};
