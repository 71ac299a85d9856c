// The pedestal box: six grids of positions sharing their border rows, their
// faces, the watermark on its sides, and the fake pedestal built from them.
#include "Sources/Mesh/MeshOperations/OrbMeshOperations.h"

#include "Sources/Mesh/RepairHost/MeshRepairHost.h"
#include "Sources/Mesh/MeshOperations/MeshOpsBuildingBlocks.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <QString>

#include <algorithm>
#include <cmath>

using vmesh::Float3;

namespace {

// Appends a closed six-sided box to the mesh and can print the logo on its walls. AddFakePedestal
// drives the work: a small step and the mesh's bounds give the axis values, the sides become grids
// of position indices, and AddGridFaces turns these into triangles. ApplyWatermark then cuts the
// triangles along the logo's borders with SplitByPlane and retextures those inside. The grids hold
// plain indices into m_mesh's positions, so positions must not be removed or reordered before the
// faces exist.
constexpr float kFlatEpsilon = 1.1920929e-7f;

// Positions of the box lattice xs x ys x zs, appended on first use, so the
// grids that meet at an edge of the box share its positions.
class BoxLattice
{
public:
    // The index is sized here, so all three axes must be complete before a lattice is made, and
    // grids must outlive it because only a reference is kept.
    BoxLattice(OrbMesh& mesh, const PedestalGrids& grids)
        : m_mesh(mesh), m_grids(grids), m_index(grids.xs.size() * grids.ys.size() * grids.zs.size(), -1)
    {
    }
    int32_t At(size_t i, size_t j, size_t k)
    {
        int32_t& slot = m_index[(i * m_grids.ys.size() + j) * m_grids.zs.size() + k];
        // A negative slot marks a position not appended yet; later requests for the same lattice
        // point get the stored index.
        if (slot < 0) {
            slot = static_cast<int32_t>(m_mesh.Positions().size());
            m_mesh.AddPosition(Float3{m_grids.xs[i], m_grids.ys[j], m_grids.zs[k]});
        }
        return slot;
    }

private:
    OrbMesh& m_mesh;
    const PedestalGrids& m_grids;
    std::vector<int32_t> m_index;
};

// Row-major grid; each cell's faces have the normal row step x column step,
// so the row and column orders below wind every side outwards.
template <typename Cell>
std::vector<int32_t> MakeGrid(size_t rows, size_t columns, Cell cell)
{
    std::vector<int32_t> grid;
    grid.reserve(rows * columns);
    for (size_t r = 0; r < rows; ++r) {
        for (size_t c = 0; c < columns; ++c)
            grid.push_back(cell(r, c));
    }
    return grid;
}

} // namespace

// Takes a thousandth of the smallest extent, so extents 2, 3 and 0.5 give 0.0005; the lower limit
// keeps the step above zero for a flat mesh.
float OrbMeshOperations::GetPedestalStep()
{
    if (!m_mesh)
        return 0.0001f;
    if (!m_mesh->IsBoundingBoxValid())
        m_mesh->UpdateBoundingBox();
    const OrbMesh::Box& box = m_mesh->BoundingBox();
    const Float3 extent = box.max - box.min;
    return std::max(0.001f * std::min({extent.x, extent.y, extent.z}), 0.0001f);
}

float OrbMeshOperations::GetPedestalBounds(Float3& lower, Float3& upper) const
{
    Float3 low{1000000.0f, 0.0f, 1000000.0f};
    Float3 high{-1000000.0f, 0.0f, -1000000.0f};
    for (const Float3& p : m_mesh->Positions()) {
        low.x = std::min(low.x, p.x);
        low.z = std::min(low.z, p.z);
        high.x = std::max(high.x, p.x);
        high.z = std::max(high.z, p.z);
    }
    float fx = high.x - low.x;
    float fz = high.z - low.z;
    // With the scan cylinder on, its squared radius replaces both extents, so the square roots
    // below yield the radius and the height becomes a fifth of it.
    if (m_owner && m_owner->GetScanCylinder().enabled)
        fx = fz = m_owner->GetScanCylinder().radiusSquared;
    const float height = std::max(std::sqrt(std::max(fx, 0.0f)), std::sqrt(std::max(fz, 0.0f))) / 5.0f;
    lower = Float3{low.x - 0.001f, 0.0f, low.z - 0.001f};
    upper = Float3{high.x + 0.001f, height, high.z + 0.001f};
    return std::sqrt(std::max(fz, 0.0f));
}

