#pragma once

#include <optional>

// Zoom and text-size steps of the page commands.
namespace page_zoom {

inline constexpr int kDefaultPercent = 100;

// The zoom a command asks for from `current`, or nothing when it changes
// nothing (zooming out below 11 percent, or not a zoom command).
std::optional<int> ForCommand(int command, int current);

// What the engine can show of a stored zoom: it knows 25 to 500 percent.
double EngineFactor(int percent);

// Text-size menu index 0 (largest) .. 4 (smallest) to the page's default
// font size in pixels.
int DefaultFontPixels(int text_size_index);

}  // namespace page_zoom
