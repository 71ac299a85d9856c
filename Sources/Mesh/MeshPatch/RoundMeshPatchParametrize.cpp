#include "Sources/Mesh/MeshPatch/RoundMeshPatch.h"

#include <Eigen/IterativeLinearSolvers>
#include <Eigen/SparseCore>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr float kTwoPi = 6.2831855f;

struct Vec
{
    float x, y, z;
};

Vec At(const float* p)
{
    return {p[0], p[1], p[2]};
}

Vec Minus(const Vec& a, const Vec& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

float Length(const Vec& d)
{
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

float Dot(const Vec& a, const Vec& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vec Unit(const Vec& d)
{
    const float length = Length(d);
    return {d.x / length, d.y / length, d.z / length};
}

// A cosine kept inside [-1, 1]; a non-number counts as 1.
float ClampCosine(float c)
{
    if (!(c <= 1.0f))
        c = 1.0f;
    return c < -1.0f ? -1.0f : c;
}

// tan(acos(c) / 2) for a clamped cosine, as sqrt((1 - c) / (1 + c)): the
// same value without the two library calls that made most of a weight's
// cost. Near c = -1 (an angle of nearly 180 degrees) the float quotient
// and the float tangent part ways, so the angle is taken there as before.
float HalfAngleTangent(float c)
{
    if (c < -0.999f)
        return std::tan(std::acos(c) / 2.0f);
    return std::sqrt((1.0f - c) / (1.0f + c));
}

} // namespace

bool RoundMeshPatch::Parametrize()
{
    m_uv.resize(m_vertices.size());
    if (!MapBoundaryToCircle() || !SolveInterior())
        return false;
    // A degenerate weight or an unusual solver outcome can leave NaN, which
    // a user of the chart would turn into a texel index.
    for (const UV& uv : m_uv)
        if (!std::isfinite(uv.u) || !std::isfinite(uv.v))
            return false;
    return true;
}

bool RoundMeshPatch::MapBoundaryToCircle()
{
    const std::vector<uint64_t>& loop = m_boundaryLoop;
    const size_t m = loop.size();
    if (m == 0)
        return false;
    const auto position = [&](uint64_t local) { return At(HostPosition(m_vertices[local])); };
    const auto edge = [&](size_t k) { return Length(Minus(position(loop[(k + 1) % m]), position(loop[k]))); };
    float total = 0.0f;
    for (size_t k = 0; k < m; ++k)
        total += edge(k);
    if (!(total > 0.0f))
        return false;
    float s = 0.0f;
    for (size_t k = 0; k < m; ++k) {
        const float angle = kTwoPi - (kTwoPi / total) * s;
        m_uv[loop[k]] = {std::cos(angle), std::sin(angle)};
        s += edge(k);
    }
    return true;
}

bool RoundMeshPatch::BuildInteriorSystem(std::vector<Triplet>& triplets, std::vector<float>& bu,
                                         std::vector<float>& bv, int32_t n) const
{
    thread_local std::vector<float> weights;
    for (int32_t i = 0; i < n; ++i) {
        const Vec centre = At(HostPosition(m_vertices[i]));
        const uint64_t begin = m_ringRange[i].first;
        const size_t r = static_cast<size_t>(m_ringRange[i].second - begin);
        const auto neighbour = [&](size_t k) { return At(HostPosition(m_ring[begin + k])); };
        weights.assign(r, 0.0f);
        float total = 0.0f;
        for (size_t k = 0; k < r; ++k) {
            const Vec d = Minus(neighbour(k), centre);
            const float length = Length(d);
            const Vec e = {d.x / length, d.y / length, d.z / length};
            const float cosA = ClampCosine(Dot(Unit(Minus(neighbour((k + r - 1) % r), centre)), e));
            const float cosB = ClampCosine(Dot(Unit(Minus(neighbour((k + 1) % r), centre)), e));
            const float w = (HalfAngleTangent(cosA) + HalfAngleTangent(cosB)) / length;
            if (std::isnan(w))
                return false;
            weights[k] = w;
            total += w;
        }
        for (size_t k = 0; k < r; ++k) {
            const int32_t j = m_vertexLocal[m_ring[begin + k]];
            if (j >= n) {
                bu[i] += weights[k] * m_uv[j].u / total;
                bv[i] += weights[k] * m_uv[j].v / total;
            } else {
                triplets.push_back({i, j, -weights[k] / total});
            }
        }
        triplets.push_back({i, i, 1.0f});
    }
    return true;
}

namespace {

// The interior system of a patch of up to this many interior vertices is
// solved by dense elimination; a larger one by the sparse iteration.
constexpr int32_t kDenseSolveLimit = 160;

// Buffers of one thread's solves, kept from patch to patch: a relaxation
// parametrizes thousands of small patches.
struct InteriorSolveBuffers
{
    std::vector<double> matrix; // n x n, row after row
    std::vector<double> u, v;
    std::vector<float> entries; // the system's values as float sums, n x n
};

// Solves A x = bu and A y = bv by Gaussian elimination with partial pivoting
// in double precision. False for a singular or non-finite system.
bool SolveDense(int32_t n, InteriorSolveBuffers& buffers)
{
    std::vector<double>& a = buffers.matrix;
    std::vector<double>& u = buffers.u;
    std::vector<double>& v = buffers.v;
    const size_t size = static_cast<size_t>(n);
    for (size_t k = 0; k < size; ++k) {
        size_t pivot = k;
        double largest = std::fabs(a[k * size + k]);
        for (size_t r = k + 1; r < size; ++r) {
            const double value = std::fabs(a[r * size + k]);
            if (value > largest) {
                largest = value;
                pivot = r;
            }
        }
        if (!(largest > 0.0))
            return false;
        if (pivot != k) {
            std::swap_ranges(a.begin() + static_cast<std::ptrdiff_t>(k * size),
                             a.begin() + static_cast<std::ptrdiff_t>((k + 1) * size),
                             a.begin() + static_cast<std::ptrdiff_t>(pivot * size));
            std::swap(u[k], u[pivot]);
            std::swap(v[k], v[pivot]);
        }
        const double* row = &a[k * size];
        const double inverse = 1.0 / row[k];
        for (size_t r = k + 1; r < size; ++r) {
            double* target = &a[r * size];
            const double factor = target[k] * inverse;
            if (factor == 0.0)
                continue;
            for (size_t c = k + 1; c < size; ++c)
                target[c] -= factor * row[c];
            u[r] -= factor * u[k];
            v[r] -= factor * v[k];
        }
    }
    for (size_t k = size; k-- > 0;) {
        const double* row = &a[k * size];
        double su = u[k], sv = v[k];
        for (size_t c = k + 1; c < size; ++c) {
            su -= row[c] * u[c];
            sv -= row[c] * v[c];
        }
        u[k] = su / row[k];
        v[k] = sv / row[k];
    }
    return true;
}

} // namespace

bool RoundMeshPatch::SolveInterior()
{
    const int32_t n = static_cast<int32_t>(m_vertices.size() - m_boundaryLoop.size());
    if (n <= 0)
        return true;
    thread_local std::vector<Triplet> triplets;
    thread_local std::vector<float> bu;
    thread_local std::vector<float> bv;
    triplets.clear();
    triplets.reserve(static_cast<size_t>(n) + m_ring.size());
    bu.assign(static_cast<size_t>(n), 0.0f);
    bv.assign(static_cast<size_t>(n), 0.0f);
    if (!BuildInteriorSystem(triplets, bu, bv, n))
        return false;

    if (n <= kDenseSolveLimit) {
        // The system is as small as most patches are: no ordering, no
        // factorisation of a sparse matrix, only the exact solution. Entries at
        // one place are summed in float first, as the sparse matrix sums them.
        thread_local InteriorSolveBuffers buffers;
        const size_t size = static_cast<size_t>(n);
        buffers.entries.assign(size * size, 0.0f);
        for (const Triplet& t : triplets)
            buffers.entries[static_cast<size_t>(t.row) * size + static_cast<size_t>(t.column)] += t.value;
        buffers.matrix.assign(buffers.entries.begin(), buffers.entries.end());
        buffers.u.assign(bu.begin(), bu.end());
        buffers.v.assign(bv.begin(), bv.end());
        if (!SolveDense(n, buffers))
            return false;
        for (int32_t i = 0; i < n; ++i)
            m_uv[i] = {static_cast<float>(buffers.u[static_cast<size_t>(i)]),
                       static_cast<float>(buffers.v[static_cast<size_t>(i)])};
        return true;
    }

    std::vector<Eigen::Triplet<float>> entries;
    entries.reserve(triplets.size());
    for (const Triplet& t : triplets)
        entries.emplace_back(t.row, t.column, t.value);
    Eigen::SparseMatrix<float> a(n, n);
    a.setFromTriplets(entries.begin(), entries.end());
    Eigen::BiCGSTAB<Eigen::SparseMatrix<float>, Eigen::IncompleteLUT<float>> solver;
    solver.setMaxIterations(1000);
    solver.setTolerance(1e-8f);
    solver.compute(a);
    const Eigen::Map<const Eigen::VectorXf> rhsU(bu.data(), n);
    const Eigen::Map<const Eigen::VectorXf> rhsV(bv.data(), n);
    const Eigen::VectorXf xu = solver.solve(rhsU);
    if (solver.info() == Eigen::NoConvergence)
        return false;
    const Eigen::VectorXf xv = solver.solve(rhsV);
    if (solver.info() == Eigen::NoConvergence)
        return false;
    for (int32_t i = 0; i < n; ++i)
        m_uv[i] = {xu[i], xv[i]};
    return true;
}
