/*
 * Flattens a patch by solving one sparse linear system in 2n unknowns, where position i has its u
 * in row i and its v in row i + n. Cotangent weights along the edges make up the Laplacian, terms
 * along the border loops couple u with v, and two pinned border positions fix place, turn and
 * size. The distance between the pins is estimated from the texel length of the first loop, so the
 * chart comes out near the resolution of the surrounding texture. An empty chart is the signal for
 * every failure.
 */
#include "Sources/Mesh/BlackFaces/BlackFacesInpainter.h"

#include <Eigen/Sparse>
#include <Eigen/SparseLU>

#include <cmath>
#include <limits>
#include <set>

namespace {

int32_t CornerPositionIndex(const OrbMesh& mesh, const OrbMesh::Face& face, int corner)
{
    const int32_t record = face.corner[corner];
    if (record < 0 || static_cast<size_t>(record) >= mesh.Vertices().size())
        return -1;
    return mesh.Vertices()[static_cast<size_t>(record)].position;
}

float Distance(const vmesh::Float3& a, const vmesh::Float3& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

} // namespace

// Gives one entry for each face on the edge that has a corner off it: two for an inner edge, one
// on the border. A corner with a bad record yields -1, which passes the test here and is skipped
// by the caller.
std::vector<int32_t> BlackFacesInpainter::OppositeCorners(const OrbMesh& patch, const std::vector<uint64_t>& faces,
                                                          int32_t i, int32_t j)
{
    std::vector<int32_t> opposite;
    for (uint64_t f : faces) {
        const OrbMesh::Face& face = patch.Faces()[f];
        for (int corner = 0; corner < 3; ++corner) {
            const int32_t p = CornerPositionIndex(patch, face, corner);
            if (p != i && p != j) {
                opposite.push_back(p);
                break;
            }
        }
    }
    return opposite;
}

std::vector<BlackFacesInpainter::Triplet> BlackFacesInpainter::BuildCotangentLaplacian(OrbMesh& patch)
{
    patch.UpdatePositionFaceAdjacency();
    const auto& positions = patch.Positions();
    const int32_t n = static_cast<int32_t>(positions.size());
    std::vector<Triplet> triplets;
    for (int32_t i = 0; i < n; ++i) {
        float sum = 0.0f;
        const vmesh::Float3& pi = positions[static_cast<size_t>(i)];
        // Every neighbour, also the one that only precedes i on the border:
        // leaving it out breaks the symmetry, and a flat patch no longer
        // maps onto itself.
        for (int32_t j : patch.PositionNeighbours(static_cast<size_t>(i))) {
            const vmesh::Float3& pj = positions[static_cast<size_t>(j)];
            const std::vector<uint64_t> faces = patch.FacesOfPositionPair(static_cast<size_t>(i), static_cast<size_t>(j));
            float w = 0.0f;
            for (int32_t k : OppositeCorners(patch, faces, i, j)) {
                if (k < 0 || k >= n)
                    continue;
                const vmesh::Float3& pk = positions[static_cast<size_t>(k)];
                const float ax = pj.x - pk.x, ay = pj.y - pk.y, az = pj.z - pk.z;
                const float bx = pi.x - pk.x, by = pi.y - pk.y, bz = pi.z - pk.z;
                // c is the cosine of the angle at k, and c / sqrt(1 - c * c) its cotangent. At 60
                // degrees that is 0.5 / 0.866 = 0.577, so an inner edge between two equilateral
                // triangles gets w = -1.155; a right angle adds 0.
                const float c = (ax * bx + ay * by + az * bz) / (Distance(pj, pk) * Distance(pi, pk));
                w -= c / std::sqrt(1.0f - c * c);
            }
            // Only row i is written. The mirrored entry follows when the outer loop reaches j, so
            // pushing it here as well would double the weight.
            triplets.push_back({i, j, w});
            triplets.push_back({i + n, j + n, w});
            sum += w;
        }
        // The diagonal cancels the rest of its row, so moving the whole chart changes nothing in
        // these equations. That freedom is why the system needs pins.
        triplets.push_back({i, i, -sum});
        triplets.push_back({i + n, i + n, -sum});
    }
    return triplets;
}

void BlackFacesInpainter::AddBoundaryTerms(const OrbMesh& patch, const std::vector<std::vector<int64_t>>& loops,
                                           std::vector<Triplet>& triplets)
{
    const int32_t n = static_cast<int32_t>(patch.Positions().size());
    // Each border edge a to b couples the u of one end with the v of the other, and the modulo
    // closes the loop from its last position to its first. The signs follow the loop's direction:
    // walking it backwards negates the sum.
    for (const std::vector<int64_t>& loop : loops) {
        for (size_t k = 0; k < loop.size(); ++k) {
            const int32_t a = static_cast<int32_t>(loop[k]);
            const int32_t b = static_cast<int32_t>(loop[(k + 1) % loop.size()]);
            triplets.push_back({a, n + b, 1.0f});
            triplets.push_back({n + b, a, 1.0f});
            triplets.push_back({n + a, b, -1.0f});
            triplets.push_back({b, n + a, -1.0f});
        }
    }
}

// Pins the loop's first position and the one farthest from it in a straight line. The result is
// the diameter of a circle with the loop's length in texels, where a black edge counts as an
// average coloured one: 6 coloured edges of 60 texels in total and 2 black ones give (2 * 60 / 6 +
// 60) / pi, about 25.5. An empty or wholly black loop gives NaN.
float BlackFacesInpainter::ChoosePins(const OrbMesh& patch, const std::vector<int64_t>& loop, int32_t& pinA,
                                      int32_t& pinB) const
{
    pinA = -1;
    pinB = -1;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const auto& positions = patch.Positions();
    if (loop.empty())
        return nan;
    pinA = static_cast<int32_t>(loop[0]);
    const size_t m = loop.size();
    float farthest = 0.0f;
    float texelSum = 0.0f;
    size_t blackEdges = 0;
    for (size_t k = 0; k < m; ++k) {
        const int32_t d = static_cast<int32_t>(loop[k]);
        const int32_t e = static_cast<int32_t>(loop[(k + 1) % m]);
        const float distance = Distance(positions[static_cast<size_t>(pinA)], positions[static_cast<size_t>(e)]);
        // A loop whose positions all coincide never passes this test and leaves pinB at -1, which
        // the caller rejects.
        if (distance > farthest) {
            farthest = distance;
            pinB = e;
        }
        bool coloured = false;
        for (uint64_t f : patch.FacesOfPositionPair(static_cast<size_t>(d), static_cast<size_t>(e))) {
            const OrbMesh::Face& face = patch.Faces()[f];
            if (face.tag == -1)
                continue;
            int cornerD = -1, cornerE = -1;
            for (int c = 0; c < 3; ++c) {
                const int32_t p = CornerPositionIndex(patch, face, c);
                if (p == d)
                    cornerD = c;
                else if (p == e)
                    cornerE = c;
            }
            // The first coloured face on the edge settles its length; the break keeps an edge with
            // two coloured faces from counting twice.
            texelSum += EdgeTexelLength(patch, static_cast<int>(f), cornerD, cornerE);
            coloured = true;
            break;
        }
        if (!coloured)
            ++blackEdges;
    }
    if (blackEdges == m)
        return nan;
    const float black = static_cast<float>(blackEdges);
    const float pi = 3.141592653589793f;
    return (black * texelSum / static_cast<float>(m - blackEdges) + texelSum) / pi;
}

// Turns the four rows of the pins into identity rows, so that the right-hand side alone decides
// their values. This relies on a single diagonal triplet per row: the matrix adds up duplicates,
// and two of them would give 2 instead of 1.
std::vector<BlackFacesInpainter::Triplet> BlackFacesInpainter::ApplyPins(const std::vector<Triplet>& triplets,
                                                                         int32_t pinA, int32_t pinB, int32_t n)
{
    std::vector<Triplet> pinned;
    pinned.reserve(triplets.size());
    for (const Triplet& t : triplets) {
        const bool pinnedRow = t.row == pinA || t.row == pinA + n || t.row == pinB || t.row == pinB + n;
        if (!pinnedRow)
            pinned.push_back(t);
        else
            pinned.push_back({t.row, t.column, t.row == t.column ? 1.0f : 0.0f});
    }
    return pinned;
}

std::vector<BlackFacesInpainter::ChartPoint> BlackFacesInpainter::ParametrizeConformal(
    OrbMesh& patch, const std::vector<std::vector<int64_t>>& loops) const
{
    std::vector<ChartPoint> chart;
    const int32_t n = static_cast<int32_t>(patch.Positions().size());
    if (n == 0 || loops.empty() || loops[0].empty())
        return chart;
    for (const auto& loop : loops) {
        for (int64_t p : loop) {
            if (p < 0 || p >= n)
                return chart;
        }
    }
    // Has to come before ChoosePins, which looks up faces by position pair: this call brings the
    // position-face adjacency up to date.
    std::vector<Triplet> triplets = BuildCotangentLaplacian(patch);
    AddBoundaryTerms(patch, loops, triplets);
    int32_t pinA = -1, pinB = -1;
    const float diameter = ChoosePins(patch, loops[0], pinA, pinB);
    if (!std::isfinite(diameter) || pinA < 0 || pinB < 0)
        return chart;
    triplets = ApplyPins(triplets, pinA, pinB, n);

    // A degenerate triangle has an infinite cotangent: no usable system.
    std::vector<Eigen::Triplet<float>> entries;
    entries.reserve(triplets.size());
    for (const Triplet& t : triplets) {
        if (!std::isfinite(t.value))
            return chart;
        entries.emplace_back(t.row, t.column, t.value);
    }
    Eigen::SparseMatrix<float> matrix(2 * n, 2 * n);
    matrix.setFromTriplets(entries.begin(), entries.end());
    Eigen::VectorXf rhs = Eigen::VectorXf::Zero(2 * n);
    // All other entries stay zero, which puts pin A at (0, 0) and pin B at (diameter, 0).
    rhs[pinB] = diameter;

    // The identity rows break the symmetry of the matrix, so a general LU is used rather than a
    // symmetric factorization.
    Eigen::SparseLU<Eigen::SparseMatrix<float>> solver;
    solver.analyzePattern(matrix);
    solver.factorize(matrix);
    if (solver.info() != Eigen::Success)
        return chart;
    const Eigen::VectorXf solution = solver.solve(rhs);
    if (solver.info() != Eigen::Success)
        return chart;
    chart.resize(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        chart[static_cast<size_t>(i)] = {solution[i], solution[i + n]};
        // One bad value discards the whole chart, since callers expect a usable point for every
        // position.
        if (!std::isfinite(chart[static_cast<size_t>(i)].u) || !std::isfinite(chart[static_cast<size_t>(i)].v))
            return {};
    }
    return chart;
}
