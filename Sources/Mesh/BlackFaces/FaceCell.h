#pragma once

#include <opencv2/core.hpp>

#include <array>
#include <vector>

// The 7 x 7 texel cell that colours one black face: a triangle of texels
// whose edges hold samples of the coloured neighbours' edges and whose
// interior is interpolated between them.
namespace vblack {

constexpr int kCellSide = 7;
constexpr int kCellStep = 14;
constexpr size_t kDistanceTableSize = 117649; // 7^6

struct LatticeNode
{
    std::array<int, 3> coordinates{};
    std::array<double, 4> colour{0.0, 0.0, 0.0, 255.0}; // blue, green, red, alpha
};

// Lattice coordinates of cell texel (row, column): they always sum to 11.
std::array<int, 3> LatticeCoordinates(int row, int column);
// Sum of the two smallest coordinate differences, for every pair of
// lattice points (index a*7^5 + b*7^4 + c*7^3 + x*7^2 + y*7 + z).
std::vector<float> BuildDistanceTable();

struct FaceCell
{
    int rotation = 0;
    int colouredEdges = 0; // K
    // Lists 0..5: left node (texel (j, 0)) and diagonal node (texel
    // (j, j + 1)); list 6: bottom nodes (texels (6, j + 1)).
    std::array<LatticeNode, 6> left;
    std::array<LatticeNode, 6> diagonal;
    std::array<LatticeNode, 6> bottom;
    // Row R = 1..5 holds texels (R, 1) .. (R, R).
    std::array<std::vector<LatticeNode>, 5> interior;

    FaceCell();
    void Interpolate(const std::vector<float>& distances);
    cv::Mat Render() const;
};

} // namespace vblack
