/*
 * Drapes a simulated cloth over the top of a source mesh and adds the cloth's upper part to a
 * target mesh as extra points, without faces. Build drives it all: it gathers the top vertices,
 * sorts them into a grid, lets a sheet of particles joined by springs fall until they touch
 * vertices and stick, then appends the refined sheet and recomputes the normals of the target's
 * top. The steps share the box, cell size, candidates and grid as members, so CollectTopVertices
 * must run before anything that uses the grid or the cloth. Smaller y is higher, as gravity is
 * positive.
 */
#include "Sources/Mesh/Fusion/HeadTopCap.h"

#include "Sources/Mesh/OrbMesh/OrbMesh.h"

#include <algorithm>
#include <cmath>
#include <limits>

using vmesh::Float3;

namespace {

// Ks pulls a spring back to its rest length. Kd is negative so that its term in ComputeForces
// opposes the speed at which the ends part or close.
constexpr float kStructuralKs = 0.5f, kStructuralKd = -0.25f;
constexpr float kShearKs = 0.5f, kShearKd = -0.25f;
constexpr float kBendKs = 0.85f, kBendKd = -0.25f;
const Float3 kGravity{0.0f, 0.004905f, 0.0f};
constexpr int kDenseSteps = 10; // a dense row puts 9 points between two particles
constexpr int kDenseRow = HeadTopCap::kColumns * kDenseSteps + 1; // 201

// A grid cell is two cellSize wide, and the added 0.5 rounds to the nearest index. As cellSize is
// a hundredth of the box, its minimum maps to 0, its middle to 25 and its maximum to 50. The clamp
// keeps particles outside the box within the grid. cellSize must not be zero.
int GridIndex(float value, float minimum, float cellSize)
{
    const float scaled = std::fabs((value - minimum) / (2.0f * cellSize) + 0.5f);
    const int index = static_cast<int>(scaled);
    return std::min(std::max(index, 0), HeadTopCap::kGridSide - 1);
}

bool WithinTolerance(const Float3& a, const Float3& b)
{
    return std::fabs(a.x - b.x) <= HeadTopCap::kContactTolerance && std::fabs(a.y - b.y) <= HeadTopCap::kContactTolerance
        && std::fabs(a.z - b.z) <= HeadTopCap::kContactTolerance;
}

Float3 Lerp(const Float3& a, const Float3& b, float t) { return a + (b - a) * t; }

// True for a box that is flat along some axis, or for no candidates at all; GridIndex would then
// divide by zero.
bool HasZeroCell(const Float3& size) { return size.x == 0.0f || size.y == 0.0f || size.z == 0.0f; }

} // namespace

void HeadTopCap::CollectTopVertices(const OrbMesh& mesh)
{
    m_candidates.clear();
    const float big = std::numeric_limits<float>::max();
    m_min = {big, big, big};
    m_max = {-big, -big, -big};
    for (const Float3& p : mesh.Positions()) {
        if (!(p.y < kTopLimit))
            continue;
        m_candidates.push_back(p);
        for (int axis = 0; axis < 3; ++axis) {
            m_min[axis] = std::min(m_min[axis], p[axis]);
            m_max[axis] = std::max(m_max[axis], p[axis]);
        }
    }
    if (m_candidates.empty()) {
        // A zero cell size is how Build learns that nothing was found. Going on would subtract the
        // untouched float limits and overflow.
        m_cellSize = {};
        return;
    }
    m_cellSize = (m_max - m_min) * 0.01f;
}

int HeadTopCap::CellOf(const Float3& p) const
{
    const int ix = GridIndex(p.x, m_min.x, m_cellSize.x);
    const int iy = GridIndex(p.y, m_min.y, m_cellSize.y);
    const int iz = GridIndex(p.z, m_min.z, m_cellSize.z);
    // y varies fastest, so the cells of one vertical column are adjacent; CheckCoverage walks them
    // by adding iy to a base.
    return iy + kGridSide * iz + kGridSide * kGridSide * ix;
}

