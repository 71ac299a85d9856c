// Removal by cutting and patching: each iteration deletes both faces of every
// intersecting pair, the faces at non-manifold edges and points and the faces
// left without a live neighbour, traces the holes so made and fills them. The
// new faces are tested in the next iteration.
#include "Sources/Mesh/SelfIntersection/SelfIntersectionRemover.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <algorithm>
#include <deque>
#include <unordered_map>

namespace {

struct HalfEdge
{
    int32_t from, to, face, slot;
    int32_t Low() const { return std::min(from, to); }
    int32_t High() const { return std::max(from, to); }
};

struct Corner
{
    int64_t face, corner;
};

} // namespace

// Returns false with the store untouched when a live face names a point that does not exist.
// Otherwise the loop runs until an iteration finds neither a pair nor a non-manifold edge or
// point, or until the limit is used up; a limit of 0 skips the loop, yet the store is still
// compacted. Face indices hold throughout the loop, as faces are only flagged and appended there;
// CompactFaces renumbers them at the end.
bool SelfIntersectionRemover::RemoveSelfIntersections()
{
    if (!FacesAreValid())
        return false;
    std::vector<IntersectionBox> kept;
    int32_t first = 0;
    bool result = false;
    uint64_t iterations = 0;
    while (m_iterationLimit != 0) {
        const IntersectionPairs candidates = CandidatePairs(kept, first);
        const int32_t next = FaceCount();
        const IntersectionPairs pairs = FilterIntersectingPairs(candidates);
        const bool noPairs = pairs.empty();
        BuildEdges();
        std::vector<bool> marks(m_edges.size(), false);
        const bool nonManifold = RemoveNonManifold(marks);
        if (noPairs && !nonManifold) {
            result = true;
            break;
        }
        for (const IntersectionPair& pair : pairs) {
            DeleteFaceMarkingEdges(pair.first, marks);
            DeleteFaceMarkingEdges(pair.second, marks);
        }
        // Faces left without any live neighbour go as well.
        for (Face& face : m_faces) {
            // The test must come first: a face deleted in an earlier iteration has edge ids of -1,
            // which EdgeFaces cannot look up.
            if (face.deleted != 0)
                continue;
            const int32_t self = static_cast<int32_t>(&face - m_faces.data());
            bool isolated = true;
            for (int k = 0; k < 3 && isolated; ++k)
                for (const EdgeFace& entry : EdgeFaces(face.edge[k]))
                    if (entry.face != self && !IsFaceDeleted(entry.face)) {
                        isolated = false;
                        break;
                    }
            // The face's edges stay unmarked, since no live face is left across them to border a
            // hole. Being neighbours is mutual, so this deletion cannot isolate a face visited
            // later.
            if (isolated)
                face.deleted = 1;
        }
        // A marked edge with no live face left borders no hole.
        for (size_t e = 0; e < m_edges.size(); ++e)
            if (marks[e]
                && std::none_of(m_edges[e].faces.begin(), m_edges[e].faces.end(),
                                [this](const EdgeFace& entry) { return !IsFaceDeleted(entry.face); }))
                marks[e] = false;
        FillHoles(marks);
        if (++iterations >= m_iterationLimit) {
            result = noPairs;
            break;
        }
        first = next;
    }
    // Compacting moves faces and points to new indices while the edge table still names the old
    // ones, so the table goes too.
    CompactFaces();
    ResetEdges();
    return result;
}

// Gives each undirected edge of the live faces an id by sorting the half-edges and turning every
// run with equal ends into one Edge. Faces (0,1,2) and (2,1,3) give six half-edges and five edges;
// id 2 is edge 1-2, listing face 0 slot 1 and face 1 slot 0. Later deletions and additions do not
// update the lists, so readers check IsFaceDeleted for themselves.
void SelfIntersectionRemover::BuildEdges()
{
    ResetEdges();
    for (Face& face : m_faces)
        std::fill(std::begin(face.edge), std::end(face.edge), -1);
    if (m_points.empty() || m_faces.empty())
        return;
    std::vector<HalfEdge> halfEdges;
    halfEdges.reserve(m_faces.size() * 3);
    for (int32_t i = 0; i < FaceCount(); ++i) {
        const Face& face = GetFace(i);
        if (face.deleted == 0)
            for (int k = 0; k < 3; ++k)
                halfEdges.push_back(HalfEdge{face.v[k], face.v[(k + 1) % 3], i, k});
    }
    std::sort(halfEdges.begin(), halfEdges.end(), [](const HalfEdge& a, const HalfEdge& b) {
        return a.Low() != b.Low() ? a.Low() < b.Low() : a.High() < b.High();
    });
    for (size_t i = 0; i < halfEdges.size();) {
        Edge edge;
        edge.a = halfEdges[i].from;
        edge.b = halfEdges[i].to;
        edge.faces.reserve(2);
        const int32_t id = EdgeCount();
        size_t j = i;
        for (; j < halfEdges.size() && halfEdges[j].Low() == halfEdges[i].Low()
               && halfEdges[j].High() == halfEdges[i].High();
             ++j) {
            m_faces[static_cast<size_t>(halfEdges[j].face)].edge[halfEdges[j].slot] = id;
            edge.faces.push_back(EdgeFace{halfEdges[j].face, halfEdges[j].slot});
        }
        m_edges.push_back(std::move(edge));
        i = j;
    }
}

