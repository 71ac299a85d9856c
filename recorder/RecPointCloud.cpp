#include "recorder/RecPointCloud.h"

#include "recorder/PointConversion.h"

#include <algorithm>
#include <cmath>
#include <cstring>

RecPlane RecPlane::FromNormal(float nx, float ny, float nz, float distance)
{
    RecPlane plane;
    const float length = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (length <= 0)
        return plane;
    plane.nx = nx / length;
    plane.ny = ny / length;
    plane.nz = nz / length;
    plane.d = distance / length;
    return plane;
}

RecPlane RecPlane::FromPoints(const RecPoint& p0, const RecPoint& p1, const RecPoint& p2)
{
    const float ax = p1.x - p0.x, ay = p1.y - p0.y, az = p1.z - p0.z;
    const float bx = p2.x - p0.x, by = p2.y - p0.y, bz = p2.z - p0.z;
    float nx = ay * bz - az * by, ny = az * bx - ax * bz, nz = ax * by - ay * bx;
    const float length = std::sqrt(nx * nx + ny * ny + nz * nz);
    RecPlane plane;
    if (length <= 0)
        return plane;
    plane.nx = nx / length;
    plane.ny = ny / length;
    plane.nz = nz / length;
    plane.d = plane.nx * p0.x + plane.ny * p0.y + plane.nz * p0.z;
    return plane;
}

void RecPointCloud::Init()
{
    points.clear();
    grid.clear();
}

void RecPointCloud::Free()
{
    std::vector<RecPoint>().swap(points);
    std::vector<std::int32_t>().swap(grid);
}

int RecPointCloud::GridIndexAt(int column, int row) const
{
    if (column < 0 || row < 0 || column >= width || row >= height)
        return -1;
    const std::size_t cell = static_cast<std::size_t>(row) * width + column;
    if (cell >= grid.size())
        return -1;
    return grid[cell];
}

const RecPoint* RecPointCloud::GridPointAt(int column, int row) const
{
    const int index = GridIndexAt(column, row);
    return index >= 0 && index < GetPointCount() ? &points[static_cast<std::size_t>(index)] : nullptr;
}

void RecPointCloud::WindowIndices(int column, int row, int radius, std::vector<int>& out) const
{
    for (int c = column - radius; c < column + radius; ++c)
        for (int r = row - radius; r < row + radius; ++r) {
            const int index = GridIndexAt(c, r);
            if (index >= 0)
                out.push_back(index);
        }
}

void RecPointCloud::ClearPoints()
{
    points.clear();
    grid.clear();
}

void RecPointCloud::ResetGrid()
{
    grid.assign(static_cast<std::size_t>(std::max(width, 0)) * std::max(height, 0), -1);
}

void RecPointCloud::RebuildGrid()
{
    ResetGrid();
    for (int i = 0; i < GetPointCount(); ++i) {
        const RecPoint& p = points[static_cast<std::size_t>(i)];
        if (p.column >= 0 && p.row >= 0 && p.column < width && p.row < height)
            grid[static_cast<std::size_t>(p.row) * width + p.column] = i;
    }
}

void RecPointCloud::RemovePoint(int i)
{
    if (i < 0 || i >= GetPointCount())
        return;
    points.erase(points.begin() + i);
    RebuildGrid();
}

void RecPointCloud::RemovePointAt(int column, int row)
{
    const int index = GridIndexAt(column, row);
    if (index >= 0)
        RemovePoint(index);
}

void RecPointCloud::RemoveMarked()
{
    points.erase(std::remove_if(points.begin(), points.end(), [](const RecPoint& p) { return p.mark != 0; }),
                 points.end());
    RebuildGrid();
}

void RecPointCloud::ClearMarks()
{
    for (RecPoint& p : points)
        p.mark = 0;
}

