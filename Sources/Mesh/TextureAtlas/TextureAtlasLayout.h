#pragma once

#include "Sources/Mesh/TextureAtlas/AtlasRecords.h"
#include "Sources/Mesh/TextureAtlas/AtlasSourceTexture.h"

#include <opencv2/core/mat.hpp>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

// One attempt at an atlas: the source textures with their cell grids, the
// charts cut from their used cells, and the square pages (8-bit B, G, R, A)
// the charts' texels are copied to. The page size is the side of page 0.
class TextureAtlasLayout
{
public:
    TextureAtlasLayout(const std::vector<TextureBitmap>& textures, int32_t textureScale, int32_t pageSize,
                       int32_t cellSize);

    // ---- Used cells and charts ----
    // Marks the cells the triangle's pixels (grown by one pixel) touch and
    // widens the texture's margins; corners are (row, column) pixels.
    void MarkUsedTriangle(int32_t textureIndex, const std::array<std::array<int32_t, 2>, 3>& corners);
    void ComputeFillColor();
    void FillPages();
    void ResetLabels();
    // Fills and returns (a copy of) the chart list, largest first, and
    // labels every used cell with its chart's index; an empty list with
    // status NoSpace when a triangle, chart or tile cannot fit a page.
    std::vector<AtlasChart> ExtractCharts(bool allowSplit, int32_t marginPx);
    // The label of a cell; -1 outside the grid or for an unknown texture.
    int32_t GetChartAt(const AtlasCell& cell, int32_t textureIndex) const;

    // ---- Pages ----
    void CopyChartTexels(const std::vector<AtlasChart>& charts);
    void FillEmptyTexels();
    void GetPagesAsTextures(std::vector<TextureBitmap>& textures) const;
    QString GetPageName(uint64_t index) const;
    bool EncodePages(std::vector<QByteArray>* buffers, QStringList& names, const QString& base) const;
    // False when some page could not be written.
    bool SavePages() const;

    int32_t PageSize() const { return pages.empty() ? 0 : pages.front().rows; }

    std::array<double, 4> fillColor{0.0, 0.0, 0.0, 0.0};
    std::vector<cv::Mat> pages;
    std::vector<AtlasSourceTexture> sourceTextures;
    std::vector<AtlasChart> charts;
    int32_t cellSize = 5;
    AtlasStatus status = Complete;
    QString baseName;

private:
    bool SplitChart(const AtlasChart& chart, AtlasSourceTexture& texture, int32_t marginPx, int32_t& next);
};

// The cells of one source texture cut into 4-connected charts, numbered
// from firstId in the order of their smallest cell.
std::vector<AtlasChart> FindConnectedCharts(const AtlasSourceTexture& texture, int32_t firstId);

// Packing state of one page: the cells of every chart placed so far, in
// bin coordinates, and the shelf the next small chart goes on.
class AtlasBin
{
public:
    AtlasBin(AtlasChart& chart, bool centred, int32_t size);
    bool PlaceOnShelf(AtlasChart& chart);
    // A chart of many cells: among the offsets where it touches the placed
    // cells without overlapping them, the first (row, then column) that
    // keeps the bin's bounding square smallest. False, with nothing
    // changed, when that square would reach the bin's size.
    bool PlaceLargeChart(AtlasChart& chart);

    AtlasChart occupied;
    int32_t size = 0;
    int32_t cursor = 0;
    int32_t shelfTop = 0;
    int32_t shelfBottom = 1;

private:
    void AddChartCells(const AtlasChart& chart);
};
