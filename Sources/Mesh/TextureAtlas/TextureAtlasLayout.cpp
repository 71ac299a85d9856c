#include "Sources/Mesh/TextureAtlas/TextureAtlasLayout.h"

#include <opencv2/core.hpp>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

TextureAtlasLayout::TextureAtlasLayout(const std::vector<TextureBitmap>& textures, int32_t textureScale,
                                       int32_t pageSize, int32_t cellSize_)
    : cellSize(cellSize_ > 0 ? cellSize_ : 1)
{
    sourceTextures.reserve(textures.size());
    for (size_t i = 0; i < textures.size(); ++i)
        sourceTextures.emplace_back(textures[i], static_cast<int32_t>(i), cellSize, textureScale);
    const int side = std::max(pageSize, 0);
    pages.emplace_back(side, side, CV_8UC4, cv::Scalar(0, 0, 0, 0));
}

void TextureAtlasLayout::MarkUsedTriangle(int32_t textureIndex, const std::array<std::array<int32_t, 2>, 3>& corners)
{
    if (textureIndex < 0 || static_cast<size_t>(textureIndex) >= sourceTextures.size())
        return;
    AtlasSourceTexture& texture = sourceTextures[static_cast<size_t>(textureIndex)];
    std::array<std::array<int32_t, 2>, 3> p = corners;
    const auto order = [&p](int a, int b) {
        if (p[b][0] < p[a][0] || (p[b][0] == p[a][0] && p[b][1] < p[a][1]))
            std::swap(p[a], p[b]);
    };
    order(1, 2);
    order(0, 1);
    order(1, 2);

    // Margins in cells: the tallest and widest triangle of the texture, so
    // that tiles of a split chart overlap by at least one whole triangle.
    // (64-bit: stray corners must not overflow.)
    const int64_t cs = cellSize;
    const auto widen = [](int32_t& margin, int64_t cells) {
        margin = static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(margin, cells), INT32_MAX));
    };
    widen(texture.rowMargin, (int64_t(p[2][0]) - p[0][0]) / cs + 1);
    const int64_t d = std::max({std::llabs(int64_t(p[1][1]) - p[0][1]), std::llabs(int64_t(p[2][1]) - p[1][1]),
                                std::llabs(int64_t(p[2][1]) - p[0][1])});
    widen(texture.colMargin, d / cs + 1);

    std::array<std::array<float, 2>, 3> f;
    for (int k = 0; k < 3; ++k)
        f[k] = {float(p[k][0]), float(p[k][1])};
    const EdgeLineCoefficients edges[3] = {TriangleEdgeLine(f, 0, 1), TriangleEdgeLine(f, 1, 2),
                                           TriangleEdgeLine(f, 2, 0)};
    const int opposite[3] = {2, 0, 1};
    double oppositeValue[3];
    for (int e = 0; e < 3; ++e)
        oppositeValue[e] = edges[e].At(f[opposite[e]][0], f[opposite[e]][1]);

    // The grown triangle reaches half a pixel beyond its corners on every
    // side: its corners are the centres of the pixels next to the corner
    // pixels, one before the first row or column too. The walk starts
    // there, or a sharp corner pointing up or left would leave its own
    // pixel (and cell) unmarked.
    // Pixels beyond the grid cannot mark a cell; clipping keeps a stray
    // corner from costing a walk over millions of pixels.
    const int64_t rowFirst = std::max<int64_t>(int64_t(p[0][0]) - 1, -1);
    const int64_t rowLast = std::min<int64_t>(int64_t(p[2][0]) + 1, int64_t(texture.gridRows) * cs);
    const int64_t colFirst = std::max<int64_t>(int64_t(std::min({p[0][1], p[1][1], p[2][1]})) - 1, -1);
    const int64_t colLast = std::min<int64_t>(int64_t(std::max({p[0][1], p[1][1], p[2][1]})) + 1,
                                              int64_t(texture.gridCols) * cs);
    for (int32_t col = int32_t(colFirst); col <= colLast; ++col) {
        for (int32_t row = int32_t(rowFirst); row <= rowLast; ++row) {
            bool inside = true;
            for (int e = 0; e < 3 && inside; ++e) {
                const double v = edges[e].At(row + 0.5, col + 0.5);
                inside = (v >= 0 && oppositeValue[e] >= 0) || (v <= 0 && oppositeValue[e] <= 0);
            }
            if (!inside)
                continue;
            for (int32_t pr = row - 1; pr <= row + 1; ++pr) {
                for (int32_t pc = col - 1; pc <= col + 1; ++pc) {
                    const int32_t cellRow = static_cast<int32_t>(pr / cs);
                    const int32_t cellCol = static_cast<int32_t>(pc / cs);
                    if (!texture.InGrid(cellRow, cellCol))
                        continue;
                    // Label 0 already means "in the used set" while marking.
                    int32_t& label = texture.Label(cellRow, cellCol);
                    if (label == 0)
                        continue;
                    label = 0;
                    texture.usedCells.insert({cellRow, cellCol});
                }
            }
        }
    }
}

void TextureAtlasLayout::ComputeFillColor()
{
    std::array<double, 3> sum{0.0, 0.0, 0.0};
    int count = 0;
    for (const AtlasSourceTexture& texture : sourceTextures) {
        // A texture without used cells has no mean and adds nothing.
        if (texture.kind != 1 || texture.usedCells.empty())
            continue;
        const std::array<double, 3> mean = texture.MeanUsedColor();
        for (int k = 0; k < 3; ++k)
            sum[k] += mean[k];
        ++count;
    }
    if (count == 0)
        fillColor = {0.0, 0.0, 0.0, 0.0};
    else
        fillColor = {sum[0] / count, sum[1] / count, sum[2] / count, 0.0};
}

void TextureAtlasLayout::FillPages()
{
    const int side = PageSize();
    const cv::Scalar colour(fillColor[0], fillColor[1], fillColor[2], 0.0);
    for (cv::Mat& page : pages)
        page = cv::Mat(side, side, CV_8UC4, colour);
}

void TextureAtlasLayout::ResetLabels()
{
    for (AtlasSourceTexture& texture : sourceTextures)
        std::fill(texture.labels.begin(), texture.labels.end(), -1);
}

int32_t TextureAtlasLayout::GetChartAt(const AtlasCell& cell, int32_t textureIndex) const
{
    if (textureIndex < 0 || static_cast<size_t>(textureIndex) >= sourceTextures.size())
        return -1;
    const AtlasSourceTexture& texture = sourceTextures[static_cast<size_t>(textureIndex)];
    return texture.InGrid(cell.first, cell.second) ? texture.Label(cell.first, cell.second) : -1;
}