// Adds one extra step beyond both ends, then the margin: 0 to 10 with n = 10 has step 2 and gives
// -2 - margin, -2, 0, 2 and so on to 10, 12, 12 + margin. Below six entries n - 5 is no usable
// divisor, so n zeros come back.
std::vector<float> OrbMeshOperations::MakeAxisSteps(float min, float max, int n, float margin)
{
    std::vector<float> q(static_cast<size_t>(std::max(n, 0)));
    if (n < 6)
        return q;
    const float step = (max - min) / float(n - 5);
    q[0] = min - step - margin;
    q[1] = min - step;
    for (int i = 2; i <= n - 2; ++i)
        q[i] = q[i - 1] + step;
    // Repeated addition can leave q[n - 2] slightly above max + step; taking the larger value
    // keeps the outermost gap from shrinking below the margin.
    q[n - 1] = std::max(max + step + margin, q[n - 2] + margin);
    return q;
}

void OrbMeshOperations::BuildPedestalGrids(float v, PedestalGrids& grids)
{
    Float3 lower, upper;
    GetPedestalBounds(lower, upper);
    grids.xs = MakeAxisSteps(lower.x, upper.x, kPedestalColumns, v);
    grids.zs = MakeAxisSteps(lower.z, upper.z, kPedestalColumns, v);
    // Seven levels result, with a row of height v at either end: height 1 and v = 0.1 give d = 0.2
    // and levels 0, 0.1, 0.3, 0.5, 0.7, 0.9, 1.
    const float d = (upper.y - lower.y - 2.0f * v) / 4.0f;
    grids.ys = {lower.y, lower.y + v};
    for (int i = 0; i < 4; ++i)
        grids.ys.push_back(grids.ys.back() + d);
    grids.ys.push_back(grids.ys.back() + v);

    BoxLattice lattice(*m_mesh, grids);
    const size_t n = grids.xs.size();
    const size_t levels = grids.ys.size();
    const size_t last = n - 1;
    const size_t bottom = levels - 1;
    // Floor (faces up, -y): rows x ascending, columns z ascending.
    grids.floor = MakeGrid(n, n, [&](size_t r, size_t c) { return lattice.At(r, 0, c); });
    // x-max wall (+x): rows y ascending, columns z ascending.
    grids.xMax = MakeGrid(levels, n, [&](size_t r, size_t c) { return lattice.At(last, r, c); });
    // Base (+y): rows x descending, columns z ascending.
    grids.base = MakeGrid(n, n, [&](size_t r, size_t c) { return lattice.At(last - r, bottom, c); });
    // x-min wall (-x): rows y descending, columns z ascending.
    grids.xMin = MakeGrid(levels, n, [&](size_t r, size_t c) { return lattice.At(0, bottom - r, c); });
    // z wall one (-z): rows y ascending, columns x ascending.
    grids.zOne = MakeGrid(levels, n, [&](size_t r, size_t c) { return lattice.At(c, r, 0); });
    // z wall two (+z): rows y ascending, columns x descending.
    grids.zTwo = MakeGrid(levels, n, [&](size_t r, size_t c) { return lattice.At(last - c, r, last); });
}