void HeadTopCap::AllocateGrid()
{
    m_grid.assign(static_cast<size_t>(kGridSide) * kGridSide * kGridSide, Cell{});
}

void HeadTopCap::FillGrid()
{
    for (const Float3& p : m_candidates) {
        Cell& cell = m_grid[static_cast<size_t>(CellOf(p))];
        cell.occupied = true;
        cell.points.push_back(p);
    }
}

// Counts the vertical columns with an occupied cell in the lower half of the y indices, which is
// the upper half in space. A column counts once however many cells it fills. True means few
// columns, and Build then stops.
bool HeadTopCap::CheckCoverage() const
{
    int columns = 0;
    for (int ix = 0; ix < kGridSide; ++ix)
        for (int iz = 0; iz < kGridSide; ++iz) {
            const size_t base = static_cast<size_t>(kGridSide * iz + kGridSide * kGridSide * ix);
            for (int iy = 0; iy < kGridSide / 2; ++iy)
                if (m_grid[base + static_cast<size_t>(iy)].occupied) {
                    ++columns;
                    break;
                }
        }
    return columns <= kCoverageLimit;
}

// The rest length is the distance between the ends at this moment, so particles must be in their
// starting places first.
void HeadTopCap::AddSpring(int first, int second, float ks, float kd, int type)
{
    const Float3 d = m_positions[static_cast<size_t>(first)] - m_positions[static_cast<size_t>(second)];
    m_springs.push_back(Spring{first, second, vmesh::Length(d), ks, kd, type});
}

void HeadTopCap::InitCloth()
{
    m_positions.assign(kParticleCount, Float3{});
    m_velocities.assign(kParticleCount, Float3{});
    m_forces.assign(kParticleCount, Float3{});
    m_pinned.assign(kParticleCount, false);
    m_springs.clear();
    m_stepCounter = 0;
    for (int r = 0; r <= kRows; ++r)
        for (int c = 0; c <= kColumns; ++c) {
            Float3& p = m_positions[static_cast<size_t>(r * kRowParticles + c)];
            // x spans the box exactly, but z starts at 0.85 of its minimum and runs 1.2 times its
            // depth, so particles may begin outside the box. All start level with the highest
            // vertex.
            p.x = m_min.x + (static_cast<float>(c) / kColumns) * (m_max.x - m_min.x);
            p.y = m_min.y;
            p.z = 0.85f * m_min.z + 1.2f * (m_max.z - m_min.z) * (static_cast<float>(r) / kRows);
        }
    auto at = [](int r, int c) { return r * kRowParticles + c; };
    for (int r = 0; r <= kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            AddSpring(at(r, c), at(r, c + 1), kStructuralKs, kStructuralKd, kStructural);
    for (int c = 0; c <= kColumns; ++c)
        for (int r = 0; r < kRows; ++r)
            AddSpring(at(r, c), at(r + 1, c), kStructuralKs, kStructuralKd, kStructural);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            AddSpring(at(r, c), at(r + 1, c + 1), kShearKs, kShearKd, kShear);
            AddSpring(at(r, c + 1), at(r + 1, c), kShearKs, kShearKd, kShear);
        }
    // Bend springs skip one particle, so folding the sheet at the middle one shortens them and
    // they push back.
    for (int r = 0; r <= kRows; ++r)
        for (int c = 0; c + 2 <= kColumns; ++c)
            AddSpring(at(r, c), at(r, c + 2), kBendKs, kBendKd, kBend);
    for (int c = 0; c <= kColumns; ++c)
        for (int r = 0; r + 2 <= kRows; ++r)
            AddSpring(at(r, c), at(r + 2, c), kBendKs, kBendKd, kBend);
}

