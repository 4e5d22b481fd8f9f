#pragma once

// Page commands of the menus and accelerators that act on the active tab.
inline constexpr int kCmdZoom30 = 40051;
inline constexpr int kCmdZoom400 = 40058;
inline constexpr int kCmdZoomIn = 40059;
inline constexpr int kCmdZoomOut = 40060;
inline constexpr int kCmdZoomReset = 40061;
inline constexpr int kCmdTextLargest = 40044;
inline constexpr int kCmdTextSmallest = 40048;
