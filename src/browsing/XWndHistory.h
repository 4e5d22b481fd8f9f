#pragma once

#include <QRect>
#include <QWidget>

#include "appearance/Palette.h"
#include "browsing/SuggestionList.h"

// The drop-down list under a bar's field: a frameless tool window that never
// takes the focus from the field. The address bar shows pages (title and
// address, 10 rows of 40 pixels), the search bar keywords (21 rows of 20).
class XWndHistory : public QWidget {
  Q_OBJECT

 public:
  enum class Mode { kAddress, kSearch };

  // Left of the field, above its bottom edge and right of it, in pixels.
  static constexpr int kLeftOverhang = 20;
  static constexpr int kTopOverlap = 2;
  static constexpr int kRightOverhang = 30;
  // The skin's vertical offset of the list, until skins exist.
  static constexpr int kSkinOffset = 4;
  // The wheel scrolls only longer lists.
  static constexpr int kMinScrollRows = 9;

  // Created with `field` and destroyed with it.
  XWndHistory(const Palette::DropDown& colors, QWidget* field);

  static int RowHeight(Mode mode) { return mode == Mode::kAddress ? 40 : 20; }
  static int MaxRows(Mode mode) { return mode == Mode::kAddress ? 10 : 21; }
  // Where the list goes for a field at `field_rect` (global coordinates).
  static QRect GeometryFor(const QRect& field_rect, Mode mode, int count);

  // Shows the rows under the field, none selected, from the first row on.
  void ShowList(const SuggestionList& list, Mode mode);
  const SuggestionList& List() const { return list_; }
  int RowCount() const { return list_.Count(); }

  // -1 for none.
  int Selected() const { return selected_; }
  void SetSelected(int row);
  // One row up (-1) or down (+1), no wrap; false when already at that end.
  bool MoveSelection(int step);
  int FirstVisible() const { return first_visible_; }
  int RowAt(QPoint point) const;
  QRect RowRect(int row) const;

 signals:
  // A row was clicked.
  void RowChosen(int row);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  int VisibleRows() const;
  void ScrollTo(int first_visible);
  void PaintRow(QPainter& painter, int row, const QRect& rect) const;

  QWidget* field_;
  Palette::DropDown colors_;
  SuggestionList list_;
  Mode mode_ = Mode::kAddress;
  int selected_ = -1;
  int first_visible_ = 0;
  int hovered_ = -1;
  int wheel_remainder_ = 0;
};