// Each cell gets four vertex records of its own, although neighbouring cells share positions. Its
// triangles use corners 0, 1, 2 and 2, 1, 3, which wind the same way, so both normals follow row
// step x column step.
void OrbMeshOperations::AddGridFaces(const std::vector<int32_t>& grid, int columns, int32_t texCoord, int32_t tag)
{
    if (columns < 2)
        return;
    const int rows = static_cast<int>(grid.size()) / columns;
    if (rows < 2)
        return;
    size_t face = m_mesh->Faces().size();
    m_mesh->AppendEmptyFaces(static_cast<size_t>((2 * rows - 2) * (columns - 1)));
    for (int i = 0; i + 1 < rows; ++i) {
        for (int j = 0; j + 1 < columns; ++j) {
            const int32_t corners[4] = {grid[i * columns + j], grid[(i + 1) * columns + j],
                                        grid[i * columns + j + 1], grid[(i + 1) * columns + j + 1]};
            const int32_t first = static_cast<int32_t>(m_mesh->Vertices().size());
            for (int32_t position : corners)
                m_mesh->AddVertexRecord(position, -1, texCoord, -1);
            OrbMesh::Face a;
            a.corner[0] = first;
            a.corner[1] = first + 1;
            a.corner[2] = first + 2;
            a.tag = tag;
            m_mesh->SetFace(face++, a);
            OrbMesh::Face b;
            b.corner[0] = first + 2;
            b.corner[1] = first + 1;
            b.corner[2] = first + 3;
            b.tag = tag;
            m_mesh->SetFace(face++, b);
        }
    }
}

void OrbMeshOperations::ApplyWatermark(const Float3& lower, const Float3& upper)
{
    if (!m_owner || !m_mesh)
        return;
    int w = 0, h = 0;
    if (!m_owner->GetLogoImageSize(w, h) || w <= 0 || h <= 0)
        return;
    const Float3 extent = upper - lower;
    // One scale serves both wall directions, so the logo must fit x, z and the height: a 400 x 100
    // image on extents 10 x 2 x 8 gives min(0.025, 0.02, 0.02) = 0.02, hence lw = 8 and lh = 2.
    const float s = std::min({extent.x / float(w), extent.y / float(h), extent.z / float(w)});
    const float lw = s * float(w);
    const float lh = s * float(h);
    if (!(lw > 0.0f) || !(lh > 0.0f))
        return;
    const Float3 c = (lower + upper) * 0.5f;
    const float xl = c.x - lw / 2, xr = c.x + lw / 2;
    const float yl = c.y - lh / 2, yh = c.y + lh / 2;
    const float zl = c.z - lw / 2, zr = c.z + lw / 2;
    const vmeshops::BetweenHeights band(lower, upper);
    // A direction the logo already fills needs no cut. Otherwise the cuts lie 2.5% of lw inside
    // its ends: with lw = 8 centred on 0 they fall at -3.8 and 3.8, within the range tested below.
    if (lw < extent.x - extent.x * kFlatEpsilon) {
        SplitByPlane({xl + 0.025f * lw, 0, 0}, {-1, 0, 0}, band);
        SplitByPlane({xr - 0.025f * lw, 0, 0}, {1, 0, 0}, band);
    }
    if (lh < extent.y - extent.y * kFlatEpsilon) {
        // SplitByPlane takes its plane in the display frame, so y and z are passed negated.
        SplitByPlane({0, -yl, 0}, {0, -1, 0}, vmeshops::AnyEdge{});
        SplitByPlane({0, -yh, 0}, {0, 1, 0}, vmeshops::AnyEdge{});
    }
    if (lw < extent.z - extent.z * kFlatEpsilon) {
        SplitByPlane({0, 0, -zl - 0.025f * lw}, {0, 0, -1}, band);
        SplitByPlane({0, 0, 0.025f * lw - zr}, {0, 0, 1}, band);
    }
    const int32_t tag = static_cast<int32_t>(m_owner->GetShotCount() - 2);
    // Counted after the cuts, which append replacement faces and mark the split ones deleted; the
    // loop itself adds no faces.
    const size_t faceCount = m_mesh->Faces().size();
    for (size_t f = 0; f < faceCount; ++f) {
        if (m_mesh->IsFaceDeleted(f))
            continue;
        const OrbMesh::Face face = m_mesh->Faces()[f];
        Float3 p[3];
        for (int k = 0; k < 3; ++k)
            p[k] = m_mesh->Positions()[m_mesh->Vertices()[face.corner[k]].position];
        // The wider span tells the walls apart: a triangle on a z wall has G = 0 and takes u from
        // x, one on an x wall has F = 0 and takes u from z.
        float F = 0.0f, G = 0.0f;
        for (int k = 0; k < 3; ++k) {
            F = std::max(F, std::fabs(p[(k + 1) % 3].x - p[k].x));
            G = std::max(G, std::fabs(p[(k + 1) % 3].z - p[k].z));
        }
        const bool alongX = F > G;
        bool inside = true;
        for (const Float3& q : p) {
            inside = inside && yl <= q.y && q.y <= yh;
            inside = inside && (alongX ? (xl <= q.x && q.x <= xr) : (zl <= q.z && q.z <= zr));
        }
        if (!inside)
            continue;
        float u[3], t[3];
        for (int k = 0; k < 3; ++k) {
            u[k] = std::clamp(alongX ? (p[k].x - xl) / lw : (p[k].z - zl) / lw, 0.0f, 1.0f);
            t[k] = std::clamp(1.0f - (p[k].y - yl) / lh, 0.0f, 1.0f);
        }
        // A side seen from outside may run against the image's x; turn the
        // image back so it never shows mirrored.
        if ((u[1] - u[0]) * (t[2] - t[0]) - (t[1] - t[0]) * (u[2] - u[0]) < 0.0f) {
            for (float& value : u)
                value = 1.0f - value;
        }
        m_mesh->SetFaceTag(f, tag);
        for (int k = 0; k < 3; ++k) {
            const int32_t texCoord = static_cast<int32_t>(m_mesh->TexCoords().size());
            m_mesh->AddTexCoord(u[k], t[k]);
            const int32_t vertex = face.corner[k];
            // A record that already has a texture coordinate may serve another face too, so this
            // corner moves to a copy instead of changing it.
            if (m_mesh->Vertices()[vertex].texCoord < 0) {
                m_mesh->SetVertexTexCoord(vertex, texCoord);
            } else {
                const OrbMesh::Vertex record = m_mesh->Vertices()[vertex];
                m_mesh->AddVertexRecord(record.position, record.normal, texCoord, record.extra);
                m_mesh->SetFaceCorner(f, k, static_cast<int32_t>(m_mesh->Vertices().size() - 1));
            }
        }
    }
}

