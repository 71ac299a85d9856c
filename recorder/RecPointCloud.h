#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

// One point of a cloud laid over a depth grid; 44 bytes, stored in this
// order by the raw dump.
struct RecPoint
{
    float x = 0, y = 0, z = 0;
    float nx = 0, ny = 0, nz = 0;
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    std::int32_t column = 0;
    std::int32_t row = 0;
    // The converted depth the point's z was made from.
    float depth = 0;
    // 0 normal, 255 sparse, 1 cut away by a box crop.
    std::int32_t mark = 0;
};
static_assert(sizeof(RecPoint) == 44, "the raw dump stores points as 44-byte records");

// A plane (d, nx, ny, nz) with unit normal; signed distance n . p - d.
struct RecPlane
{
    float d = 0, nx = 0, ny = 0, nz = 0;

    static RecPlane FromNormal(float nx, float ny, float nz, float distance);
    static RecPlane FromPoints(const RecPoint& p0, const RecPoint& p1, const RecPoint& p2);
    float SignedDistance(float x, float y, float z) const { return nx * x + ny * y + nz * z - d; }
};

// The points of one depth frame and the grid from pixel to point. Every
// point's (column, row) cell holds its index and no other cell does.
class RecPointCloud
{
public:
    std::int32_t width = 0;
    std::int32_t height = 0;
    float hfov = 0;
    float vfov = 0;
    std::vector<RecPoint> points;
    std::vector<std::int32_t> grid;

    // Empties both arrays; size and fields of view stay.
    void Init();
    void Free();

    RecPoint& GetPoint(int i) { return points[static_cast<std::size_t>(i)]; }
    const RecPoint& GetPoint(int i) const { return points[static_cast<std::size_t>(i)]; }
    int GetPointCount() const { return static_cast<int>(points.size()); }
    bool HasPoints() const { return !points.empty(); }
    const RecPoint* GridPointAt(int column, int row) const;
    int GridIndexAt(int column, int row) const;
    // Indices of the points in [column - radius, column + radius) x
    // [row - radius, row + radius), columns in the outer loop.
    void WindowIndices(int column, int row, int radius, std::vector<int>& out) const;

    void PushPoint(const RecPoint& point) { points.push_back(point); }
    void ClearPoints();
    // Size-sized grid of -1, then every point written into its cell.
    void ResetGrid();
    void RebuildGrid();
    void RemovePoint(int i);
    void RemovePointAt(int column, int row);
    void RemoveMarked();
    void ClearMarks();

    // Stores the angles and recomputes every point with positive depth.
    void SetFov(float horizontal, float vertical);
    float NeighbourRatio(const RecPoint& point, int radius, float tolerance) const;
    bool FindSparsePoints(int radius, float minRatio, std::vector<int>& out) const;
    void MarkSparsePoints(int radius, float minRatio);
    float MedianDepthAround(int column, int row, int radius) const;
    void SmoothDepth(int radius);
    bool HasNormals() const;
    void FlipNormals();
    // transform: row-major 4x4.
    void OrientNormalsTowards(const float transform[16], const float viewpoint[3]);
    void CropToBox(const RecPoint& p0, const RecPoint& p1, const RecPoint& p2, const RecPoint& p3,
                   float maxDistance);
    bool FitLocalPlane(int column, int row, int radius, RecPlane& plane) const;

    // Little-endian: width, height, hfov, vfov, count, points, grid cells.
    // Loading checks every count against the bytes left in the file and
    // every cell against the points, and changes nothing on failure.
    bool SaveDump(std::FILE* file) const;
    bool LoadDump(std::FILE* file);

private:
    void Recompute(RecPoint& p) const;
};
