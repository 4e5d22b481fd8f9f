/*
 * Paints the whole strip in one pass from a layout, the model, the tab icons, the skin colours and
 * the pointer state: background and bottom border, separators, each shown item, the four buttons,
 * and the drop marker during a drag. The order matters because later steps paint over earlier
 * ones, so items cover the border and the marker lies over the items. Hover, press and drag are
 * matched by tab id or by button from TabStripPointer, and a spinner step sets where the loading
 * arc stands.
 */
#include "browsing/TabStripPainter.h"

#include <QPainter>
#include <QPainterPath>

#include "browsing/TabIcons.h"
#include "browsing/TabModel.h"

namespace {

using Button = TabStripLayout::Button;

// The active shape's foot curves reach this far past each side of the item, and the border gap in
// PaintBackground matches it.
constexpr qreal kCornerRadius = TabStripPainter::kOverhang;
constexpr qreal kHoverRadius = 6;
constexpr int kSpinnerDegreesPerStep = 30;
constexpr qreal kDraggedOpacity = 0.45;

// The active item: rounded top corners and small outward curves at the foot,
// so that it flows into the page below.
QPainterPath ActiveShape(QRectF item) {
  const qreal r = kCornerRadius;
  QPainterPath path;
  // Starts r left of the item's bottom left, curves up into the left side, rounds both top
  // corners, and curves out past the bottom right; closing draws the straight bottom.
  path.moveTo(item.left() - r, item.bottom());
  path.quadTo(item.left(), item.bottom(), item.left(), item.bottom() - r);
  path.lineTo(item.left(), item.top() + r);
  path.quadTo(item.left(), item.top(), item.left() + r, item.top());
  path.lineTo(item.right() - r, item.top());
  path.quadTo(item.right(), item.top(), item.right(), item.top() + r);
  path.lineTo(item.right(), item.bottom() - r);
  path.quadTo(item.right(), item.bottom(), item.right() + r, item.bottom());
  path.closeSubpath();
  return path;
}

void PaintChevron(QPainter& painter, QPointF center, qreal half, qreal dx, qreal dy) {
  // dx/dy give the direction the chevron points to.
  const QPointF tip = center + QPointF(dx * half / 2, dy * half / 2);
  const QPointF across(dy * half, dx * half);
  const QPointF back(-dx * half, -dy * half);
  painter.drawPolyline(QPolygonF{tip + back + across, tip, tip + back - across});
}

}  // namespace

TabStripPainter::TabStripPainter(QPainter& painter, const TabStripLayout& layout,
                                 const TabModel& model, const TabIcons& icons,
                                 const Palette::TabStrip& colors)
    : painter_(painter), layout_(layout), model_(model), icons_(icons), colors_(colors) {}

void TabStripPainter::Paint(const TabStripPointer& pointer, int spinner_step) {
  painter_.setRenderHint(QPainter::Antialiasing);
  const int active = model_.ActivePosition();
  PaintBackground(active);
  PaintSeparators(pointer, active);
  for (int position = 0; position < model_.Count(); ++position) {
    if (layout_.IsShown(position)) PaintItem(position, pointer, spinner_step);
  }
  for (Button button : {Button::kScrollLeft, Button::kScrollRight, Button::kNewTab, Button::kList}) {
    PaintButton(button, pointer);
  }
  // Drawn only during a drag with a valid slot; a dragged_id of 0 means no drag.
  if (pointer.dragged_id != 0 && pointer.drop_slot >= 0) PaintDropMarker(pointer.drop_slot);
}

