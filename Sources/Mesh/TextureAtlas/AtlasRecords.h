#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <utility>
#include <vector>

// One texture as a plain record, copied by value. It does not own the
// pixels of shots and imported textures (their owner keeps them alive for
// the job); pages handed out as textures keep their copied bytes in
// `owned`, shared by every copy of the record.
struct TextureBitmap
{
    int64_t width = 0;
    int64_t height = 0;
    int32_t kind = 0;
    const uint8_t* pixels = nullptr; // B, G, R, A; top row first
    int64_t byteCount = 0;
    std::shared_ptr<const std::vector<uint8_t>> owned;
};

// One face of the job's mesh copy.
struct AtlasFace
{
    int32_t positions[3] = {-1, -1, -1};
    int32_t texCoords[3] = {-1, -1, -1};
    int32_t normals[3] = {-1, -1, -1};
    int32_t textureIndex = 0; // face tag + 1; 0: no texture
};

// (row, column); std::set keeps them ordered by row, then column.
using AtlasCell = std::pair<int32_t, int32_t>;
using AtlasCellSet = std::set<AtlasCell>;

enum AtlasStatus : int32_t
{
    Complete = 0,
    NoPixels = 1,
    NoSpace = 2,
};

// A connected piece of one source texture's used cells, or a tile of one.
struct AtlasChart
{
    AtlasCellSet cells;
    int32_t rowMin = 0;
    int32_t colMin = 0;
    int32_t rowEnd = 0; // one past the last row
    int32_t colEnd = 0;
    int32_t binRow = 0;
    int32_t binCol = 0;
    int32_t pageRow = 0;
    int32_t pageCol = 0;
    int32_t textureIndex = -1;
    int32_t pageIndex = -1;
    int32_t chartId = -1;

    size_t CellCount() const { return cells.size(); }
    int32_t RowExtent() const { return rowEnd - rowMin; }
    int32_t ColExtent() const { return colEnd - colMin; }
    // Adds a cell and widens the bounds (the first cell sets them).
    void AddCell(const AtlasCell& cell);
    // AddCell for every cell of `from` moved by (rows, cols), in order:
    // each row's cells are set in beside the last, found once per row.
    void AddShiftedCells(const AtlasCellSet& from, int32_t rows, int32_t cols);
};

// Orders of the atlas code.
struct ChartsByCellCount
{
    bool operator()(const AtlasChart& a, const AtlasChart& b) const { return a.CellCount() > b.CellCount(); }
};

struct FacesByTextureIndex
{
    bool operator()(const AtlasFace& a, const AtlasFace& b) const { return a.textureIndex < b.textureIndex; }
};

struct UvsByCoordinate
{
    bool operator()(const std::pair<float, float>& a, const std::pair<float, float>& b) const;
};