void HeadTopCap::ComputeForces()
{
    for (size_t i = 0; i < m_forces.size(); ++i) {
        m_forces[i] = {};
        if (!m_pinned[i])
            m_forces[i] = kGravity + m_velocities[i] * kVelocityDamping;
    }
    // Each spring acts equally and oppositely on its ends. With rest 1, length 1.2, ks 0.5 and no
    // motion, f is -0.1, which draws both ends together. Pinned particles gather force too, but
    // Integrate skips them and Collide clears it.
    for (const Spring& s : m_springs) {
        const size_t a = static_cast<size_t>(s.first), b = static_cast<size_t>(s.second);
        const Float3 d = m_positions[a] - m_positions[b];
        const float len = vmesh::Length(d);
        // Coinciding ends give no direction to push in, and dividing by the length would yield
        // NaN.
        if (len == 0.0f)
            continue;
        const Float3 dv = m_velocities[a] - m_velocities[b];
        const float f = s.kd * vmesh::Dot(dv, d) / len - s.ks * (len - s.rest);
        const Float3 push = d * (f / len);
        m_forces[a] += push;
        m_forces[b] = m_forces[b] - push;
    }
}

void HeadTopCap::Integrate(float dt)
{
    for (size_t i = 0; i < m_positions.size(); ++i) {
        if (m_pinned[i])
            continue;
        const Float3 oldVelocity = m_velocities[i];
        m_velocities[i] = oldVelocity + m_forces[i] * (dt / kMass);
        // Moves by the velocity from before this step's forces, so a new force shifts the particle
        // only from the next step on.
        m_positions[i] += oldVelocity * dt;
        if (m_positions[i].y < 0.0f)
            m_positions[i].y = 0.0f;
    }
}

// Compares a particle only with the points of its own cell, not with every candidate. Once pinned,
// it stays so until InitCloth runs again, and its velocity and force are cleared at each step.
void HeadTopCap::Collide()
{
    for (size_t i = 0; i < m_positions.size(); ++i) {
        if (!m_pinned[i]) {
            const Cell& cell = m_grid[static_cast<size_t>(CellOf(m_positions[i]))];
            if (cell.occupied && !cell.points.empty())
                for (const Float3& p : cell.points)
                    if (WithinTolerance(p, m_positions[i])) {
                        m_pinned[i] = true;
                        break;
                    }
        }
        if (m_pinned[i]) {
            m_velocities[i] = {};
            m_forces[i] = {};
        }
    }
}

// Limits stretch by changing velocities, not positions, so every spring sees the same lengths
// whatever the order. With rest 1 and length 1.2, each end gains 0.1 towards the other. Slack
// springs are left alone.
void HeadTopCap::RelaxSprings()
{
    for (const Spring& s : m_springs) {
        const size_t a = static_cast<size_t>(s.first), b = static_cast<size_t>(s.second);
        const Float3 d = m_positions[a] - m_positions[b];
        const float len = vmesh::Length(d);
        if (!(len > s.rest))
            continue;
        const Float3 correction = d * ((len - s.rest) * 0.5f / len);
        m_velocities[a] = m_velocities[a] - correction;
        m_velocities[b] += correction;
    }
}

// Swapping with an empty vector gives the memory back, whereas clear() would keep the capacity.
void HeadTopCap::FreeCandidates() { std::vector<Float3>().swap(m_candidates); }
void HeadTopCap::FreeGrid() { std::vector<Cell>().swap(m_grid); }

