#include "Sources/Mesh/MeshPatch/RoundMeshPatch.h"

namespace {

constexpr int32_t kFree = -1;
constexpr int32_t kRejected = -2;
constexpr int32_t kPending = -3;

// Grows a mark array to the host's size; new entries are clear.
template <typename T>
void Cover(std::vector<T>& marks, uint64_t count, T clear)
{
    if (marks.size() < count)
        marks.resize(count, clear);
}

} // namespace

// A patch grown around three faces touches a few dozen faces of a host mesh
// that may hold hundreds of thousands, and remeshing builds thousands of such
// patches. Arrays over the whole host, made fresh for every build, would cost
// a pass over the host each time; these stay with the thread, clear between
// builds, and every build clears the entries it set.
struct RoundMeshPatch::GrowthMarks
{
    std::vector<int32_t> dist;      // per host face: -1 unreached
    std::vector<uint64_t> reached;  // the faces with a distance, in search order
    std::vector<uint8_t> visited;   // per host face: bit j for seed j
    std::vector<uint64_t> visits;   // the faces with a visited bit
    std::vector<uint8_t> done;      // per host vertex, within one growth step
    std::vector<uint64_t> doneSet;  // the vertices with a done mark
    std::vector<uint64_t> queue;    // a growth step's queue, reused

    void Prepare(uint64_t faceCount, uint64_t vertexCount)
    {
        Cover(dist, faceCount, int32_t(-1));
        Cover(visited, faceCount, uint8_t(0));
        Cover(done, vertexCount, uint8_t(0));
    }
    void Clear()
    {
        for (uint64_t f : reached)
            dist[f] = -1;
        reached.clear();
        for (uint64_t f : visits)
            visited[f] = 0;
        visits.clear();
        for (uint64_t v : doneSet)
            done[v] = 0;
        doneSet.clear();
    }
    bool IsVisited(Visited region, uint64_t face) const { return (visited[face] & region.bit) != 0; }
    void Visit(Visited region, uint64_t face)
    {
        if (visited[face] == 0)
            visits.push_back(face);
        visited[face] |= region.bit;
    }
    bool IsDone(uint64_t vertex) const { return done[vertex] != 0; }
    void SetDone(uint64_t vertex, bool value)
    {
        if (value && done[vertex] == 0)
            doneSet.push_back(vertex);
        done[vertex] = value ? 1 : 0;
    }
    void ClearDone()
    {
        for (uint64_t v : doneSet)
            done[v] = 0;
        doneSet.clear();
    }
};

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
    thread_local GrowthMarks marks;
    marks.Prepare(m_mesh->GetFaceCount(), m_mesh->GetVertexCount());
    // Clears the marks on every way out of the build.
    struct MarksInUse
    {
        GrowthMarks& marks;
        ~MarksInUse() { marks.Clear(); }
    } inUse{marks};
    WorkingMaps working(*this);
    if (!FaceDistances(s, a, b, marks))
        return false;
    AddFaceWithVertices(s);
    AddFaceWithVertices(a);
    AddFaceWithVertices(b);
    if (!AddPathToFace(a, marks) || (a != b && !AddPathToFace(b, marks)))
        return false;
    if (!GrowRegions(s, a, b, marks))
        return false;
    BuildTopology();
    MoveBoundaryVerticesLast();
    ExtractBoundaryLoop();
    working.Keep();
    return true;
}

// A pool of patches holds each patch's maps over the whole host, and a build
// reads and marks them at a few hundred scattered places: in maps that were
// some other patch's a moment ago, most of those are cache misses. The build
// works instead in maps that stay with the thread, and so in its cache, and
// at the end writes only its own faces and vertices into the patch's maps.
RoundMeshPatch::WorkingMaps::WorkingMaps(RoundMeshPatch& patch) : m_patch(patch)
{
    thread_local std::vector<int32_t> faceMap;
    thread_local std::vector<int32_t> vertexMap;
    m_faceMap = &faceMap;
    m_vertexMap = &vertexMap;
    faceMap.resize(patch.m_faceLocal.size(), kFree);
    vertexMap.resize(patch.m_vertexLocal.size(), kFree);
    patch.m_faceLocal.swap(faceMap);
    patch.m_vertexLocal.swap(vertexMap);
}

void RoundMeshPatch::WorkingMaps::Keep()
{
    m_kept = true;
}