void RecPointCloud::Recompute(RecPoint& p) const
{
    const RecPoint q = PixelToPointByFov(p.column, p.row, p.depth, hfov, vfov, width, height);
    p.x = q.x;
    p.y = q.y;
    p.z = q.z;
}

void RecPointCloud::SetFov(float horizontal, float vertical)
{
    hfov = horizontal;
    vfov = vertical;
    for (RecPoint& p : points)
        if (p.depth > 0)
            Recompute(p);
}

float RecPointCloud::NeighbourRatio(const RecPoint& point, int radius, float tolerance) const
{
    const int c0 = std::max(point.column - radius, 0), c1 = std::min(point.column + radius, width);
    const int r0 = std::max(point.row - radius, 0), r1 = std::min(point.row + radius, height);
    int count = 0;
    for (int c = c0; c < c1; ++c)
        for (int r = r0; r < r1; ++r) {
            const RecPoint* q = GridPointAt(c, r);
            if (q && std::fabs(q->depth - point.depth) <= tolerance)
                ++count;
        }
    const int cells = std::max(c1 - c0, 0) * std::max(r1 - r0, 0);
    return cells > 0 ? static_cast<float>(count) / static_cast<float>(cells) : static_cast<float>(count);
}

bool RecPointCloud::FindSparsePoints(int radius, float minRatio, std::vector<int>& out) const
{
    out.clear();
    for (int i = 0; i < GetPointCount(); ++i)
        if (NeighbourRatio(points[static_cast<std::size_t>(i)], radius, 0.004f) < minRatio)
            out.push_back(i);
    return true;
}

void RecPointCloud::MarkSparsePoints(int radius, float minRatio)
{
    std::vector<int> sparse;
    FindSparsePoints(radius, minRatio, sparse);
    for (int i : sparse)
        points[static_cast<std::size_t>(i)].mark = 255;
    RemoveMarked();
}

float RecPointCloud::MedianDepthAround(int column, int row, int radius) const
{
    std::vector<float> depths;
    for (int c = std::max(column - radius, 0); c < std::min(column + radius, width); ++c)
        for (int r = std::max(row - radius, 0); r < std::min(row + radius, height); ++r)
            if (const RecPoint* p = GridPointAt(c, r))
                depths.push_back(p->depth);
    if (depths.empty())
        return 0;
    std::sort(depths.begin(), depths.end());
    return depths[depths.size() / 2];
}

static float MeanColour(const RecPoint& p)
{
    return (static_cast<float>(p.r) + p.g + p.b) / 3.0f;
}

void RecPointCloud::SmoothDepth(int radius)
{
    const int s = radius * radius;
    const float sigma = static_cast<float>(static_cast<int>(2 * s)) / 5.0f;
    std::vector<float> newDepth(points.size(), 0.0f);
    std::vector<float> window;
    for (int column = radius; column < width - radius; ++column)
        for (int row = radius; row < height - radius; ++row) {
            const int centreIndex = GridIndexAt(column, row);
            if (centreIndex < 0)
                continue;
            const RecPoint& centre = points[static_cast<std::size_t>(centreIndex)];
            const float centreColour = MeanColour(centre);
            if (centreColour <= 0)
                continue;
            window.clear();
            for (int dc = -radius; dc <= radius; ++dc)
                for (int dr = -radius; dr <= radius; ++dr)
                    if (const RecPoint* q = GridPointAt(column + dc, row + dr))
                        window.push_back(q->depth);
            std::sort(window.begin(), window.end());
            const float median = window[window.size() / 2];
            const float limit = 0.5f / static_cast<float>(width) * static_cast<float>(radius);
            double weightSum = 0, depthSum = 0;
            for (int dc = -radius; dc <= radius; ++dc)
                for (int dr = -radius; dr <= radius; ++dr) {
                    const RecPoint* q = GridPointAt(column + dc, row + dr);
                    if (!q || std::fabs(median - q->depth) > limit)
                        continue;
                    const float colourDelta = MeanColour(*q) - centreColour;
                    const double weight = (sigma > 0 ? std::exp(-(dc * dc + dr * dr) / sigma) : 1.0)
                                          * std::exp(-(colourDelta * colourDelta) / 16.0);
                    weightSum += weight;
                    depthSum += weight * q->depth;
                }
            if (weightSum > 0)
                newDepth[static_cast<std::size_t>(centreIndex)] = static_cast<float>(depthSum / weightSum);
        }
    for (std::size_t i = 0; i < points.size(); ++i)
        if (newDepth[i] > 0)
            points[i].depth = newDepth[i];
    for (RecPoint& p : points)
        if (p.depth > 0)
            Recompute(p);
}