void SelfIntersectionRemover::DeleteFaceMarkingEdges(int32_t index, std::vector<bool>& marks)
{
    Face& face = m_faces[static_cast<size_t>(index)];
    for (int32_t e : face.edge)
        if (e >= 0 && static_cast<size_t>(e) < marks.size())
            marks[static_cast<size_t>(e)] = true;
    face.deleted = 1;
}

// Edges and points are both judged before anything is deleted, as deletions would change the fans
// that FindNonManifoldVertices walks. True when there was at least one non-manifold edge or point.
bool SelfIntersectionRemover::RemoveNonManifold(std::vector<bool>& marks)
{
    std::vector<bool> nonManifoldEdges(m_edges.size(), false);
    for (size_t e = 0; e < m_edges.size(); ++e)
        nonManifoldEdges[e] = m_edges[e].faces.size() > 2;
    const std::vector<bool> nonManifoldPoints = FindNonManifoldVertices(nonManifoldEdges);
    bool found = false;
    for (size_t e = 0; e < m_edges.size(); ++e) {
        if (!nonManifoldEdges[e])
            continue;
        found = true;
        for (const EdgeFace& entry : m_edges[e].faces)
            if (!IsFaceDeleted(entry.face))
                DeleteFaceMarkingEdges(entry.face, marks);
    }
    // The call stands on the left of || so that it runs even when found is already true.
    return DeleteFacesAtVertices(nonManifoldPoints, marks) != 0 || found;
}

// Walks from face to face round each point across shared edges. A point is flagged when a fan has
// closed on itself and another face at the point was not reached, as where the tips of two closed
// cones touch. A walk that stops at a border flags nothing by itself, because the rest of the same
// open fan may lie on the other side of its start.
std::vector<bool> SelfIntersectionRemover::FindNonManifoldVertices(const std::vector<bool>& nonManifoldEdges) const
{
    std::vector<bool> result(m_points.size(), false);
    std::vector<Corner> corners;
    for (int32_t f = 0; f < FaceCount(); ++f)
        if (!IsFaceDeleted(f))
            for (int k = 0; k < 3; ++k)
                corners.push_back(Corner{f, k});
    std::sort(corners.begin(), corners.end(), [this](const Corner& a, const Corner& b) {
        return FacePoint(static_cast<int32_t>(a.face), static_cast<int>(a.corner))
               < FacePoint(static_cast<int32_t>(b.face), static_cast<int>(b.corner));
    });
    std::vector<bool> visited(m_faces.size(), false);
    // The first live face other than `face` on the edge, or none.
    auto otherFace = [this](int32_t edge, int32_t face) -> const EdgeFace* {
        for (const EdgeFace& entry : EdgeFaces(edge))
            if (entry.face != face && !IsFaceDeleted(entry.face))
                return &entry;
        return nullptr;
    };
    for (size_t runStart = 0; runStart < corners.size();) {
        const int32_t point =
            FacePoint(static_cast<int32_t>(corners[runStart].face), static_cast<int>(corners[runStart].corner));
        size_t runEnd = runStart;
        while (runEnd < corners.size()
               && FacePoint(static_cast<int32_t>(corners[runEnd].face), static_cast<int>(corners[runEnd].corner))
                      == point)
            ++runEnd;
        bool fanClosed = false, flagged = false;
        for (size_t c = runStart; c < runEnd && !flagged; ++c) {
            const int32_t f = static_cast<int32_t>(corners[c].face);
            if (visited[static_cast<size_t>(f)])
                continue;
            if (fanClosed) {
                flagged = true;
                break;
            }
            int32_t g = f;
            int s = static_cast<int>(corners[c].corner);
            while (true) {
                visited[static_cast<size_t>(g)] = true;
                const EdgeFace* next = otherFace(FaceEdge(g, s), g);
                if (next == nullptr) {
                    fanClosed = false;
                    break;
                }
                g = next->face;
                // With neighbours wound alike, the shared edge runs the other way in the next
                // face, so the slot after it leaves the same point again. For point 1 the walk
                // goes from face (0,1,2), edge 1-2, to face (2,1,3), which has that edge in slot
                // 0, and on to slot 1, edge 1-3.
                s = (next->slot + 1) % 3;
                if (g == f) {
                    fanClosed = true;
                    break;
                }
                if (visited[static_cast<size_t>(g)]) {
                    fanClosed = false;
                    break;
                }
            }
        }
        if (flagged && point >= 0 && point < PointCount())
            result[static_cast<size_t>(point)] = true;
        // A face turns up again in the runs of its other points, so the flags are cleared for the
        // faces of this one.
        for (size_t c = runStart; c < runEnd; ++c)
            visited[static_cast<size_t>(corners[c].face)] = false;
        runStart = runEnd;
    }
    for (size_t e = 0; e < m_edges.size() && e < nonManifoldEdges.size(); ++e)
        if (nonManifoldEdges[e]) {
            result[static_cast<size_t>(m_edges[e].a)] = true;
            result[static_cast<size_t>(m_edges[e].b)] = true;
        }
    return result;
}

