#pragma once

#include "Sources/Mesh/TextureAtlas/AtlasRecords.h"

#include <cstdint>
#include <vector>

// Occupancy grid of cells: 1.0 occupied, 0.0 free; row-major.
struct OccupancyGrid
{
    int32_t rows = 0;
    int32_t cols = 0;
    std::vector<float> values;

    OccupancyGrid() = default;
    OccupancyGrid(int32_t rows_, int32_t cols_)
        : rows(rows_)
        , cols(cols_)
        , values(static_cast<size_t>(rows_) * static_cast<size_t>(cols_), 0.0f)
    {}
    bool Empty() const { return values.empty(); }
    float& At(int32_t r, int32_t c) { return values[static_cast<size_t>(r) * cols + c]; }
    float At(int32_t r, int32_t c) const { return values[static_cast<size_t>(r) * cols + c]; }
};

// Real part of the unnormalised cyclic 2-D convolution of F and G (G has
// F's shape): R x C times the normalised one. Empty when F is empty, when
// the shapes differ or when the transform fails. Runs under one
// process-wide lock.
OccupancyGrid ConvolveGrids(const OccupancyGrid& f, const OccupancyGrid& g);

// A set of offsets as a bitmap over its bounding box: offset (rowBase + i,
// colBase + j) is a member when hit[i * cols + j] is set.
struct OffsetMask
{
    int64_t rowBase = 0;
    int64_t colBase = 0;
    int64_t rows = 0;
    int64_t cols = 0;
    std::vector<uint8_t> hit;

    bool Has(int64_t row, int64_t col) const
    {
        const int64_t i = row - rowBase;
        const int64_t j = col - colBase;
        return i >= 0 && j >= 0 && i < rows && j < cols && hit[static_cast<size_t>(i * cols + j)] != 0;
    }
    AtlasCellSet ToSet() const;
};

// The sums and the collision offsets below as bitmaps, for callers that
// walk them whole (a set of a million offsets costs more than the
// transform).
OffsetMask MinkowskiSumMask(const AtlasCellSet& p, const AtlasCellSet& q);
OffsetMask CollisionOffsetsMask(const AtlasCellSet& a, const AtlasCellSet& b);

// {a + b} over cells a of P and b of Q.
AtlasCellSet MinkowskiSum(const AtlasCellSet& p, const AtlasCellSet& q);
// Offsets t with some b + t in A: {a - b}.
AtlasCellSet CollisionOffsets(const AtlasCellSet& a, const AtlasCellSet& b);
// 4-neighbours of members of S that are not in S.
AtlasCellSet TouchingOffsets(const AtlasCellSet& s);
