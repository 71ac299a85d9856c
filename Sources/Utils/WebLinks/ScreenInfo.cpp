/*
 * Judges the primary screen for compact layouts in two layers: rules that work on a given size,
 * and queries that fetch the primary screen and apply those rules. Without a screen the yes/no
 * queries answer false and the diagonal is kNoScreenDiagonal.
 */
#include "Sources/Utils/WebLinks/ScreenInfo.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace ScreenInfo {

namespace {

QScreen* PrimaryScreen()
{
    return QGuiApplication::instance() ? QGuiApplication::primaryScreen() : nullptr;
}

} // namespace

uint32_t DiagonalCmOf(const QSizeF& physicalSizeMm)
{
    const float width = static_cast<float>(physicalSizeMm.width());
    const float height = static_cast<float>(physicalSizeMm.height());
    const float diagonalCm = std::sqrt(width * width + height * height) / 10.0f;
    // Casting a NaN, infinite or too large float to uint32_t is undefined, so such sizes are
    // answered before the cast.
    if (!std::isfinite(diagonalCm) || diagonalCm >= static_cast<float>(kNoScreenDiagonal))
        return kNoScreenDiagonal;
    // 477 x 268 mm gives a diagonal of 547.1 mm, or 54.7 cm, answered as 55.
    return static_cast<uint32_t>(std::roundf(diagonalCm));
}

bool IsSmallDiagonalCm(uint32_t diagonalCm)
{
    return diagonalCm >= 1 && diagonalCm <= 42;
}

bool IsLowHeight(int heightPx)
{
    return heightPx <= kLowHeight;
}

bool IsSquarishSize(const QSize& sizePx)
{
    if (sizePx.width() <= 0 || sizePx.height() <= 0)
        return false;
    const float longer = static_cast<float>(std::max(sizePx.width(), sizePx.height()));
    const float shorter = static_cast<float>(std::min(sizePx.width(), sizePx.height()));
    // 1280x1024 gives 1.25 and counts; 1920x1080 gives 1.78 and does not.
    return longer / shorter <= kSquarishRatio;
}

uint32_t DiagonalCm()
{
    const QScreen* screen = PrimaryScreen();
    return screen ? DiagonalCmOf(screen->physicalSize()) : kNoScreenDiagonal;
}

bool IsSmallDiagonal()
{
    return IsSmallDiagonalCm(DiagonalCm());
}

bool IsLowDesktop()
{
    const QScreen* screen = PrimaryScreen();
    return screen && IsLowHeight(screen->geometry().height());
}

bool IsLowPrimaryMonitor()
{
    const QScreen* screen = PrimaryScreen();
    if (!screen)
        return false;
    // A height of 720 at pixel ratio 1.5 is 1080 physical pixels: not low here, though
    // IsLowDesktop calls it low.
    const int physicalHeight = static_cast<int>(std::lround(screen->geometry().height() * screen->devicePixelRatio()));
    return IsLowHeight(physicalHeight);
}

bool IsSquarish()
{
    const QScreen* screen = PrimaryScreen();
    return screen && IsSquarishSize(screen->size());
}

} // namespace ScreenInfo
