/*
 * Shows a SuggestionList in a frameless window under a field, in one of two row layouts. ShowList
 * resets selection, scroll position and hover, then places the window from the field's global
 * rect. SetSelected and MoveSelection keep selected_ in range and scroll so that it stays in view,
 * while ScrollTo clamps first_visible_. Painting, hit tests and row rects all derive from
 * first_visible_ and the mode's row height, and a left click is reported through RowChosen.
 */
#include "browsing/XWndHistory.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

namespace {

constexpr int kTextIndent = 24;  // under the field's text, past the icon
constexpr int kScrollWidth = 4;
// Qt's angle delta for one standard wheel notch.
constexpr int kWheelNotch = 120;

}  // namespace

// The window flags, WA_ShowWithoutActivating and NoFocus together keep keyboard input in the field
// while the list is open.
XWndHistory::XWndHistory(const Palette::DropDown& colors, QWidget* field)
    : QWidget(field, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      field_(field),
      colors_(colors) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  setMouseTracking(true);
  setObjectName(QStringLiteral("XWndHistory"));
}

// E.g. a field from x 100 to 299 with bottom 50, in search mode with 30 rows: left 80, top 52,
// right 329, so width 250 and height 20 × 21 = 420. With no rows the height is 0.
QRect XWndHistory::GeometryFor(const QRect& field_rect, Mode mode, int count) {
  const int left = field_rect.left() - kLeftOverhang;
  const int top = field_rect.bottom() - kTopOverlap + kSkinOffset;
  const int right = field_rect.right() + kRightOverhang;
  return {left, top, right - left + 1, RowHeight(mode) * std::min(count, MaxRows(mode))};
}

void XWndHistory::ShowList(const SuggestionList& list, Mode mode) {
  list_ = list;
  mode_ = mode;
  selected_ = -1;
  first_visible_ = 0;
  hovered_ = -1;
  wheel_remainder_ = 0;
  // The window is top-level, so it is placed at the field's top-left mapped to global coordinates.
  setGeometry(GeometryFor(QRect(field_->mapToGlobal(QPoint(0, 0)), field_->size()), mode, list_.Count()));
  show();
  raise();
  update();
}

int XWndHistory::VisibleRows() const { return std::min(list_.Count(), MaxRows(mode_)); }

void XWndHistory::ScrollTo(int first_visible) {
  // The first row ranges from 0 to Count() − MaxRows, e.g. 0 to 4 for 25 keywords in search mode;
  // lists shorter than MaxRows cannot scroll.
  first_visible = std::clamp(first_visible, 0, std::max(0, list_.Count() - MaxRows(mode_)));
  if (first_visible == first_visible_) return;
  first_visible_ = first_visible;
  update();
}

void XWndHistory::SetSelected(int row) {
  // Rows out of range clear the selection.
  selected_ = row >= 0 && row < list_.Count() ? row : -1;
  // Keep the selected row in sight.
  if (selected_ >= 0 && selected_ < first_visible_) ScrollTo(selected_);
  // E.g. in address mode with rows 0 to 9 in view, selecting row 12 scrolls to 3, so that rows 3
  // to 12 are in view.
  if (selected_ >= first_visible_ + MaxRows(mode_)) ScrollTo(selected_ - MaxRows(mode_) + 1);
  update();
}

bool XWndHistory::MoveSelection(int step) {
  // With nothing selected, a step down selects row 0, while a step up stays at -1 and returns
  // false.
  const int row = selected_ < 0 ? (step > 0 ? 0 : -1) : selected_ + step;
  if (row < 0 || row >= list_.Count()) return false;
  SetSelected(row);
  return true;
}

QRect XWndHistory::RowRect(int row) const {
  return {0, (row - first_visible_) * RowHeight(mode_), width(), RowHeight(mode_)};
}

int XWndHistory::RowAt(QPoint point) const {
  if (!rect().contains(point)) return -1;
  // E.g. in address mode with first row 2, a point at y 85 hits row 2 + 85 / 40 = 4; y beyond the
  // last row gives -1.
  const int row = first_visible_ + point.y() / RowHeight(mode_);
  return row < list_.Count() ? row : -1;
}

