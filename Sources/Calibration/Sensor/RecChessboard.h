#pragma once

#include "recorder/RecPointCloud.h"

#include <cstdint>
#include <utility>
#include <vector>

class RecFrameData;
class RecFrameSet;

// The inner corners of a chessboard seen by one depth sensor: pixel, depth,
// 3D position and colour of every corner, row by row from the first corner,
// with the board's measured cell and board sizes. Positions follow the
// field-of-view conversion of the recorder. No lock.
class RecChessboard
{
public:
    RecChessboard() = default;
    ~RecChessboard() = default;

    // From the colour and depth parts of a frame set: normalised depth under
    // each corner with the sensor's corrections. flip (or the sensor's
    // "CALIB_FLIP") turns the corner order by half a turn.
    bool FindCorners(const RecFrameSet& frameSet, int columns, int rows, bool refine, bool flip);
    // From one picture whose "PROP_FOCAL_LENGTH_PX" is known: each corner's
    // depth in units of the chessboard setting's cell width. Appends to the
    // points.
    bool FindCornersInImage(const RecFrameData& part, int columns, int rows);
    // Fields of view of the focal length, and corner depths at which
    // neighbours lie one cell apart. Always true.
    bool PlaceCornersByFocalLength(float focalLength, float cellWidth);
    void RecomputePoints();
    // Median row and column lengths; false without a complete row or column.
    bool Measure();
    // Unit normal and distance (n . p = d) of the valid corners.
    bool ComputePlane(float& distance, float normal[3]) const;

    bool GetCorner(int column, int row, RecPoint& out) const;
    bool GetCornerAt(int index, RecPoint& out) const;
    bool IsCornerValid(int index) const;
    bool GetOuterCorners(float first[3], float lastOfFirstRow[3], float last[3], float firstOfLastRow[3]) const;
    bool FindFirstCommonCorner(const RecChessboard& other, RecPoint& mine, RecPoint& theirs) const;
    bool FindLastCommonCorner(const RecChessboard& other, RecPoint& mine, RecPoint& theirs) const;

    float CellWidth() const { return m_cellWidth; }
    float CellHeight() const { return m_cellHeight; }
    float BoardWidth() const { return m_boardWidth; }
    float BoardHeight() const { return m_boardHeight; }
    float HorizontalFov() const { return static_cast<float>(m_horizontalFov); }
    float VerticalFov() const { return static_cast<float>(m_verticalFov); }
    void SetFov(double horizontal, double vertical)
    {
        m_horizontalFov = horizontal;
        m_verticalFov = vertical;
    }
    int Columns() const { return m_columns; }
    int Rows() const { return m_rows; }
    int ImageWidth() const { return m_imageWidth; }
    int ImageHeight() const { return m_imageHeight; }
    const std::vector<RecPoint>& Points() const { return m_points; }
    const std::vector<std::pair<std::int32_t, std::int32_t>>& ColourPixels() const { return m_colourPixels; }
    struct ImageCorner
    {
        float x = 0, y = 0, z = 0;
    };
    const std::vector<ImageCorner>& ImageCorners() const { return m_imageCorners; }

    static bool IsValid(const RecPoint& p) { return p.depth > 0.0f && p.z >= 0.00001f; }

private:
    bool FindCommonCorner(const RecChessboard& other, bool fromLast, RecPoint& mine, RecPoint& theirs) const;

    std::vector<RecPoint> m_points;
    std::vector<std::pair<std::int32_t, std::int32_t>> m_colourPixels;
    std::vector<ImageCorner> m_imageCorners;
    std::int32_t m_columns = 0;
    std::int32_t m_rows = 0;
    double m_horizontalFov = 0.0;
    double m_verticalFov = 0.0;
    std::int32_t m_imageWidth = 0;
    std::int32_t m_imageHeight = 0;
    float m_cellWidth = 0.0f;
    float m_cellHeight = 0.0f;
    float m_boardWidth = 0.0f;
    float m_boardHeight = 0.0f;
};
