#include "Sources/Mesh/MeshPatch/RoundMeshPatch.h"

namespace {

constexpr int32_t kFree = -1;
constexpr int32_t kRejected = -2;
constexpr int32_t kPending = -3;

} // namespace

bool RoundMeshPatch::BuildAroundFaces(uint64_t f0, uint64_t f1, uint64_t f2)
{
    m_faceLocal.resize(m_mesh->GetFaceCount(), kFree);
    m_vertexLocal.resize(m_mesh->GetVertexCount(), kFree);
    if (f0 == f1 && f1 == f2) {
        AddFaceWithVertices(f0);
        m_vertexKind = {Boundary, Boundary, Boundary};
        m_boundaryLoop = {0, 1, 2};
        m_status = Ok;
        return true;
    }
    uint64_t s = f0, a = f1, b = f2;
    if (f0 == f1) {
        s = f2, a = f0, b = f1;
    } else if (f0 == f2) {
        s = f1, a = f0, b = f2;
    } else if (f1 == f2) {
        s = f0, a = f1, b = f2;
    }
    bool metBoth = false;
    const std::vector<int32_t> dist = FaceDistances(s, a, b, metBoth);
    if (!metBoth)
        return false;
    AddFaceWithVertices(s);
    AddFaceWithVertices(a);
    AddFaceWithVertices(b);
    if (!AddPathToFace(a, dist) || (a != b && !AddPathToFace(b, dist)))
        return false;
    if (!GrowRegions(s, a, b))
        return false;
    BuildTopology();
    MoveBoundaryVerticesLast();
    ExtractBoundaryLoop();
    return true;
}

std::vector<int32_t> RoundMeshPatch::FaceDistances(uint64_t start, uint64_t a, uint64_t b, bool& metBoth) const
{
    std::vector<int32_t> dist(m_mesh->GetFaceCount(), -1);
    dist[start] = 0;
    std::deque<uint64_t> queue{start};
    bool metA = false;
    bool metB = false;
    metBoth = false;
    while (!queue.empty()) {
        const uint64_t f = queue.front();
        queue.pop_front();
        for (uint64_t e = 0; e < 3; ++e) {
            const uint64_t g = m_mesh->GetNeighbourFace(f, e);
            if (g == f)
                continue;
            if (dist[g] == -1) {
                dist[g] = dist[f] + 1;
                queue.push_back(g);
            }
            metA = metA || g == a;
            metB = metB || g == b;
            if (metA && metB) {
                metBoth = true;
                return dist;
            }
        }
    }
    return dist;
}

bool RoundMeshPatch::AddPathToFace(uint64_t target, const std::vector<int32_t>& dist)
{
    uint64_t current = target;
    for (int32_t i = dist[target] - 1; i >= 0; --i) {
        bool found = false;
        bool inPatch = false;
        uint64_t chosen = 0;
        for (uint64_t e = 0; e < 3; ++e) {
            const uint64_t g = m_mesh->GetNeighbourFace(current, e);
            if (dist[g] != i)
                continue;
            if (inPatch)
                continue;
            chosen = g;
            found = true;
            inPatch = m_faceLocal[g] >= 0;
        }
        if (!found)
            return false;
        current = chosen;
        AddFaceWithVertices(current);
    }
    return true;
}

bool RoundMeshPatch::GrowRegions(uint64_t s0, uint64_t s1, uint64_t s2)
{
    const uint64_t seeds[3] = {s0, s1, s2};
    std::vector<bool> visited[3];
    std::vector<uint64_t> front[3];
    bool done[3] = {false, false, false};
    for (int j = 0; j < 3; ++j) {
        visited[j].assign(m_mesh->GetFaceCount(), false);
        visited[j][seeds[j]] = true;
        for (uint64_t c = 0; c < 3; ++c)
            front[j].push_back(static_cast<uint64_t>(m_mesh->GetFaceVertex(seeds[j], c)));
    }
    std::vector<FanEntry> candidates;
    while (!(done[0] && done[1] && done[2])) {
        const size_t facesBefore = m_faces.size();
        bool frontMoved = false;
        for (int j = 0; j < 3; ++j) {
            if (done[j])
                continue;
            candidates.clear();
            for (uint64_t h : front[j]) {
                const uint64_t count = m_mesh->GetVertexFaceCount(h);
                for (uint64_t k = 0; k < count; ++k) {
                    const uint64_t m = m_mesh->GetVertexFace(h, k);
                    if (!visited[j][m])
                        candidates.push_back({m, m_mesh->GetVertexFaceCorner(h, k)});
                }
            }
            const std::vector<uint64_t> before = front[j];
            GrowStep(front[j], candidates, visited[j]);
            frontMoved = frontMoved || front[j] != before;
            done[j] = (visited[j][seeds[(j + 1) % 3]] && visited[j][seeds[(j + 2) % 3]]) || front[j].empty();
        }
        // A round that adds no face and moves no front would repeat forever.
        if (m_faces.size() == facesBefore && !frontMoved)
            return false;
    }
    return true;
}