bool RecPointCloud::HasNormals() const
{
    if (points.empty())
        return false;
    for (const RecPoint& p : points)
        if (p.nx * p.nx + p.ny * p.ny + p.nz * p.nz < 0.0001f)
            return false;
    return true;
}

void RecPointCloud::FlipNormals()
{
    for (RecPoint& p : points) {
        p.nx = -p.nx;
        p.ny = -p.ny;
        p.nz = -p.nz;
    }
}

void RecPointCloud::OrientNormalsTowards(const float m[16], const float viewpoint[3])
{
    if (points.empty())
        return;
    double sx = 0, sy = 0, sz = 0;
    for (const RecPoint& p : points) {
        sx += p.nx;
        sy += p.ny;
        sz += p.nz;
    }
    const double n = static_cast<double>(points.size());
    const double v[4] = {sx / n, sy / n, sz / n, 1.0};
    double mapped[4];
    for (int r = 0; r < 4; ++r)
        mapped[r] = m[r * 4] * v[0] + m[r * 4 + 1] * v[1] + m[r * 4 + 2] * v[2] + m[r * 4 + 3] * v[3];
    if (mapped[3] != 0)
        for (int i = 0; i < 3; ++i)
            mapped[i] /= mapped[3];
    if (mapped[0] * viewpoint[0] + mapped[1] * viewpoint[1] + mapped[2] * viewpoint[2] < 0)
        FlipNormals();
}

void RecPointCloud::CropToBox(const RecPoint& p0, const RecPoint& p1, const RecPoint& p2, const RecPoint& p3,
                              float maxDistance)
{
    const RecPlane base = RecPlane::FromPoints(p0, p1, p2);
    const RecPoint corners[4] = {p0, p1, p2, p3};
    RecPlane sides[4];
    for (int i = 0; i < 4; ++i) {
        const RecPoint& a = corners[i];
        const RecPoint& b = corners[(i + 1) % 4];
        RecPoint lifted = a;
        lifted.x += base.nx * 0.1f;
        lifted.y += base.ny * 0.1f;
        lifted.z += base.nz * 0.1f;
        sides[i] = RecPlane::FromPoints(a, b, lifted);
    }
    ClearMarks();
    for (RecPoint& p : points) {
        bool outside = std::fabs(base.SignedDistance(p.x, p.y, p.z)) > maxDistance;
        for (const RecPlane& side : sides)
            outside = outside || side.SignedDistance(p.x, p.y, p.z) < 0;
        if (outside)
            p.mark = 1;
    }
    RemoveMarked();
}

