/*
 * Turns one texture record into an opaque image plus a grid of cell labels, and does the colour
 * and edge arithmetic for them. The constructor sizes the grid before it looks at the pixels, so a
 * record without usable pixels still gets labels but an empty image. MeanUsedColor combines both
 * and gives zeros until labels have been set from outside. TriangleEdgeLine uses no texture state.
 */
#include "Sources/Mesh/TextureAtlas/AtlasSourceTexture.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Grids and images larger than this are refused (a bad record, not a shot).
constexpr int64_t kMaxSide = 1 << 16;

bool ReducedByScale(int32_t kind) { return kind == 1 || kind == 3 || kind == 4; }

} // namespace

AtlasSourceTexture::AtlasSourceTexture(const TextureBitmap& texture, int32_t index, int32_t cellSize_,
                                       int32_t textureScale)
    : textureIndex(index)
    , kind(texture.kind)
    , cellSize(cellSize_ > 0 ? cellSize_ : 1)
{
    const bool sane = texture.width > 0 && texture.height > 0 && texture.width <= kMaxSide
                      && texture.height <= kMaxSide;
    if (sane) {
        // The extra row and column keep a coordinate on the far edge inside the grid: height 64
        // with cells of 32 gives 3 rows, so row 64 / 32 = 2 exists.
        gridRows = static_cast<int32_t>(texture.height / cellSize + 1);
        gridCols = static_cast<int32_t>(texture.width / cellSize + 1);
        labels.assign(static_cast<size_t>(gridRows) * gridCols, -1);
    }
    const int64_t bytes = texture.width * texture.height * 4;
    if (!sane || texture.pixels == nullptr || texture.byteCount < bytes)
        return;
    image.create(static_cast<int>(texture.height), static_cast<int>(texture.width), CV_8UC4);
    std::memcpy(image.data, texture.pixels, static_cast<size_t>(bytes));
    uint8_t* alpha = image.data + 3;
    for (int64_t p = 0; p < texture.width * texture.height; ++p, alpha += 4)
        *alpha = 255;

    // Halving until the scale fits both sides keeps the divided size from reaching 0: scale 8 on
    // an image of 5 rows becomes 4 and leaves 1 row.
    int32_t s = textureScale;
    while (s > 1 && (s > image.rows || s > image.cols))
        s /= 2;
    if (s > 1 && ReducedByScale(kind)) {
        cv::Mat reduced;
        cv::resize(image, reduced, cv::Size(image.cols / s, image.rows / s), 0, 0, cv::INTER_LINEAR);
        image = reduced;
    }
}

std::array<double, 3> AtlasSourceTexture::MeanUsedColor() const
{
    std::array<double, 3> sum{0.0, 0.0, 0.0};
    int64_t used = 0;
    for (int32_t i = 0; i < gridRows; ++i) {
        for (int32_t k = 0; k < gridCols; ++k) {
            if (Label(i, k) == -1)
                continue;
            ++used;
            for (int r = i * cellSize; r < std::min(image.rows, (i + 1) * cellSize); ++r) {
                const uint8_t* row = image.ptr<uint8_t>(r);
                for (int c = k * cellSize; c < std::min(image.cols, (k + 1) * cellSize); ++c) {
                    sum[0] += row[4 * c];
                    sum[1] += row[4 * c + 1];
                    sum[2] += row[4 * c + 2];
                }
            }
        }
    }
    if (used == 0)
        return {0.0, 0.0, 0.0};
    const double divisor = double(cellSize) * double(used) * double(cellSize);
    return {sum[0] / divisor, sum[1] / divisor, sum[2] / divisor};
}

EdgeLineCoefficients TriangleEdgeLine(const std::array<std::array<float, 2>, 3>& corners, int i, int j)
{
    // The three indices sum to 3, so k is the remaining corner; i and j must differ.
    const int k = 3 - i - j;
    const auto away = [](float from, float third) { return from > third ? 0.5 : (from < third ? -0.5 : 0.0); };
    const double r1 = corners[i][0] + away(corners[i][0], corners[k][0]);
    const double c1 = corners[i][1] + away(corners[i][1], corners[k][1]);
    const double r2 = corners[j][0] + away(corners[j][0], corners[k][0]);
    const double c2 = corners[j][1] + away(corners[j][1], corners[k][1]);
    EdgeLineCoefficients line;
    // Corners (0,0), (0,4), (4,0) with i = 0 and j = 1 move the ends to (-0.5, 0) and (-0.5, 4.5),
    // so a = 0, b = -4.5, c = -2.25. The third corner evaluates to -20.25; swapping i and j flips
    // the sign.
    line.a = r2 - r1;
    line.b = c1 - c2;
    line.c = c2 * r1 - c1 * r2;
    return line;
}
