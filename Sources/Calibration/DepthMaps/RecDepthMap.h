#pragma once

#include "Sources/Device/RecDeviceInfo.h"
#include "Sources/Utils/BiVector/BiVector.h"
#include "Sources/Utils/KeyCurve/KeyCurve.h"

#include <cstdint>
#include <string>

// A depth sensor's depth map of spline cells: a grid of the sensor's pixels
// in which a pixel may point to a cell (a KeyCurve of depth keys); several
// pixels may share one cell. The map keeps a copy of the device info it was
// made for, whose identifier names it. No lock.
//
// File "<identifier>.ddm" in the working folder, little-endian, no
// signature: int32 W, H and cell count C; C cells, each an int32 key count
// and per key value, tangent and position as float32; then W x H int32 cell
// indices row by row, -1 for a pixel without a cell.
class RecDepthMap
{
public:
    explicit RecDepthMap(const RecDeviceInfo& info);
    ~RecDepthMap();
    RecDepthMap(const RecDepthMap&) = delete;
    RecDepthMap& operator=(const RecDepthMap&) = delete;

    // Stores the size (negative sides count as 0) and resets the map.
    void Init(int width, int height);
    // Every pixel without a cell; every cell deleted.
    void Reset();
    // Adds the key to the pixel's cell, making the cell when the pixel has
    // none. False for a pixel outside the grid.
    bool AddSample(int column, int row, float position, float value);
    // Linear index of the nearest pixel with a cell (the pixel itself when
    // it has one; columns outer, rows inner, the first of equal distances),
    // or -1. A map whose cells no pixel uses logs "RecDepthMap: Algorithm
    // error" for the user.
    int FindNearest(int column, int row) const;
    // Gives every pixel without a cell the cell of its nearest pixel with
    // one: the pixel FindNearest would return, found for all pixels at once
    // by a labelled distance transform.
    void FillHoles();

    // The fixed radial polynomial of a 640 x 480 image about (320, 240);
    // neither the depth nor the cells enter.
    static float GetCorrection(int column, int row, float depth);
    // Each non-zero pixel of a width x height image moved by the pixel's
    // polynomial times (high - low), truncated. Nothing without cells or
    // for an empty depth range.
    void ApplyRadialCorrection(std::uint16_t* image, int low, int high) const;
    // The same with the one polynomial of the cell pixel nearest the centre.
    void ApplyCentreCorrection(std::uint16_t* image, int low, int high) const;
    // The polynomial as grey levels: -0.01 black, 0 at 127, +0.01 white.
    static void RenderCorrection(int width, int height, std::uint8_t* rgb);

    // Replaces size, cells and index by the file's; false, with the map
    // unchanged, for a missing, short or inconsistent file (sizes or counts
    // beyond the bytes left, an index outside -1 .. C - 1).
    bool Load(const std::string& path);
    // "Couldn't create %s file" when the file cannot be made.
    static bool Save(const RecDepthMap& map, const std::string& path);

    std::int32_t Width() const { return m_width; }
    std::int32_t Height() const { return m_height; }
    std::int32_t CellCount() const { return m_cells.Count(); }
    const KeyCurve& Cell(std::int32_t i) const { return *m_cells[i]; }
    // The cell of pixel i (row * width + column), or -1.
    std::int32_t CellIndex(std::int32_t i) const { return m_cellIndex[i]; }
    std::int32_t PixelCount() const { return m_cellIndex.Count(); }

    const RecDeviceInfo& Info() const { return m_info; }
    const std::string& Identifier() const { return m_info.Identifier(); }

private:
    void Swap(RecDepthMap& other);
    void ApplyPolynomial(std::uint16_t* image, int low, int high, bool perPixel, float single) const;

    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
    BiVector<KeyCurve*> m_cells;
    BiVector<std::int32_t> m_cellIndex;
    RecDeviceInfo m_info;
};
