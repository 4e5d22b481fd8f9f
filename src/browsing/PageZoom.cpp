/*
 * Computes zoom percentages for the zoom commands, clamps them for the engine and maps text-size
 * indexes to pixel sizes.
 */
#include "browsing/PageZoom.h"

#include <QtGlobal>

#include "commands/Commands.h"

namespace page_zoom {

std::optional<int> ForCommand(int command, int current) {
  static constexpr int kPresets[] = {30, 50, 70, 100, 130, 150, 200, 400};
  // Preset commands index the table by their offset from kCmdZoom30, so kCmdZoom30 + 3 gives 100.
  if (command >= kCmdZoom30 && command <= kCmdZoom400) return kPresets[command - kCmdZoom30];
  switch (command) {
    case kCmdZoomIn:
      return current + 10;
    case kCmdZoomOut:
      if (current < 11) return std::nullopt;
      return current - 10;
    case kCmdZoomReset:
      return kDefaultPercent;
    default:
      return std::nullopt;
  }
}

// Zoom in has no ceiling, so values are clamped only here: 10 gives 0.25 and 520 gives 5.0.
double EngineFactor(int percent) { return qBound(25, percent, 500) / 100.0; }

int DefaultFontPixels(int text_size_index) {
  static constexpr int kPixels[] = {20, 18, 16, 14, 12};
  return kPixels[qBound(0, text_size_index, 4)];
}

}  // namespace page_zoom
