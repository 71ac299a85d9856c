/*
 * Fits a plane to the neighbours of each position to get a normal, then makes the signs agree by
 * spreading orientation from seed points through a max-heap of neighbour pairs. Both stages share
 * one tree, whose neighbour count and last query result are mutable state, so results must be read
 * before the next search.
 */
#include "Sources/Mesh/OrbMesh/FitPlane.h"
#include "Sources/Mesh/OrbMesh/OrbMesh.h"
#include "Sources/Mesh/OrbMesh/PointKdTree.h"

#include <algorithm>
#include <cmath>
#include <limits>

using vmesh::Float3;

namespace {

// Orientation passes along the most parallel pairs first.
bool LighterCandidate(const OrbMesh::OrientationCandidate& a, const OrbMesh::OrientationCandidate& b)
{
    return a.weight < b.weight;
}

constexpr size_t kOrientationNeighbours = 9;
constexpr float kMinimumParallelism = 0.3f;
const Float3 kViewPoint{0.0f, 0.0f, -10.0f};

} // namespace

void OrbMesh::EstimateNormals(int k, float maxRadius, PointKdTree& tree)
{
    tree.SetNeighbourCount(static_cast<size_t>(std::max(1, k)));
    // Only grows the array here; EstimateOrientedNormals has already matched it to the positions.
    if (m_normals.size() < m_positions.size())
        m_normals.resize(m_positions.size());
    std::vector<Float3> neighbourhood;
    neighbourhood.reserve(tree.NeighbourCount());
    for (size_t i = 0; i < m_positions.size(); ++i) {
        tree.FindNearest(m_positions[i]);
        neighbourhood.clear();
        for (size_t r = 0; r < tree.ResultCount(); ++r) {
            // The tree reports squared distances, hence the root before comparing with the radius.
            // The limit is exclusive.
            if (std::sqrt(tree.ResultDistanceSquared(r)) < maxRadius)
                neighbourhood.push_back(tree.ResultPoint(r));
        }
        m_normals[i] = FitPlane(neighbourhood).normal;
    }
}

void OrbMesh::PushOrientationCandidates(int32_t position, PointKdTree& tree, std::vector<OrientationCandidate>& heap,
                                        const std::vector<bool>& visited) const
{
    tree.FindNearest(m_positions[position]);
    for (size_t r = 0; r < tree.ResultCount(); ++r) {
        const int32_t neighbour = tree.ResultIndex(r);
        // The query point can be among its own results, and the index must be in range before
        // visited is read.
        if (neighbour == position || neighbour < 0 || static_cast<size_t>(neighbour) >= m_positions.size())
            continue;
        if (visited[neighbour])
            continue;
        // The absolute value ignores sign, since opposite normals still describe parallel planes.
        // A dot product of -0.8 gives weight 0.8 and is kept; 0.25 falls below the threshold and
        // is dropped.
        const float weight = std::abs(vmesh::Dot(m_normals[position], m_normals[neighbour]));
        if (weight < kMinimumParallelism)
            continue;
        heap.push_back(OrientationCandidate{position, neighbour, weight});
        std::push_heap(heap.begin(), heap.end(), LighterCandidate);
    }
}

void OrbMesh::EstimateOrientedNormals(int k)
{
    if (m_positions.empty())
        return;
    m_normals.resize(m_positions.size());
    PointKdTree tree(m_positions, 16, 64);
    EstimateNormals(k, std::numeric_limits<float>::max(), tree);

    // Must follow EstimateNormals, which sets its own count from k on the same tree.
    tree.SetNeighbourCount(kOrientationNeighbours);
    std::vector<bool> visited(m_positions.size(), false);
    std::vector<OrientationCandidate> heap;
    // Dropped pairs can split the points into separate groups, so every point still unvisited once
    // the heap drains starts a new one. A seed at the origin with normal (0, 0, 1) gives -10 and
    // is flipped.
    for (size_t seed = 0; seed < m_positions.size(); ++seed) {
        if (visited[seed])
            continue;
        // Each seed faces the view point; the rest follow their neighbours.
        if (vmesh::Dot(kViewPoint - m_positions[seed], m_normals[seed]) < 0.0f)
            m_normals[seed] = -m_normals[seed];
        visited[seed] = true;
        PushOrientationCandidates(static_cast<int32_t>(seed), tree, heap, visited);
        while (!heap.empty()) {
            std::pop_heap(heap.begin(), heap.end(), LighterCandidate);
            const OrientationCandidate candidate = heap.back();
            heap.pop_back();
            // Several points may queue the same neighbour before it is visited; the heaviest pair
            // wins and the rest are discarded here.
            if (visited[candidate.to])
                continue;
            visited[candidate.to] = true;
            // The from normal is already final, as points are marked and oriented before their
            // pairs are pushed. With from (0, 0, -1) and to (0, 0.6, 0.8) the product is -0.8, so
            // to becomes (0, -0.6, -0.8).
            if (vmesh::Dot(m_normals[candidate.to], m_normals[candidate.from]) < 0.0f)
                m_normals[candidate.to] = -m_normals[candidate.to];
            PushOrientationCandidates(candidate.to, tree, heap, visited);
        }
    }
}