void RoundMeshPatch::GrowStep(std::vector<uint64_t>& front, const std::vector<FanEntry>& candidates,
                              std::vector<bool>& visited)
{
    std::deque<uint64_t> queue;
    ClassifyCandidates(candidates, visited, queue);
    ReviveRejected(queue, visited);

    std::vector<bool> marked(m_mesh->GetVertexCount(), false);
    for (uint64_t h : front)
        marked[h] = true;
    for (const FanEntry& candidate : candidates) {
        const int32_t local = m_faceLocal[candidate.face];
        if (local == kFree || local == kRejected)
            marked[m_mesh->GetFaceVertex(candidate.face, candidate.corner)] = false;
    }
    for (const FanEntry& candidate : candidates) {
        if (!marked[m_mesh->GetFaceVertex(candidate.face, candidate.corner)])
            continue;
        if (m_faceLocal[candidate.face] < 0)
            AddFaceWithVertices(candidate.face);
        visited[candidate.face] = true;
    }
    for (const FanEntry& candidate : candidates) {
        if (m_faceLocal[candidate.face] < 0)
            m_faceLocal[candidate.face] = kFree;
        for (uint64_t c = 0; c < 3; ++c) {
            const int32_t v = m_mesh->GetFaceVertex(candidate.face, c);
            if (m_vertexLocal[v] == kPending)
                m_vertexLocal[v] = kFree;
        }
    }
    front.clear();
    for (const FanEntry& candidate : candidates) {
        for (uint64_t c = 0; c < 3; ++c) {
            const int32_t v = m_mesh->GetFaceVertex(candidate.face, c);
            if (!marked[v]) {
                front.push_back(static_cast<uint64_t>(v));
                marked[v] = true;
            }
        }
    }
}

bool RoundMeshPatch::FaceInOrPending(uint64_t face) const
{
    return m_faceLocal[face] >= 0 || m_faceLocal[face] == kPending;
}

bool RoundMeshPatch::VertexInOrPending(int32_t vertex) const
{
    return m_vertexLocal[vertex] >= 0 || m_vertexLocal[vertex] == kPending;
}

void RoundMeshPatch::MarkPending(uint64_t face)
{
    m_faceLocal[face] = kPending;
    for (uint64_t c = 0; c < 3; ++c) {
        const int32_t v = m_mesh->GetFaceVertex(face, c);
        if (m_vertexLocal[v] == kFree)
            m_vertexLocal[v] = kPending;
    }
}

void RoundMeshPatch::ClassifyCandidates(const std::vector<FanEntry>& candidates, std::vector<bool>& visited,
                                        std::deque<uint64_t>& queue)
{
    for (const FanEntry& candidate : candidates) {
        const uint64_t m = candidate.face;
        const int32_t local = m_faceLocal[m];
        if (local >= 0) {
            visited[m] = true;
            continue;
        }
        if (local != kFree)
            continue;
        int in = 0, near = 0, corners = 0;
        for (uint64_t e = 0; e < 3; ++e) {
            const uint64_t g = m_mesh->GetNeighbourFace(m, e);
            in += m_faceLocal[g] >= 0;
            near += FaceInOrPending(g);
            corners += VertexInOrPending(m_mesh->GetFaceVertex(m, e));
        }
        if (in >= 2) {
            queue.push_back(m);
            AddFaceWithVertices(m);
            visited[m] = true;
        } else if (near >= 2 || (near == 1 && corners == 2)) {
            queue.push_back(m);
            MarkPending(m);
        } else {
            m_faceLocal[m] = kRejected;
        }
    }
}

void RoundMeshPatch::ReviveRejected(std::deque<uint64_t>& queue, std::vector<bool>& visited)
{
    while (!queue.empty()) {
        const uint64_t f = queue.front();
        queue.pop_front();
        for (uint64_t e = 0; e < 3; ++e) {
            const uint64_t g = m_mesh->GetNeighbourFace(f, e);
            if (m_faceLocal[g] != kRejected)
                continue;
            const uint64_t k = m_mesh->GetNeighbourEdge(f, e);
            const uint64_t q1 = m_mesh->GetNeighbourFace(g, (k + 1) % 3);
            const uint64_t q2 = m_mesh->GetNeighbourFace(g, (k + 2) % 3);
            const int32_t o = m_mesh->GetFaceVertex(g, (k + 2) % 3);
            if (VertexInOrPending(o) && !FaceInOrPending(q1) && !FaceInOrPending(q2))
                continue;
            queue.push_back(g);
            const int inPatch = (m_faceLocal[f] >= 0) + (m_faceLocal[q1] >= 0) + (m_faceLocal[q2] >= 0);
            if (inPatch >= 2) {
                AddFaceWithVertices(g);
                visited[g] = true;
            } else {
                MarkPending(g);
            }
        }
    }
}