RoundMeshPatch::WorkingMaps::~WorkingMaps()
{
    // The thread's maps are in the patch now, and the patch's clean ones
    // with the thread. A failed build leaves them so: the patch keeps its
    // marks where they fell, as it always did, and the thread a clean pair.
    if (!m_kept)
        return;
    // Each step of the growth clears its rejected and pending marks, so the
    // patch's own faces and vertices are all a finished build leaves.
    std::vector<int32_t>& patchFaces = *m_faceMap;
    std::vector<int32_t>& patchVertices = *m_vertexMap;
    for (uint64_t f : m_patch.m_faces) {
        patchFaces[f] = m_patch.m_faceLocal[f];
        m_patch.m_faceLocal[f] = kFree;
    }
    for (uint64_t v : m_patch.m_vertices) {
        patchVertices[v] = m_patch.m_vertexLocal[v];
        m_patch.m_vertexLocal[v] = kFree;
    }
    m_patch.m_faceLocal.swap(patchFaces);
    m_patch.m_vertexLocal.swap(patchVertices);
}

bool RoundMeshPatch::FaceDistances(uint64_t start, uint64_t a, uint64_t b, GrowthMarks& marks) const
{
    std::vector<int32_t>& dist = marks.dist;
    // The list of reached faces is the search's queue too: faces are taken in
    // the order they were reached.
    std::vector<uint64_t>& queue = marks.reached;
    dist[start] = 0;
    queue.push_back(start);
    bool metA = false;
    bool metB = false;
    for (size_t head = 0; head < queue.size(); ++head) {
        const uint64_t f = queue[head];
        for (uint64_t e = 0; e < 3; ++e) {
            const uint64_t g = HostNeighbourFace(f, e);
            if (g == f)
                continue;
            if (dist[g] == -1) {
                dist[g] = dist[f] + 1;
                queue.push_back(g);
            }
            metA = metA || g == a;
            metB = metB || g == b;
            if (metA && metB)
                return true;
        }
    }
    return false;
}

