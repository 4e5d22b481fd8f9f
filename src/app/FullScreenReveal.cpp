/*
 * Shows the bars in full screen on a thin top strip and keeps them shown over the whole bar
 * height.
 */
#include "app/FullScreenReveal.h"

#include <QRect>

bool FullScreenReveal::Update(QPoint cursor, QSize frame_size, int bar_height) {
  const int height = shown_ ? bar_height : kEdgePixels;
  const bool inside = QRect(QPoint(0, 0), QSize(frame_size.width(), height)).contains(cursor);
  if (inside == shown_) return false;
  shown_ = inside;
  return true;
}
