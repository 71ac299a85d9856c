#pragma once

#include "Sources/Mesh/TextureAtlas/AtlasRecords.h"

#include <opencv2/core/mat.hpp>

#include <array>
#include <cstdint>
#include <vector>

// One source texture of a layout: its pixels (alpha forced to 255, reduced
// by the texture scale for kinds 1, 3 and 4), the grid of cell labels
// (-1 free, 0 used while marking, then the chart index) and the used cells.
class AtlasSourceTexture
{
public:
    // Copies width x height x 4 bytes of the texture. A texture whose
    // pixels are missing or shorter than its size gets an empty image and
    // still its label grid (sizes from the record).
    AtlasSourceTexture(const TextureBitmap& texture, int32_t index, int32_t cellSize, int32_t textureScale);

    int32_t textureIndex = 0;
    int32_t kind = 0;
    cv::Mat image; // CV_8UC4, B, G, R, A
    int32_t gridRows = 0;
    int32_t gridCols = 0;
    std::vector<int32_t> labels; // gridRows x gridCols, row-major
    AtlasCellSet usedCells;
    int32_t cellSize = 1;
    int32_t colMargin = 0;
    int32_t rowMargin = 0;

    bool InGrid(int32_t row, int32_t col) const { return row >= 0 && col >= 0 && row < gridRows && col < gridCols; }
    int32_t& Label(int32_t row, int32_t col) { return labels[static_cast<size_t>(row) * gridCols + col]; }
    int32_t Label(int32_t row, int32_t col) const { return labels[static_cast<size_t>(row) * gridCols + col]; }

    // Mean blue, green and red of the labelled cells, each cell counted as
    // a full cellSize x cellSize block; zeros when no cell is labelled.
    std::array<double, 3> MeanUsedColor() const;
};

// The line a*column + b*row + c = 0 through corners i and j (points are
// (row, column)), each end moved half a pixel away from the third corner.
struct EdgeLineCoefficients
{
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
    double At(double row, double col) const { return a * col + b * row + c; }
};
EdgeLineCoefficients TriangleEdgeLine(const std::array<std::array<float, 2>, 3>& corners, int i, int j);