void HeadTopCap::AppendCap(OrbMesh& target)
{
    // Rows first: 21 particles become 201 points per row.
    std::vector<Float3> rows;
    rows.reserve(static_cast<size_t>(kDenseRow) * (kRows + 1));
    for (int i = 0; i < kParticleCount; ++i) {
        const Float3& p = m_positions[static_cast<size_t>(i)];
        rows.push_back(p);
        // The last particle of a row has no right neighbour; the next index begins another row,
        // and interpolating to it would draw points across the sheet.
        if (i % kRowParticles == kColumns)
            continue;
        const Float3& next = m_positions[static_cast<size_t>(i + 1)];
        for (int k = 1; k < kDenseSteps; ++k)
            rows.push_back(Lerp(p, next, static_cast<float>(k) / kDenseSteps));
    }
    // Then columns: each point of the first 20 dense rows and 9 towards the
    // same point of the next row; the last row is not output.
    const float limit = m_min.y + (m_max.y - m_min.y) / 3.0f;
    // Keeps only the top third of the source's box, whose limits outlive FreeCandidates: with y
    // from 0.1 to 0.4, points below 0.2 pass. The zero normal is a placeholder that Build
    // overwrites.
    auto keep = [&](const Float3& p) {
        if (!(p.y < limit))
            return;
        target.AddPosition(p);
        target.AddNormal(Float3{});
        target.AddVertexRecord(static_cast<int32_t>(target.Positions().size() - 1),
                               static_cast<int32_t>(target.Normals().size() - 1), -1, -1);
    };
    const size_t denseCount = rows.size();
    for (size_t m = 0; m + kDenseRow < denseCount; ++m) {
        keep(rows[m]);
        for (int k = 1; k < kDenseSteps; ++k)
            keep(Lerp(rows[m], rows[m + kDenseRow], static_cast<float>(k) / kDenseSteps));
    }
}

void HeadTopCap::Build(const OrbMesh& source, OrbMesh& target)
{
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 0) {
            CollectTopVertices(target);
            if (HasZeroCell(m_cellSize)) {
                FreeCandidates();
                return;
            }
            AllocateGrid();
            FillGrid();
            // Only the first pass tests the target, before anything is added to it.
            const bool sparse = CheckCoverage();
            FreeGrid();
            FreeCandidates();
            if (sparse)
                return;
        }
        CollectTopVertices(source);
        if (HasZeroCell(m_cellSize)) {
            FreeCandidates();
            return;
        }
        // Needs the box just measured from source, and resets the step counter that ends the loop
        // below.
        InitCloth();
        AllocateGrid();
        FillGrid();
        while (m_stepCounter < kSteps) {
            ++m_stepCounter;
            ComputeForces();
            Integrate(kTimeStep);
            Collide();
            // Comes last so that the corrected velocities are the ones Integrate moves by in the
            // next step.
            RelaxSprings();
        }
        FreeGrid();
        // Particles close to a surface point take its exact position.
        for (Float3& particle : m_positions)
            for (const Float3& p : m_candidates)
                if (WithinTolerance(p, particle)) {
                    // The first candidate within tolerance in mesh order wins, not the nearest.
                    particle = p;
                    break;
                }
        FreeCandidates();
        AppendCap(target);
    }

    // Normals of the whole top region from its neighbourhood.
    CollectTopVertices(target);
    OrbMesh top;
    top.ReservePositions(m_candidates.size());
    for (size_t i = 0; i < m_candidates.size(); ++i) {
        top.AddPosition(m_candidates[i]);
        top.AddNormal(Float3{});
        top.AddVertexRecord(static_cast<int32_t>(i), static_cast<int32_t>(i), -1, -1);
    }
    FreeCandidates();
    top.EstimateOrientedNormals(500);
    float ySum = 0.0f;
    for (const Float3& n : top.Normals())
        ySum += n.y;
    // One sign for all normals: if their y values sum to a positive number, every normal is
    // flipped, so that on the whole they point up, towards smaller y.
    const float sign = ySum < 0.0f ? 1.0f : -1.0f;
    if (target.Normals().size() < target.Positions().size())
        target.ResizeNormals(target.Positions().size());
    // k follows the order in which CollectTopVertices gathered the points, so this test must match
    // the one there, or normals would land on the wrong vertices.
    size_t k = 0;
    for (size_t i = 0; i < target.Positions().size() && k < top.Normals().size(); ++i)
        if (target.Positions()[i].y < kTopLimit)
            target.SetNormal(i, top.Normals()[k++] * sign);
}