// Returns the number of flagged points, not of deleted faces.
int32_t SelfIntersectionRemover::DeleteFacesAtVertices(const std::vector<bool>& points, std::vector<bool>& marks)
{
    for (int32_t f = 0; f < FaceCount(); ++f) {
        if (IsFaceDeleted(f))
            continue;
        const Face& face = GetFace(f);
        if (points[static_cast<size_t>(face.v[0])] || points[static_cast<size_t>(face.v[1])]
            || points[static_cast<size_t>(face.v[2])])
            DeleteFaceMarkingEdges(f, marks);
    }
    return static_cast<int32_t>(std::count(points.begin(), points.end(), true));
}

// Follows the marked edges in the direction of the live faces beside them, clearing each mark on
// the way. Points go to the front of the list, so it runs against those faces: live half-edges
// 0-1, 1-2, 2-0 give 2, 1, 0, and a face filled in that order is wound like its neighbours. Once
// round, the walk meets the start edge with its mark cleared and no live face beyond, and stops.
std::vector<int32_t> SelfIntersectionRemover::TraceHoleBoundary(int32_t start, std::vector<bool>& marks) const
{
    auto liveOther = [this](int32_t edge, int32_t face) -> const EdgeFace* {
        for (const EdgeFace& entry : EdgeFaces(edge))
            if (entry.face != face && !IsFaceDeleted(entry.face))
                return &entry;
        return nullptr;
    };
    const EdgeFace* begin = liveOther(start, -1);
    if (begin == nullptr)
        return {};
    // Every step stands on a half-edge of a live face; a walk on a badly
    // oriented surface could turn about a point for ever, so the steps are
    // bounded by what a sound walk can take.
    int64_t budget = 6 * static_cast<int64_t>(m_faces.size()) + 16;
    std::deque<int32_t> list;

    int32_t g = begin->face;
    int k = begin->slot;
    int32_t e = start;
    bool walking = true;
    while (walking && budget-- > 0) {
        list.push_front(FacePoint(g, k));
        marks[static_cast<size_t>(e)] = false;
        k = (k + 1) % 3;
        e = FaceEdge(g, k);
        // Turn about the end point of the last edge, from live face to live face, until a marked
        // edge leaves it.
        while (!marks[static_cast<size_t>(e)]) {
            const EdgeFace* next = liveOther(e, g);
            if (next == nullptr || budget-- <= 0) {
                walking = false;
                break;
            }
            g = next->face;
            k = (next->slot + 1) % 3;
            e = FaceEdge(g, k);
        }
    }

    // The first walk may have ended at an open border of the surface instead of closing, so a
    // second goes backwards from the start and extends the list at its back. After a closed hole
    // it finds the marks cleared and adds nothing.
    int32_t c = begin->face;
    k = begin->slot;
    while (budget-- > 0) {
        k = (k + 2) % 3;
        e = FaceEdge(c, k);
        while (!marks[static_cast<size_t>(e)]) {
            const EdgeFace* next = liveOther(e, c);
            if (next == nullptr || budget-- <= 0)
                return std::vector<int32_t>(list.begin(), list.end());
            c = next->face;
            k = (next->slot + 2) % 3;
            e = FaceEdge(c, k);
        }
        list.push_back(FacePoint(c, k));
        marks[static_cast<size_t>(e)] = false;
    }
    return std::vector<int32_t>(list.begin(), list.end());
}