bool RoundMeshPatch::AddPathToFace(uint64_t target, const GrowthMarks& marks)
{
    const std::vector<int32_t>& dist = marks.dist;
    uint64_t current = target;
    for (int32_t i = dist[target] - 1; i >= 0; --i) {
        bool found = false;
        bool inPatch = false;
        uint64_t chosen = 0;
        for (uint64_t e = 0; e < 3; ++e) {
            const uint64_t g = HostNeighbourFace(current, e);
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

bool RoundMeshPatch::GrowRegions(uint64_t s0, uint64_t s1, uint64_t s2, GrowthMarks& marks)
{
    const uint64_t seeds[3] = {s0, s1, s2};
    // The fronts and lists live with the thread, as the marks do.
    thread_local std::vector<uint64_t> front[3];
    thread_local std::vector<FanEntry> candidates;
    thread_local std::vector<uint64_t> before;
    for (std::vector<uint64_t>& f : front)
        f.clear();
    bool done[3] = {false, false, false};
    const auto region = [&marks](int j) { return Visited{&marks, static_cast<uint8_t>(1u << j)}; };
    for (int j = 0; j < 3; ++j) {
        marks.Visit(region(j), seeds[j]);
        for (uint64_t c = 0; c < 3; ++c)
            front[j].push_back(static_cast<uint64_t>(HostFaceVertex(seeds[j], c)));
    }
    while (!(done[0] && done[1] && done[2])) {
        const size_t facesBefore = m_faces.size();
        bool frontMoved = false;
        for (int j = 0; j < 3; ++j) {
            if (done[j])
                continue;
            candidates.clear();
            for (uint64_t h : front[j]) {
                const uint64_t count = HostVertexFaceCount(h);
                for (uint64_t k = 0; k < count; ++k) {
                    const uint64_t m = HostVertexFace(h, k);
                    if (!marks.IsVisited(region(j), m))
                        candidates.push_back({m, HostVertexFaceCorner(h, k)});
                }
            }
            before = front[j];
            GrowStep(front[j], candidates, region(j));
            frontMoved = frontMoved || front[j] != before;
            done[j] = (marks.IsVisited(region(j), seeds[(j + 1) % 3]) && marks.IsVisited(region(j), seeds[(j + 2) % 3]))
                      || front[j].empty();
        }
        // A round that adds no face and moves no front would repeat forever.
        if (m_faces.size() == facesBefore && !frontMoved)
            return false;
    }
    return true;
}

void RoundMeshPatch::GrowStep(std::vector<uint64_t>& front, const std::vector<FanEntry>& candidates, Visited visited)
{
    GrowthMarks& marks = *visited.marks;
    std::vector<uint64_t>& queue = marks.queue;
    queue.clear();
    ClassifyCandidates(candidates, visited, queue);
    ReviveRejected(queue, visited);

    for (uint64_t h : front)
        marks.SetDone(h, true);
    for (const FanEntry& candidate : candidates) {
        const int32_t local = m_faceLocal[candidate.face];
        if (local == kFree || local == kRejected)
            marks.SetDone(static_cast<uint64_t>(HostFaceVertex(candidate.face, candidate.corner)), false);
    }
    for (const FanEntry& candidate : candidates) {
        if (!marks.IsDone(static_cast<uint64_t>(HostFaceVertex(candidate.face, candidate.corner))))
            continue;
        if (m_faceLocal[candidate.face] < 0)
            AddFaceWithVertices(candidate.face);
        marks.Visit(visited, candidate.face);
    }
    for (const FanEntry& candidate : candidates) {
        if (m_faceLocal[candidate.face] < 0)
            m_faceLocal[candidate.face] = kFree;
        for (uint64_t c = 0; c < 3; ++c) {
            const int32_t v = HostFaceVertex(candidate.face, c);
            if (m_vertexLocal[v] == kPending)
                m_vertexLocal[v] = kFree;
        }
    }
    front.clear();
    for (const FanEntry& candidate : candidates) {
        for (uint64_t c = 0; c < 3; ++c) {
            const uint64_t v = static_cast<uint64_t>(HostFaceVertex(candidate.face, c));
            if (!marks.IsDone(v)) {
                front.push_back(v);
                marks.SetDone(v, true);
            }
        }
    }
    marks.ClearDone();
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
        const int32_t v = HostFaceVertex(face, c);
        if (m_vertexLocal[v] == kFree)
            m_vertexLocal[v] = kPending;
    }
}

void RoundMeshPatch::ClassifyCandidates(const std::vector<FanEntry>& candidates, Visited visited,
                                        std::vector<uint64_t>& queue)
{
    for (const FanEntry& candidate : candidates) {
        const uint64_t m = candidate.face;
        const int32_t local = m_faceLocal[m];
        if (local >= 0) {
            visited.marks->Visit(visited, m);
            continue;
        }
        if (local != kFree)
            continue;
        int in = 0, near = 0, corners = 0;
        for (uint64_t e = 0; e < 3; ++e) {
            const uint64_t g = HostNeighbourFace(m, e);
            in += m_faceLocal[g] >= 0;
            near += FaceInOrPending(g);
            corners += VertexInOrPending(HostFaceVertex(m, e));
        }
        if (in >= 2) {
            queue.push_back(m);
            AddFaceWithVertices(m);
            visited.marks->Visit(visited, m);
        } else if (near >= 2 || (near == 1 && corners == 2)) {
            queue.push_back(m);
            MarkPending(m);
        } else {
            m_faceLocal[m] = kRejected;
        }
    }
}

void RoundMeshPatch::ReviveRejected(std::vector<uint64_t>& queue, Visited visited)
{
    // First in, first out: the queue only grows, and head walks it.
    for (size_t head = 0; head < queue.size(); ++head) {
        const uint64_t f = queue[head];
        for (uint64_t e = 0; e < 3; ++e) {
            const uint64_t g = HostNeighbourFace(f, e);
            if (m_faceLocal[g] != kRejected)
                continue;
            const uint64_t k = HostNeighbourEdge(f, e);
            const uint64_t q1 = HostNeighbourFace(g, (k + 1) % 3);
            const uint64_t q2 = HostNeighbourFace(g, (k + 2) % 3);
            const int32_t o = HostFaceVertex(g, (k + 2) % 3);
            if (VertexInOrPending(o) && !FaceInOrPending(q1) && !FaceInOrPending(q2))
                continue;
            queue.push_back(g);
            const int inPatch = (m_faceLocal[f] >= 0) + (m_faceLocal[q1] >= 0) + (m_faceLocal[q2] >= 0);
            if (inPatch >= 2) {
                AddFaceWithVertices(g);
                visited.marks->Visit(visited, g);
            } else {
                MarkPending(g);
            }
        }
    }
}