void XWndHistory::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), colors_.background);
  const int last = std::min(list_.Count(), first_visible_ + VisibleRows());
  for (int row = first_visible_; row < last; ++row) PaintRow(painter, row, RowRect(row));
  // E.g. 42 keywords in a 420-pixel window: the track is 416, the thumb 208, and at the last
  // scroll position (21) the thumb's top is 2 + 208 = 210. The thumb is never shorter than 12
  // pixels.
  if (list_.Count() > MaxRows(mode_)) {
    const int track = height() - 4;
    const int thumb = std::max(12, track * MaxRows(mode_) / list_.Count());
    const int top = 2 + (track - thumb) * first_visible_ / (list_.Count() - MaxRows(mode_));
    painter.fillRect(QRect(width() - kScrollWidth - 2, top, kScrollWidth, thumb), colors_.scroll_thumb);
  }
  painter.setPen(colors_.border);
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

// The selected row's fill takes precedence over the hovered one.
void XWndHistory::PaintRow(QPainter& painter, int row, const QRect& rect) const {
  if (row == selected_) {
    painter.fillRect(rect, colors_.selected);
  } else if (row == hovered_) {
    painter.fillRect(rect, colors_.hovered);
  }
  const Suggestion& item = list_.Item(row);
  const QRect text_rect = rect.adjusted(kTextIndent, 0, -kTextIndent / 2, 0);
  QFont font = painter.font();
  if (mode_ == Mode::kSearch) {
    // A row without keyword is the one that clears the list.
    const bool action_row = item.url.isEmpty();
    // The clearing row gets a separator line along its top edge and the quieter text colour.
    if (action_row) painter.fillRect(QRect(rect.left() + 1, rect.top(), rect.width() - 2, 1), colors_.border.lighter(130));
    painter.setPen(action_row ? colors_.quiet_text : colors_.title_text);
    painter.drawText(text_rect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(item.title, Qt::ElideRight, text_rect.width()));
    return;
  }
  const QRect top_half = text_rect.adjusted(0, 2, 0, -rect.height() / 2);
  const QRect bottom_half = text_rect.adjusted(0, rect.height() / 2, 0, -2);
  // Pages without a title show their address in the title line as well.
  const QString title = item.title.isEmpty() ? item.url : item.title;
  painter.setPen(colors_.title_text);
  painter.drawText(top_half, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                   painter.fontMetrics().elidedText(title, Qt::ElideRight, top_half.width()));
  font.setPointSizeF(font.pointSizeF() * 0.9);
  // save() and restore() limit the smaller font and address colour to this line, so the next row
  // starts with the painter's own font.
  painter.save();
  painter.setFont(font);
  painter.setPen(colors_.address_text);
  painter.drawText(bottom_half, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                   painter.fontMetrics().elidedText(item.url, Qt::ElideMiddle, bottom_half.width()));
  painter.restore();
}

void XWndHistory::mouseMoveEvent(QMouseEvent* event) {
  const int row = RowAt(event->position().toPoint());
  if (row == hovered_) return;
  hovered_ = row;
  update();
}

void XWndHistory::mouseReleaseEvent(QMouseEvent* event) {
  // Only the release of the left button chooses a row; releases outside all rows are ignored.
  if (event->button() != Qt::LeftButton) return;
  const int row = RowAt(event->position().toPoint());
  if (row < 0) return;
  SetSelected(row);
  emit RowChosen(row);
}

void XWndHistory::leaveEvent(QEvent*) {
  hovered_ = -1;
  update();
}

void XWndHistory::wheelEvent(QWheelEvent* event) {
  if (list_.Count() < kMinScrollRows || !isVisible()) return;
  // Deltas add up in wheel_remainder_ until they make whole notches, e.g. 60 and then 60 scroll
  // one row up, while −130 scrolls one row down and keeps −10.
  wheel_remainder_ += event->angleDelta().y();
  const int notches = wheel_remainder_ / kWheelNotch;
  wheel_remainder_ -= notches * kWheelNotch;
  ScrollTo(first_visible_ - notches);
}