// Cuts a loop that passes a point twice into separate loops, parted by -1. In 5,7,8,5,9,4 the
// repeat of 5 at index 3 moves 5,7,8 to the end and leaves 5,9,4,-1,5,7,8.
void SelfIntersectionRemover::SplitLoop(std::vector<int32_t>& list, size_t from, size_t end)
{
    if (list.size() <= 3)
        return;
    std::unordered_map<int32_t, size_t> firstAt;
    for (size_t x = from; x < end && x < list.size() && list[x] != -1; ++x) {
        const int32_t point = list[x];
        const auto found = firstAt.find(point);
        if (found == firstAt.end()) {
            firstAt.emplace(point, x);
            continue;
        }
        // A pinch: the stretch since the point's first visit becomes a loop
        // of its own at the end of the list.
        const size_t r = found->second;
        const std::vector<int32_t> moved(list.begin() + static_cast<std::ptrdiff_t>(r),
                                         list.begin() + static_cast<std::ptrdiff_t>(x));
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(r), list.begin() + static_cast<std::ptrdiff_t>(x));
        list.push_back(-1);
        const size_t tail = list.size();
        list.insert(list.end(), moved.begin(), moved.end());
        for (int32_t movedPoint : moved)
            firstAt.erase(movedPoint);
        end -= x - r;
        x = r;
        firstAt[point] = x;
        SplitLoop(list, tail, list.size());
    }
}

// Cuts triangles off the run at prev, dropping the middle point of each. For 0,1,2,3 with 0,1,2 in
// line, prev moves to 1, (1,2,3) is added and 2 dropped; the step back then lets (0,1,3) be added.
void SelfIntersectionRemover::FillHole(const std::vector<int32_t>& run)
{
    std::vector<int32_t> work(run);
    if (work.size() < 3)
        return;
    const int32_t anchor = work[0];
    size_t prev = 0;
    while (prev + 2 < work.size()) {
        const Point& A = GetPoint(work[prev]);
        const Point& B = GetPoint(work[prev + 1]);
        const Point& C = GetPoint(work[prev + 2]);
        const float e1[3] = {B.x - A.x, B.y - A.y, B.z - A.z};
        const float e2[3] = {C.x - A.x, C.y - A.y, C.z - A.z};
        const float cross[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                                e1[0] * e2[1] - e1[1] * e2[0]};
        if (cross[0] * cross[0] + cross[1] * cross[1] + cross[2] * cross[2] <= 0.0f) {
            ++prev; // collinear: walk on
            continue;
        }
        const int32_t a = work[prev];
        AddFace(a, work[prev + 1], work[prev + 2]);
        work.erase(work.begin() + static_cast<std::ptrdiff_t>(prev + 1));
        // Dropping a point gives the triple one place back a new third point, so one that was
        // collinear gets another try.
        if (a != anchor && prev > 0)
            --prev;
    }
    // Points are left over when the walk ended on collinear triples; a fan closes the rest with
    // faces that may have no area, so the hole does not stay open.
    for (size_t j = 1; work.size() >= 3 && j + 1 < work.size(); ++j)
        AddFace(work[0], work[j], work[j + 1]);
}

// Faces added here get no edge ids until the next BuildEdges, so later traces in this loop do not
// see them.
void SelfIntersectionRemover::FillHoles(std::vector<bool>& marks)
{
    for (size_t e = 0; e < m_edges.size(); ++e) {
        if (!marks[e])
            continue;
        std::vector<int32_t> list = TraceHoleBoundary(static_cast<int32_t>(e), marks);
        marks[e] = false; // traced, or nothing to trace from
        SplitLoop(list, 0, list.size());
        std::vector<int32_t> run;
        for (size_t i = 0; i <= list.size(); ++i) {
            if (i < list.size() && list[i] != -1) {
                run.push_back(list[i]);
                continue;
            }
            if (run.size() >= 3)
                FillHole(run);
            run.clear();
        }
    }
}

// The result tells whether the output was written, not whether every intersection is gone: the
// mesh is saved in both cases.
bool SelfIntersectionRemover::RemoveFromObjFile(const QString& input, const QString& output)
{
    SelfIntersectionRemover store;
    if (!store.LoadObj(input))
        return false;
    const bool removed = store.RemoveSelfIntersections();
    LogHub::LogCString(removed ? "Successfully removed all self-intersections" : "Some intersections could not be removed",
                       false);
    return store.SaveObj(output);
}