bool RecPointCloud::FitLocalPlane(int column, int row, int radius, RecPlane& plane) const
{
    double sx = 0, sy = 0, sz = 0;
    int kept = 0;
    std::vector<float> depths;
    for (int c = column - radius; c < column + radius; ++c)
        for (int r = row - radius; r < row + radius; ++r) {
            const RecPoint* p0 = GridPointAt(c, r);
            const RecPoint* p1 = GridPointAt(c + 1, r);
            const RecPoint* p2 = GridPointAt(c + 1, r + 1);
            if (!p0 || !p1 || !p2)
                continue;
            const float ax = 1, ay = 0, az = p1->depth - p0->depth;
            const float bx = 1, by = 1, bz = p2->depth - p0->depth;
            float nx = ay * bz - az * by, ny = az * bx - ax * bz, nz = ax * by - ay * bx;
            const float length = std::sqrt(nx * nx + ny * ny + nz * nz);
            if (length <= 0)
                continue;
            nx /= length;
            ny /= length;
            nz /= length;
            // A unit normal; the test drops triangles whose normal degenerated.
            if (std::sqrt(nx * nx + ny * ny + nz * nz) <= 0.9f)
                continue;
            sx += nx;
            sy += ny;
            sz += nz;
            ++kept;
            depths.push_back(p0->depth);
            depths.push_back(p1->depth);
            depths.push_back(p2->depth);
        }
    if (kept <= 1)
        return false;
    const double length = std::sqrt(sx * sx + sy * sy + sz * sz);
    if (length <= 0)
        return false;
    std::sort(depths.begin(), depths.end());
    plane.nx = static_cast<float>(sx / length);
    plane.ny = static_cast<float>(sy / length);
    plane.nz = static_cast<float>(sz / length);
    plane.d = static_cast<float>(-depths[depths.size() / 2] / length);
    return true;
}

bool RecPointCloud::SaveDump(std::FILE* file) const
{
    if (!file)
        return false;
    const std::int32_t count = GetPointCount();
    bool ok = std::fwrite(&width, 4, 1, file) == 1 && std::fwrite(&height, 4, 1, file) == 1
              && std::fwrite(&hfov, 4, 1, file) == 1 && std::fwrite(&vfov, 4, 1, file) == 1
              && std::fwrite(&count, 4, 1, file) == 1;
    if (ok && count > 0)
        ok = std::fwrite(points.data(), sizeof(RecPoint), points.size(), file) == points.size();
    std::vector<std::int32_t> cells = grid;
    cells.resize(static_cast<std::size_t>(std::max(width, 0)) * std::max(height, 0), -1);
    if (ok && !cells.empty())
        ok = std::fwrite(cells.data(), 4, cells.size(), file) == cells.size();
    return ok;
}

bool RecPointCloud::LoadDump(std::FILE* file)
{
    if (!file)
        return false;
    const long start = std::ftell(file);
    if (start < 0 || std::fseek(file, 0, SEEK_END) != 0)
        return false;
    const long end = std::ftell(file);
    if (end < start || std::fseek(file, start, SEEK_SET) != 0)
        return false;
    std::int64_t remaining = end - start;

    std::int32_t w = 0, h = 0, count = 0;
    float hf = 0, vf = 0;
    if (std::fread(&w, 4, 1, file) != 1 || std::fread(&h, 4, 1, file) != 1 || std::fread(&hf, 4, 1, file) != 1
        || std::fread(&vf, 4, 1, file) != 1 || std::fread(&count, 4, 1, file) != 1)
        return false;
    remaining -= 20;
    if (w < 0 || h < 0 || count < 0)
        return false;
    const std::int64_t cells = static_cast<std::int64_t>(w) * h;
    // Compared piecewise: the cell count of a forged header overflows when
    // multiplied by the cell size.
    if (cells > remaining / 4 || static_cast<std::int64_t>(count) * 44 > remaining - cells * 4)
        return false;
    std::vector<RecPoint> loaded(static_cast<std::size_t>(count));
    if (count > 0 && std::fread(loaded.data(), sizeof(RecPoint), loaded.size(), file) != loaded.size())
        return false;
    std::vector<std::int32_t> cellValues(static_cast<std::size_t>(cells));
    if (cells > 0 && std::fread(cellValues.data(), 4, cellValues.size(), file) != cellValues.size())
        return false;
    for (std::int32_t& v : cellValues)
        if (v < -1 || v >= count)
            return false;
    width = w;
    height = h;
    hfov = hf;
    vfov = vf;
    points.swap(loaded);
    grid.swap(cellValues);
    return true;
}
