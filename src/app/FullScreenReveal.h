#pragma once

#include <QPoint>
#include <QSize>

// Whether the bar area shows in full screen, decided from where the cursor
// is (in frame coordinates) at each tick of the frame's timer: hidden bars
// show while the cursor is within the frame's top 4 pixels; shown bars hide
// once the cursor leaves the bar area.
class FullScreenReveal {
 public:
  static constexpr int kEdgePixels = 4;

  bool BarsShown() const { return shown_; }
  // `bar_height` is the height the shown bar area takes at the top.
  // Returns true when the bars' visibility changed.
  bool Update(QPoint cursor, QSize frame_size, int bar_height);
  // Entering or leaving full screen starts hidden again.
  void Reset() { shown_ = false; }

 private:
  bool shown_ = false;
};
