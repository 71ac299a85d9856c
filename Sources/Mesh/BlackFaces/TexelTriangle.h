#pragma once

#include <opencv2/core.hpp>

#include <array>
#include <utility>
#include <vector>

// A triangle of texels in an 8-bit image of 3 or 4 interleaved channels, its
// rasterisation and the nearest-texel copy of one triangle onto another.
namespace vblack {

struct TexelPoint
{
    int x = 0; // column
    int y = 0; // row
};

class TexelTriangle
{
public:
    TexelTriangle() = default;
    TexelTriangle(const std::array<TexelPoint, 3>& corners, cv::Mat* image) : corners(corners), image(image) {}

    // Weights (a, b) of corners 0 and 1 for texel i of the list; corner 2
    // weighs 1 - a - b. A rank-deficient system leaves undetermined weights 0.
    std::pair<float, float> Barycentric(size_t i) const;
    std::pair<float, float> Barycentric(const TexelPoint& texel) const;
    // Keeps texels on or inside the triangle (closed) or strictly inside
    // (open), in their order.
    void KeepClosed();
    void KeepOpen();
    // Appends the covered texels, rows top to bottom and each row left to
    // right, then filters them; a triangle on one row is not filtered.
    void Rasterize(bool open);

    std::array<TexelPoint, 3> corners{};
    cv::Mat* image = nullptr;
    std::vector<TexelPoint> texels;
};

// Every corner clamped to [0, columns - 1] x [0, rows - 1] of its image.
void ClampCorners(TexelTriangle& triangle);

// Fills each texel of the destination triangle with the source texel at the
// barycentrically matching place (no filtering). Corners are clamped into
// their images first and every texel read or written is clamped again, so a
// texture coordinate of exactly u = 1 or v = 0 stays inside both images.
// Nothing is written when either image is empty or the channel counts differ.
void TransferTexels(TexelTriangle source, TexelTriangle destination);

} // namespace vblack
