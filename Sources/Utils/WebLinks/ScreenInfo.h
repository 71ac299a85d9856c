#pragma once

#include <QSize>
#include <QSizeF>

#include <cstdint>

// What a screen needs to know about the display to choose a compact layout.
// The Of/Is...Size functions hold the rules on given sizes; the others apply
// them to the primary screen. GUI thread (they need the application object).
namespace ScreenInfo {

// The diagonal answered when there is no primary screen.
inline constexpr uint32_t kNoScreenDiagonal = 0xFFFFFFFFu;
// Heights at or below this many pixels count as low.
inline constexpr int kLowHeight = 900;
// Longer side over shorter side at or below this counts as nearly square.
inline constexpr float kSquarishRatio = 1.34f;

// The diagonal in whole centimetres of a physical size in millimetres.
uint32_t DiagonalCmOf(const QSizeF& physicalSizeMm);
// Between 1 and 42 cm; 0 (a display that reports no physical size) and the
// no-screen value are not small.
bool IsSmallDiagonalCm(uint32_t diagonalCm);
bool IsLowHeight(int heightPx);
// False when a side is not positive.
bool IsSquarishSize(const QSize& sizePx);

// The primary screen's diagonal; kNoScreenDiagonal without one.
uint32_t DiagonalCm();
bool IsSmallDiagonal();
// The primary screen's geometry (in device-independent pixels) is low.
bool IsLowDesktop();
// The primary monitor is low in physical pixels (its geometry times its
// pixel ratio), whatever scale the program runs at.
bool IsLowPrimaryMonitor();
// The primary screen's size in pixels is nearly square.
bool IsSquarish();

} // namespace ScreenInfo