void TabStripPainter::PaintBackground(int active_position) {
  const QRect bar = painter_.window();
  painter_.fillRect(bar, colors_.bar);
  // The line between strip and page is open under the active item.
  const QRect active = layout_.ItemRect(active_position);
  painter_.setPen(QPen(colors_.border, 1));
  // The half-pixel offset puts the 1-pixel line exactly on the bottom pixel row.
  const qreal y = bar.bottom() + 0.5;
  if (active.isEmpty()) {
    painter_.drawLine(QPointF(bar.left(), y), QPointF(bar.right() + 1, y));
  } else {
    // The gap spans the active shape's foot curves, kCornerRadius past each side.
    painter_.drawLine(QPointF(bar.left(), y), QPointF(active.left() - kCornerRadius, y));
    painter_.drawLine(QPointF(active.right() + 1 + kCornerRadius, y), QPointF(bar.right() + 1, y));
  }
}

void TabStripPainter::PaintSeparators(const TabStripPointer& pointer, int active_position) {
  const int hovered = model_.PositionOf(pointer.hovered_id);
  painter_.setPen(QPen(colors_.separator, 1));
  for (int position = 1; position < model_.Count(); ++position) {
    const QRect item = layout_.ItemRect(position);
    // A separator sits on an item's left edge, so both that item and its left neighbour must be
    // shown.
    if (item.isEmpty() || !layout_.IsShown(position - 1)) continue;
    // No line next to a raised item: it has its own edge.
    const auto raised = [&](int p) { return p == active_position || p == hovered; };
    if (raised(position) || raised(position - 1)) continue;
    const qreal x = item.left() + 0.5;
    const int middle = item.center().y();
    painter_.drawLine(QPointF(x, middle - 8), QPointF(x, middle + 8));
  }
}

void TabStripPainter::PaintItem(int position, const TabStripPointer& pointer, int spinner_step) {
  const bool active = position == model_.ActivePosition();
  const int tab_id = model_.IdAt(position);
  const bool dragged = tab_id == pointer.dragged_id;
  // A dragged item is drawn as hovered, so it keeps a face while the pointer is elsewhere.
  const bool hovered = tab_id == pointer.hovered_id || dragged;
  PaintItemShape(layout_.ItemRect(position), active, hovered);

  // A dragged item keeps its place with faint contents; the marker shows
  // where it would land.
  painter_.setOpacity(dragged ? kDraggedOpacity : 1.0);
  PaintIcon(position, layout_.IconRect(position), spinner_step);

  const QRect title = layout_.TitleRect(position);
  painter_.setPen(active ? colors_.active_text : colors_.text);
  const QString text =
      painter_.fontMetrics().elidedText(model_.LabelAt(position), Qt::ElideRight, title.width());
  painter_.drawText(title, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);

  // close_hovered does not say which tab it is; it counts only on the hovered item.
  const bool close_hovered = hovered && pointer.close_hovered;
  PaintCloseButton(layout_.CloseRect(position), close_hovered,
                   tab_id == pointer.pressed_close_id, active || hovered);
  // Reset so the items and buttons drawn later are fully opaque.
  painter_.setOpacity(1.0);
}

void TabStripPainter::PaintItemShape(QRect item, bool active, bool hovered) {
  painter_.setPen(Qt::NoPen);
  if (active) {
    painter_.setBrush(colors_.active_face);
    // One pixel taller so the shape covers the border line under the item.
    painter_.drawPath(ActiveShape(QRectF(item).adjusted(0, 0, 0, 1)));
  } else if (hovered) {
    painter_.setBrush(colors_.hover_face);
    // Inset 2 on the sides and 3 above and below, so the hover face is smaller than the active
    // one.
    painter_.drawRoundedRect(QRectF(item).adjusted(2, 3, -2, -3), kHoverRadius, kHoverRadius);
  }
}

