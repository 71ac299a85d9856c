#pragma once

#include <QRect>

class QImage;
class QSize;
struct ScreenshotPart;

// How one rendering of a composition lands in its background.
namespace shotfitting {

// The part's region clamped into a background of that size (inclusive
// corners); false when it collapses to a single column or row, or less.
bool TargetRegion(const QSize& background, const ScreenshotPart& part, QRect& target);

// The box of the shot's pixels whose alpha is not 0; a shot with no such
// column or row gets the 3 pixels around its centre in that direction.
QRect OpaqueBounds(const QImage& shot);

// Crops the shot (RGBA8888) to its opaque bounds, scales the crop to fit
// the target keeping its aspect, and pastes it standing on the target's
// bottom row at its left edge: only fully opaque pixels, and only their
// colour (the background keeps its alpha). The background is RGBA8888.
void PasteShot(QImage& background, const QImage& shot, const QRect& target);

} // namespace shotfitting
