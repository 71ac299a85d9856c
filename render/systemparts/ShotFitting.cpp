/*
 * Places a rendered shot in a background. TargetRegion turns a part's region into a rectangle
 * inside the background, OpaqueBounds finds the drawn pixels of a shot, and PasteShot crops to
 * them, scales and copies. PasteShot writes through raw row pointers, so its target must lie
 * inside the background, as a rectangle from TargetRegion for that size does.
 */
#include "render/systemparts/ShotFitting.h"

#include "render/systemparts/ScreenshotComposition.h"

#include <QImage>

#include <algorithm>

namespace shotfitting {

bool TargetRegion(const QSize& background, const ScreenshotPart& part, QRect& target)
{
    const int right = background.width() - 1;
    const int bottom = background.height() - 1;
    // In 64 bits: a region near the int limits must not wrap round.
    const auto clampX = [right](qint64 x) { return int(std::clamp<qint64>(x, 0, std::max(right, 0))); };
    const auto clampY = [bottom](qint64 y) { return int(std::clamp<qint64>(y, 0, std::max(bottom, 0))); };
    const int x0 = clampX(part.regionX);
    const int y0 = clampY(part.regionY);
    // Inclusive right edge: in a background 100 wide, x 90 with width 20 ends at 109 and is
    // clamped to 99. A region starting at 150 has both edges at 99 and is refused below.
    const int x1 = clampX(qint64(part.regionX) + part.regionWidth - 1);
    const int y1 = clampY(qint64(part.regionY) + part.regionHeight - 1);
    if (x0 >= x1 || y0 >= y1)
        return false;
    target = QRect(QPoint(x0, y0), QPoint(x1, y1));
    return true;
}

QRect OpaqueBounds(const QImage& shot)
{
    int minX = shot.width(), maxX = -1, minY = shot.height(), maxY = -1;
    for (int y = 0; y < shot.height(); ++y) {
        const uchar* row = shot.constScanLine(y);
        for (int x = 0; x < shot.width(); ++x) {
            if (row[4 * x + 3] == 0)
                continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    // An empty shot would otherwise give a negative width and height to the divisions in
    // PasteShot. A shot 100 wide gets columns 49 to 51.
    if (maxX < 0) {
        minX = shot.width() / 2 - 1;
        maxX = shot.width() / 2 + 1;
    }
    if (maxY < 0) {
        minY = shot.height() / 2 - 1;
        maxY = shot.height() / 2 + 1;
    }
    return QRect(QPoint(minX, minY), QPoint(maxX, maxY));
}

void PasteShot(QImage& background, const QImage& shot, const QRect& target)
{
    const QImage rgba = shot.convertToFormat(QImage::Format_RGBA8888);
    const QRect bounds = OpaqueBounds(rgba);
    const QImage crop = rgba.copy(bounds);
    const qint64 e = bounds.width(), f = bounds.height();
    qint64 c = target.width(), d = target.height();
    // The relatively longer side fills the target: a 200 x 100 crop in a 100 x 100 target becomes
    // 100 x 50, a 50 x 100 crop becomes 50 x 100.
    if (float(e) / float(f) > float(c) / float(d))
        d = c * f / e;
    else
        c = d * e / f;
    // Integer division can round a thin side to 0: a 1000 x 1 crop in 100 x 100 gets height 0, and
    // nothing is pasted.
    if (c <= 0 || d <= 0)
        return;
    const QImage scaled = crop.scaled(int(c), int(d), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_RGBA8888);
    const int rows = std::min<int>(scaled.height(), target.bottom() + 1);
    const int columns = std::min<int>(scaled.width(), target.width());
    for (int r = 0; r < rows; ++r) {
        // Both images are walked upwards from their bottom rows, which makes the shot stand on the
        // target's bottom.
        const uchar* from = scaled.constScanLine(scaled.height() - 1 - r);
        uchar* to = background.scanLine(target.bottom() - r);
        for (int x = 0; x < columns; ++x) {
            const uchar* pixel = from + 4 * x;
            // Smooth scaling blends edge pixels with transparent neighbours; skipping partial
            // alpha keeps that mix out of the background.
            if (pixel[3] != 255)
                continue;
            uchar* into = to + 4 * (target.left() + x);
            into[0] = pixel[0];
            into[1] = pixel[1];
            into[2] = pixel[2];
        }
    }
}

} // namespace shotfitting