void TabStripPainter::PaintIcon(int position, QRect icon, int spinner_step) {
  const TabModel::Loading loading = model_.LoadingAt(position);
  if (loading == TabModel::Loading::kNone) {
    icons_.For(model_.IdAt(position)).paint(&painter_, icon);
    return;
  }
  // A turning arc in place of the icon; a longer arc once the page is almost done.
  const QRectF ring = QRectF(icon).adjusted(1.5, 1.5, -1.5, -1.5);
  painter_.setBrush(Qt::NoBrush);
  painter_.setPen(QPen(colors_.spinner_track, 2));
  painter_.drawEllipse(ring);
  // Arc length in degrees: 100 while loading, 250 once almost done.
  const int span = loading == TabModel::Loading::kAlmostDone ? 250 : 100;
  // Each step turns the start 30 degrees clockwise from the top; Qt takes angles in sixteenths of
  // a degree, and a negative span runs clockwise.
  const int start = 90 - spinner_step * kSpinnerDegreesPerStep;
  painter_.setPen(QPen(colors_.accent, 2, Qt::SolidLine, Qt::RoundCap));
  painter_.drawArc(ring, start * 16, -span * 16);
}

void TabStripPainter::PaintCloseButton(QRect close, bool hovered, bool pressed, bool active) {
  if (hovered || pressed) {
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(pressed ? colors_.button_pressed : colors_.button_hover);
    painter_.drawEllipse(QRectF(close));
  }
  // The cross is full colour on the active, hovered or pressed item and dim on the rest.
  const QColor glyph = hovered || pressed || active ? colors_.glyph : colors_.disabled_glyph;
  painter_.setPen(QPen(glyph, 1.4, Qt::SolidLine, Qt::RoundCap));
  const QPointF center = QRectF(close).center();
  const qreal half = 3.6;
  painter_.drawLine(center + QPointF(-half, -half), center + QPointF(half, half));
  painter_.drawLine(center + QPointF(-half, half), center + QPointF(half, -half));
}

void TabStripPainter::PaintButton(Button button, const TabStripPointer& pointer) {
  const QRect rect = layout_.ButtonRect(button);
  if (rect.isEmpty()) return;
  // Only the scroll buttons can be off, when the model cannot scroll that way; new-tab and list
  // are always on.
  const bool enabled = (button != Button::kScrollLeft || model_.CanScrollLeft()) &&
                       (button != Button::kScrollRight || model_.CanScrollRight());
  // An off button gets no hover or press face.
  if (enabled && (pointer.hovered_button == button || pointer.pressed_button == button)) {
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(pointer.pressed_button == button ? colors_.button_pressed : colors_.button_hover);
    painter_.drawRoundedRect(QRectF(rect).adjusted(1, 1, -1, -1), kHoverRadius, kHoverRadius);
  }
  painter_.setBrush(Qt::NoBrush);
  painter_.setPen(QPen(enabled ? colors_.glyph : colors_.disabled_glyph, 1.6, Qt::SolidLine, Qt::RoundCap,
                       Qt::RoundJoin));
  const QPointF center = QRectF(rect).center();
  switch (button) {
    case Button::kNewTab:
      painter_.drawLine(center + QPointF(-6, 0), center + QPointF(6, 0));
      painter_.drawLine(center + QPointF(0, -6), center + QPointF(0, 6));
      break;
    case Button::kScrollLeft:
      // Direction (-1, 0) points left, (1, 0) right, and (0, 1) down for the list button.
      PaintChevron(painter_, center, 4.5, -1, 0);
      break;
    case Button::kScrollRight:
      PaintChevron(painter_, center, 4.5, 1, 0);
      break;
    case Button::kList:
      PaintChevron(painter_, center, 4.5, 0, 1);
      break;
    case Button::kNone:
      break;
  }
}

void TabStripPainter::PaintDropMarker(int slot) {
  // SlotX clamps the slot into the shown range, so the marker stays among the shown items.
  const qreal x = layout_.SlotX(slot);
  const QRect area = layout_.TabArea();
  painter_.setPen(QPen(colors_.accent, 2));
  painter_.drawLine(QPointF(x, area.top() + 3), QPointF(x, area.bottom() - 3));
  painter_.setPen(Qt::NoPen);
  painter_.setBrush(colors_.accent);
  const qreal top = area.top() + 1;
  // A small downward triangle caps the line at the top of the tab area.
  painter_.drawPolygon(QPolygonF{{x - 5, top}, {x + 5, top}, {x, top + 5}});
}