// Each call with an owner adds another grey shot, so call it once per pedestal and reuse the tag.
int32_t OrbMeshOperations::PedestalShotTag()
{
    if (!m_owner)
        return -1;
    m_owner->AddGreyShot();
    return static_cast<int32_t>(m_owner->GetShotCount() - 2);
}

void OrbMeshOperations::AddFakePedestal(bool addWatermark)
{
    LogHub::Log(QStringLiteral("Adding fake pedestal"), false);
    // The bounds, grid and face helpers below read m_mesh unchecked and rely on this test.
    if (!m_mesh)
        return;
    const float v = GetPedestalStep();
    PedestalGrids grids;
    BuildPedestalGrids(v, grids);
    const int32_t tag = PedestalShotTag();
    const int32_t texCoord = static_cast<int32_t>(m_mesh->TexCoords().size());
    m_mesh->AddTexCoord(0.5f, 0.5f);
    for (const std::vector<int32_t>* grid : {&grids.floor, &grids.xMax, &grids.xMin, &grids.base, &grids.zOne,
                                             &grids.zTwo})
        AddGridFaces(*grid, kPedestalColumns, texCoord, tag);
    // The logo's area runs from ys[1] to ys[5], leaving out the rows of height v next to floor and
    // base. The fixed indices need at least 52 entries in xs and zs.
    if (addWatermark)
        ApplyWatermark({grids.xs[1], grids.ys[1], grids.zs[1]}, {grids.xs[51], grids.ys[5], grids.zs[51]});
    // Has to follow the watermark, since both the grid faces and the cuts add vertex records with
    // normal -1.
    m_mesh->ComputeVertexNormals();
    m_mesh->Cleanup(vmeshops::IgnoreProgress{});
    m_mesh->UpdateTopology();
    LogHub::Log(QStringLiteral("Added fake pedestal"), false);
}
