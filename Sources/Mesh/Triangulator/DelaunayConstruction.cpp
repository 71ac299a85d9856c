// Divide-and-conquer Delaunay construction: cuts alternating between y and x,
// groups of three and four triangulated directly, halves merged by stitching
// the facing sides of their hulls and flipping near the seam. No point
// location and no super-triangle: only sorted index lists and hull chains.
#include "Sources/Mesh/Triangulator/DelaunayTriangulator.h"
#include "Sources/Mesh/Triangulator/LargePageReserve.h"
#include "Sources/Utils/Tasks/WorkerPool/WorkerPool.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace triangulator {

namespace {

using IndexList = std::vector<int>;

// A run of vertex indices inside one of the construction's buffers.
struct Span
{
    const int* data;
    size_t size;
    int operator[](size_t i) const { return data[i]; }
    const int* begin() const { return data; }
    const int* end() const { return data + size; }
};

} // namespace

class DelaunayConstruction
{
public:
    // xList and yList: every vertex the construction will see, in (x, y)
    // and in (y, x) order; the sublists it splits keep these orders.
    DelaunayConstruction(DelaunayTriangulator& store, const int* xList, const int* yList, size_t m)
        : m_store(store), m_xRank(store.VertexCount(), 0), m_yRank(store.VertexCount(), 0),
          m_scratch(store.VertexCount(), 0)
    {
        for (size_t i = 0; i < m; ++i) {
            m_xRank[static_cast<size_t>(xList[i])] = static_cast<int>(i);
            m_yRank[static_cast<size_t>(yList[i])] = static_cast<int>(i);
        }
    }
    // For Triangulate: a store numbered by SplitAll's x list, so that every
    // sublist of the construction is a run of consecutive indices in x order.
    explicit DelaunayConstruction(DelaunayTriangulator& store) : m_store(store) {}

    // Every cut of the construction, alternating between y (first) and x:
    // the list that is not cut is reordered in place into its two halves.
    // Afterwards each group of three or four is a run of xList in x order.
    // The subtrees `threadDepth` cuts down are split side by side (each
    // touches its own entries only), which gives the same lists.
    void SplitAll(int* xList, int* yList, size_t m, int axis, int threadDepth);

    // Vertices first .. first + m - 1.
    bool Triangulate(int first, size_t m, IndexList* lower, IndexList* upper);
    // The same triangulation with the subtrees `depth` cuts down built side
    // by side, each in a store of its own, and absorbed in the order the
    // one-by-one construction makes them, so every record comes out equal.
    // The store keeps its numbering; xList is SplitAll's.
    bool TriangulateInParts(const int* xList, size_t m, int depth);

private:
    // Entries first .. first + size - 1 of the x list SplitAll made, in
    // that order the part's vertices 0 .. size - 1.
    struct Part
    {
        int first;
        size_t size;
        const DelaunayTriangulator* sourceStore = nullptr;
        const int* xList = nullptr;
        std::vector<int> vertexOf; // part vertex -> store vertex
        DelaunayTriangulator store;
        IndexList lower, upper;
        bool ok = false;
    };
    static size_t CutSize(size_t m) { return m == 8 ? 4 : (m >= 12 ? m / 2 : 3); }
    // offset: where the lists start in the whole lists.
    void Split(int* xList, int* yList, size_t m, int axis, size_t k, size_t offset);
    void SplitAll(int* xList, int* yList, size_t m, int axis, size_t offset, int threadDepth);
    void CollectParts(int first, size_t m, int depth, std::vector<Part>& parts);
    static void BuildPart(Part& part);
    bool MergeParts(size_t m, int depth, std::vector<Part>& parts, size_t& next, IndexList* lower, IndexList* upper);

    // The chain is cleared first and must not be the list itself.
    void HullChain(Span xList, bool forward, IndexList& chain) const;
    void HullChain(const IndexList& xList, bool forward, IndexList& chain) const
    {
        HullChain(Span{xList.data(), xList.size()}, forward, chain);
    }
    static void JoinHull(const IndexList& lower, const IndexList& upper, IndexList& hull);
    void MergeChains(const IndexList& a, const IndexList& b, bool descending, IndexList& merged) const;
    void TriangulateThree(Span xList, IndexList* lower, IndexList* upper);
    void TriangulateFour(Span xList, IndexList* lower, IndexList* upper);
    bool MergeHalves(const IndexList& aLower, const IndexList& aUpper, const IndexList& bLower,
                     const IndexList& bUpper, IndexList* lower, IndexList* upper);
    static bool FindFacingChains(const IndexList& pHull, const IndexList& qHull, const IndexList& hull,
                                 IndexList& pFacing, IndexList& qFacing);
    bool StitchChains(const IndexList& x, const IndexList& y);
    bool QueueEdge(std::vector<int>& queue, int a, int b) const;

    DelaunayTriangulator& m_store;
    // SplitAll's: position of each vertex in the whole x- and y-ordered lists. A sublist
    // keeps the whole list's order, so its first k entries are those ranked
    // below its entry k: a split reads one rank per vertex and writes none.
    std::vector<int> m_xRank, m_yRank;
    std::vector<int> m_scratch; // the second half while a list is split, at the list's offset
    // Work lists of one merge or base group, kept between them: a
    // construction makes about one merge per three points, and each list
    // would otherwise be a heap block made and freed every time.
    IndexList m_merged, m_unionLower, m_unionUpper, m_hull, m_aHull, m_bHull, m_pFacing, m_qFacing, m_low, m_up;
    std::vector<int> m_queue;
};

void DelaunayConstruction::HullChain(Span xList, bool forward, IndexList& chain) const
{
    chain.clear();
    if (xList.size < 3) {
        chain.assign(xList.begin(), xList.end());
        if (!forward)
            std::reverse(chain.begin(), chain.end());
        return;
    }
    chain.reserve(xList.size);
    const size_t n = xList.size;
    for (size_t i = 0; i < n; ++i) {
        const int next = forward ? xList[i] : xList[n - 1 - i];
        const DelaunayTriangulator::Vertex& vn = m_store.GetVertex(next);
        while (chain.size() >= 2) {
            const int top = chain[chain.size() - 1];
            const int below = chain[chain.size() - 2];
            if (m_store.IsLeftTurn(next, below, top))
                break;
            const DelaunayTriangulator::Vertex& vt = m_store.GetVertex(top);
            const DelaunayTriangulator::Vertex& vs = m_store.GetVertex(below);
            // A collinear point between its neighbours stays on the chain.
            if (!m_store.IsLeftTurn(next, top, below) && (vn.x - vt.x) * (vt.x - vs.x) >= 0.0f
                && (vt.y - vs.y) * (vn.y - vt.y) >= 0.0f)
                break;
            chain.pop_back();
        }
        chain.push_back(next);
    }
}

void DelaunayConstruction::JoinHull(const IndexList& lower, const IndexList& upper, IndexList& hull)
{
    hull.assign(lower.begin(), lower.end());
    if (upper.size() > 2)
        hull.insert(hull.end(), upper.begin() + 1, upper.end() - 1);
}

void DelaunayConstruction::MergeChains(const IndexList& a, const IndexList& b, bool descending, IndexList& merged) const
{
    merged.clear();
    merged.reserve(a.size() + b.size());
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const bool aSmaller = m_store.LessXY(a[i], b[j]);
        if (descending ? !aSmaller : aSmaller)
            merged.push_back(a[i++]);
        else
            merged.push_back(b[j++]);
    }
    merged.insert(merged.end(), a.begin() + static_cast<std::ptrdiff_t>(i), a.end());
    merged.insert(merged.end(), b.begin() + static_cast<std::ptrdiff_t>(j), b.end());
}

void DelaunayConstruction::TriangulateThree(Span xList, IndexList* lower, IndexList* upper)
{
    IndexList& low = lower ? *lower : m_low;
    IndexList& up = upper ? *upper : m_up;
    HullChain(xList, true, low);
    HullChain(xList, false, up);
    JoinHull(low, up, m_hull);
    const IndexList& hull = m_hull;
    if (hull.size() == 3)
        m_store.AddTriangle(hull[0], hull[1], hull[2]);
}

void DelaunayConstruction::TriangulateFour(Span xList, IndexList* lower, IndexList* upper)
{
    IndexList& low = lower ? *lower : m_low;
    IndexList& up = upper ? *upper : m_up;
    HullChain(xList, true, low);
    HullChain(xList, false, up);
    JoinHull(low, up, m_hull);
    const IndexList& h = m_hull;
    if (h.size() == 3) {
        int inner = -1;
        for (int v : xList) {
            if (std::find(h.begin(), h.end(), v) == h.end()) {
                inner = v;
                break;
            }
        }
        if (inner >= 0) {
            for (int i = 0; i < 3; ++i)
                m_store.AddTriangle(h[i], h[(i + 1) % 3], inner);
        }
    } else if (h.size() == 4) {
        bool done = false;
        for (int i = 1; i <= 4 && !done; ++i) {
            const int prev = h[(i + 3) % 4], mid = h[i % 4], next = h[(i + 1) % 4], opposite = h[(i + 2) % 4];
            if (m_store.IsCollinear(prev, mid, next)) {
                // Both triangles use the diagonal from the middle collinear point.
                m_store.AddTriangle(mid, next, opposite);
                m_store.AddTriangle(opposite, prev, mid);
                done = true;
            }
        }
        if (!done) {
            const Point2 p0 = m_store.GetVertexPosition(h[0]);
            const Point2 p1 = m_store.GetVertexPosition(h[1]);
            const Point2 p2 = m_store.GetVertexPosition(h[2]);
            const Point2 p3 = m_store.GetVertexPosition(h[3]);
            auto cross = [](float ux, float uy, float vx, float vy) { return ux * vy - uy * vx; };
            auto dot = [](float ux, float uy, float vx, float vy) { return ux * vx + uy * vy; };
            // sin of the sum of the angles at P0 and P2, scaled by positive lengths.
            const float sum =
                dot(p3.x - p2.x, p3.y - p2.y, p1.x - p2.x, p1.y - p2.y) * cross(p1.x - p0.x, p1.y - p0.y, p3.x - p0.x, p3.y - p0.y)
                + dot(p3.x - p0.x, p3.y - p0.y, p1.x - p0.x, p1.y - p0.y) * cross(p3.x - p2.x, p3.y - p2.y, p1.x - p2.x, p1.y - p2.y);
            if (sum >= 0.0f) {
                m_store.AddTriangle(h[0], h[1], h[3]);
                m_store.AddTriangle(h[1], h[2], h[3]);
            } else {
                m_store.AddTriangle(h[0], h[1], h[2]);
                m_store.AddTriangle(h[0], h[2], h[3]);
            }
        }
    }
}

bool DelaunayConstruction::Triangulate(int first, size_t m, IndexList* lower, IndexList* upper)
{
    if (m <= 4) {
        int group[4];
        for (size_t i = 0; i < m; ++i)
            group[i] = first + static_cast<int>(i);
        const Span xSpan{group, m};
        if (m == 3)
            TriangulateThree(xSpan, lower, upper);
        else if (m == 4)
            TriangulateFour(xSpan, lower, upper);
        else if (lower && upper) {
            HullChain(xSpan, true, *lower);
            HullChain(xSpan, false, *upper);
        }
        return true;
    }
    const size_t k = CutSize(m);
    IndexList aLower, aUpper, bLower, bUpper;
    if (!Triangulate(first, k, &aLower, &aUpper))
        return false;
    if (!Triangulate(first + static_cast<int>(k), m - k, &bLower, &bUpper))
        return false;
    return MergeHalves(aLower, aUpper, bLower, bUpper, lower, upper);
}

void DelaunayConstruction::Split(int* xList, int* yList, size_t m, int axis, size_t k, size_t offset)
{
    int* scratch = m_scratch.data() + offset;
    // The cut list splits at k; the other list keeps its order within each half.
    const int* cutList = axis == 0 ? yList : xList;
    int* otherList = axis == 0 ? xList : yList;
    const std::vector<int>& rank = axis == 0 ? m_yRank : m_xRank;
    const int firstOfSecond = rank[static_cast<size_t>(cutList[k])];
    size_t first = 0, second = 0;
    for (size_t i = 0; i < m; ++i) {
        const int v = otherList[i];
        if (rank[static_cast<size_t>(v)] < firstOfSecond)
            otherList[first++] = v;
        else
            scratch[second++] = v;
    }
    std::copy(scratch, scratch + second, otherList + first);
}

void DelaunayConstruction::SplitAll(int* xList, int* yList, size_t m, int axis, int threadDepth)
{
    SplitAll(xList, yList, m, axis, 0, threadDepth);
}

void DelaunayConstruction::SplitAll(int* xList, int* yList, size_t m, int axis, size_t offset, int threadDepth)
{
    if (m <= 4)
        return;
    const size_t k = CutSize(m);
    Split(xList, yList, m, axis, k, offset);
    if (threadDepth > 0) {
        vexathread::MeshWorkers().ParallelFor(2, 1, [&](size_t half, size_t) {
            if (half == 0)
                SplitAll(xList, yList, k, 1 - axis, offset, threadDepth - 1);
            else
                SplitAll(xList + k, yList + k, m - k, 1 - axis, offset + k, threadDepth - 1);
        });
        return;
    }
    SplitAll(xList, yList, k, 1 - axis, offset, 0);
    SplitAll(xList + k, yList + k, m - k, 1 - axis, offset + k, 0);
}

void DelaunayConstruction::CollectParts(int first, size_t m, int depth, std::vector<Part>& parts)
{
    if (depth == 0 || m <= 4) {
        Part part;
        part.first = first;
        part.size = m;
        parts.push_back(std::move(part));
        return;
    }
    const size_t k = CutSize(m);
    CollectParts(first, k, depth - 1, parts);
    CollectParts(first + static_cast<int>(k), m - k, depth - 1, parts);
}

void DelaunayConstruction::BuildPart(Part& part)
{
    part.vertexOf.assign(part.xList + part.first, part.xList + part.first + static_cast<std::ptrdiff_t>(part.size));
    const DelaunayTriangulator& source = *part.sourceStore;
    std::vector<DelaunayTriangulator::Vertex> vertices;
    ReserveOnLargePages(vertices, part.size);
    vertices.resize(part.size);
    for (size_t i = 0; i < part.size; ++i) {
        const DelaunayTriangulator::Vertex& from = source.GetVertex(part.vertexOf[i]);
        vertices[i].x = from.x;
        vertices[i].y = from.y;
    }
    part.store = DelaunayTriangulator(std::move(vertices));
    ReserveOnLargePages(part.store.m_triangles, part.size * 11 / 2);
    ReserveOnLargePages(part.store.m_edges, part.size * 5);
    DelaunayConstruction construction(part.store);
    part.ok = construction.Triangulate(0, part.size, &part.lower, &part.upper);
    for (IndexList* chain : {&part.lower, &part.upper}) {
        for (int& v : *chain)
            v = part.vertexOf[static_cast<size_t>(v)];
    }
}

bool DelaunayConstruction::MergeParts(size_t m, int depth, std::vector<Part>& parts, size_t& next, IndexList* lower,
                                      IndexList* upper)
{
    if (depth == 0 || m <= 4) {
        Part& part = parts[next++];
        if (!part.ok)
            return false;
        m_store.AbsorbPart(part.store, part.vertexOf);
        part.store = DelaunayTriangulator();
        if (lower)
            *lower = std::move(part.lower);
        if (upper)
            *upper = std::move(part.upper);
        return true;
    }
    const size_t k = CutSize(m);
    IndexList aLower, aUpper, bLower, bUpper;
    if (!MergeParts(k, depth - 1, parts, next, &aLower, &aUpper))
        return false;
    if (!MergeParts(m - k, depth - 1, parts, next, &bLower, &bUpper))
        return false;
    return MergeHalves(aLower, aUpper, bLower, bUpper, lower, upper);
}

bool DelaunayConstruction::TriangulateInParts(const int* xList, size_t m, int depth)
{
    std::vector<Part> parts;
    CollectParts(0, m, depth, parts);
    for (Part& part : parts) {
        part.sourceStore = &m_store;
        part.xList = xList;
    }
    // The parts' records are copied in one after another; the pages they
    // land on are cleared now, beside the parts (the last task), instead of then.
    vexathread::MeshWorkers().ParallelFor(parts.size() + 1, 1, [&](size_t task, size_t) {
        if (task < parts.size()) {
            BuildPart(parts[task]);
        } else {
            PrefaultRoom(m_store.m_triangles);
            PrefaultRoom(m_store.m_edges);
        }
    });
    size_t next = 0;
    return MergeParts(m, depth, parts, next, nullptr, nullptr);
}

bool DelaunayConstruction::MergeHalves(const IndexList& aLower, const IndexList& aUpper, const IndexList& bLower,
                               const IndexList& bUpper, IndexList* lower, IndexList* upper)
{
    if (aLower.empty() || bLower.empty())
        return false;
    // The outputs are the caller's lists, never the halves' chains.
    const bool wanted = lower && upper;
    IndexList& unionLower = wanted ? *lower : m_unionLower;
    IndexList& unionUpper = wanted ? *upper : m_unionUpper;
    MergeChains(aLower, bLower, false, m_merged);
    HullChain(m_merged, true, unionLower);
    MergeChains(aUpper, bUpper, true, m_merged);
    std::reverse(m_merged.begin(), m_merged.end());
    HullChain(m_merged, false, unionUpper);

    JoinHull(unionLower, unionUpper, m_hull);
    const bool aIsP = aLower.front() == unionLower.front();
    JoinHull(aLower, aUpper, m_aHull);
    JoinHull(bLower, bUpper, m_bHull);

    if (!FindFacingChains(aIsP ? m_aHull : m_bHull, aIsP ? m_bHull : m_aHull, m_hull, m_pFacing, m_qFacing))
        return false;
    // X runs clockwise around A, Y counter-clockwise around B, both from the
    // bridge where the union's hull passes from B to A.
    IndexList& x = aIsP ? m_pFacing : m_qFacing;
    const IndexList& y = aIsP ? m_qFacing : m_pFacing;
    std::reverse(x.begin(), x.end());
    return StitchChains(x, y);
}

bool DelaunayConstruction::FindFacingChains(const IndexList& pHull, const IndexList& qHull, const IndexList& hull,
                                    IndexList& pFacing, IndexList& qFacing)
{
    const size_t pSize = pHull.size(), qSize = qHull.size(), cSize = hull.size();
    if (pSize == 0 || qSize == 0)
        return false;
    size_t b = 0;
    while (b < pSize && b < cSize && hull[b] == pHull[b])
        ++b;
    if (b >= cSize || b == 0)
        return false;
    const auto cIt = std::find(qHull.begin(), qHull.end(), hull[b]);
    if (cIt == qHull.end())
        return false;
    const size_t c = static_cast<size_t>(cIt - qHull.begin());
    size_t k = b, j = c;
    while (k < cSize && hull[k] == qHull[j]) {
        ++k;
        j = (j + 1) % qSize;
    }
    const size_t f = (j + qSize - 1) % qSize;
    const int e = k < cSize ? hull[k] : hull[0];
    const auto hIt = std::find(pHull.begin(), pHull.end(), e);
    if (hIt == pHull.end())
        return false;
    const size_t h = static_cast<size_t>(hIt - pHull.begin());

    // Cyclic runs from..to inclusive; equal ends go once around.
    auto run = [](const IndexList& cycle, size_t from, size_t to, IndexList& out) {
        out.clear();
        size_t i = from;
        out.push_back(cycle[i]);
        do {
            i = (i + 1) % cycle.size();
            out.push_back(cycle[i]);
        } while (i != to);
    };
    run(pHull, b - 1, h, pFacing);
    run(qHull, f, c, qFacing);
    return true;
}

bool DelaunayConstruction::QueueEdge(std::vector<int>& queue, int a, int b) const
{
    const int e = m_store.GetEdge(a, b);
    if (e < 0)
        return false;
    queue.push_back(e);
    return true;
}

bool DelaunayConstruction::StitchChains(const IndexList& x, const IndexList& y)
{
    if (x.empty() || y.empty())
        return false;
    int d = x[0], h = y[0];
    size_t i = 1, j = 1;
    // A stitch that stops early leaves its queue unflipped: start empty.
    std::vector<int>& queue = m_queue;
    queue.clear();
    while (i < x.size() && j < y.size()) {
        const int xi = x[i], yj = y[j];
        const bool xValid = m_store.IsLeftTurn(d, xi, h) && !m_store.ContainsPoint(d, xi, h, yj);
        const bool yValid = m_store.IsLeftTurn(yj, h, d) && !m_store.ContainsPoint(yj, h, d, xi);
        if (!xValid && !yValid)
            return true; // the rest of the gap stays open
        const bool takeX = xValid && (!yValid || m_store.MaxCosine(d, xi, h) < m_store.MaxCosine(yj, h, d));
        if (takeX) {
            if (!m_store.AddTriangle(d, xi, h))
                return false;
            QueueEdge(queue, d, xi);
            QueueEdge(queue, xi, h);
            d = xi;
            ++i;
        } else {
            if (!m_store.AddTriangle(yj, h, d))
                return false;
            QueueEdge(queue, yj, h);
            QueueEdge(queue, d, yj);
            h = yj;
            ++j;
        }
    }
    for (; i < x.size(); ++i) {
        if (!m_store.AddTriangle(d, x[i], h))
            return false;
        QueueEdge(queue, d, x[i]);
        QueueEdge(queue, x[i], h);
        d = x[i];
    }
    for (; j < y.size(); ++j) {
        if (!m_store.AddTriangle(y[j], h, d))
            return false;
        QueueEdge(queue, y[j], h);
        QueueEdge(queue, h, d);
        h = y[j];
    }
    return m_store.FlipEdges(queue);
}

namespace {

// A float as an unsigned key of the same order (finite values; -0 and +0,
// which compare equal, get one key).
inline uint32_t OrderedBits(float value)
{
    if (value == 0.0f)
        value = 0.0f;
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
}

struct SortKey
{
    uint64_t key; // major in the high half
    int index;
};

// Least significant digit first, 11 bits a pass; a pass whose digit is the
// same in every key is skipped. Stable, so equal keys keep the input order.
void RadixSort(std::vector<SortKey>& keys)
{
    // A short list (remeshing triangulates thousands of faces of a few
    // points each) is sorted in fewer steps than one pass clears its counts;
    // insertion sort is stable too, so the order is the same.
    constexpr size_t kShortList = 64;
    if (keys.size() <= kShortList) {
        for (size_t i = 1; i < keys.size(); ++i) {
            const SortKey moving = keys[i];
            size_t j = i;
            for (; j > 0 && keys[j - 1].key > moving.key; --j)
                keys[j] = keys[j - 1];
            keys[j] = moving;
        }
        return;
    }
    constexpr int kBits = 11;
    constexpr size_t kBuckets = size_t(1) << kBits;
    std::vector<SortKey> other(keys.size());
    std::vector<size_t> counts(kBuckets);
    for (int shift = 0; shift < 64; shift += kBits) {
        std::fill(counts.begin(), counts.end(), 0);
        for (const SortKey& k : keys)
            ++counts[(k.key >> shift) & (kBuckets - 1)];
        if (counts[(keys.front().key >> shift) & (kBuckets - 1)] == keys.size())
            continue;
        size_t sum = 0;
        for (size_t& count : counts) {
            const size_t c = count;
            count = sum;
            sum += c;
        }
        for (const SortKey& k : keys)
            other[counts[(k.key >> shift) & (kBuckets - 1)]++] = k;
        keys.swap(other);
    }
}

} // namespace

void DelaunayTriangulator::SortByCoordinates(std::vector<int>& list, bool yFirst) const
{
    if (list.empty())
        return;
    // The coordinates sit next to each index, so the sort reads no vertex
    // record. Distinct points have one (x, y) order, which a radix sort of
    // their float bits finds in a few passes; only equal points leave room
    // for another, and then the comparison sort that has always ordered
    // them decides (ties included, the permutation of LessXY / LessYX).
    std::vector<SortKey> keys(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        const Vertex& vertex = m_vertices[static_cast<size_t>(list[i])];
        const float major = yFirst ? vertex.y : vertex.x, minor = yFirst ? vertex.x : vertex.y;
        keys[i] = SortKey{(uint64_t(OrderedBits(major)) << 32) | OrderedBits(minor), list[i]};
    }
    RadixSort(keys);
    bool distinct = true;
    for (size_t i = 1; i < keys.size() && distinct; ++i)
        distinct = keys[i].key != keys[i - 1].key;
    if (distinct) {
        for (size_t i = 0; i < list.size(); ++i)
            list[i] = keys[i].index;
        return;
    }
    struct Key
    {
        float major, minor;
        int index;
    };
    std::vector<Key> tied(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        const Vertex& vertex = m_vertices[static_cast<size_t>(list[i])];
        tied[i] = yFirst ? Key{vertex.y, vertex.x, list[i]} : Key{vertex.x, vertex.y, list[i]};
    }
    std::sort(tied.begin(), tied.end(), [](const Key& a, const Key& b) {
        return a.major < b.major || (a.major == b.major && a.minor < b.minor);
    });
    for (size_t i = 0; i < list.size(); ++i)
        list[i] = tied[i].index;
}

bool DelaunayTriangulator::Run()
{
    Reset();
    const int n = VertexCount();
    if (n < 3)
        return true;
    // Orders on NaN are no orders: sorting them is undefined.
    for (const Vertex& vertex : m_vertices) {
        if (!std::isfinite(vertex.x) || !std::isfinite(vertex.y))
            return false;
    }
    // Random input makes about 5.3 triangles and 4.7 edges per vertex, flips
    // included; a vertex ends with about 6 triangles and 9 map entries.
    ReserveOnLargePages(m_triangles, static_cast<size_t>(n) * 11 / 2);
    ReserveOnLargePages(m_edges, static_cast<size_t>(n) * 5);
    std::vector<int> xList(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        xList[static_cast<size_t>(i)] = i;
    std::vector<int> yList = xList;
    const unsigned cores = ConstructionCores();
    // Starting a thread costs more than sorting a few thousand points, and
    // callers that triangulate many small point sets (one per mesh face) pay
    // that cost once per set.
    constexpr size_t kSortThreadMinimum = 4096;
    if (cores > 1 && static_cast<size_t>(n) >= kSortThreadMinimum) {
        vexathread::MeshWorkers().ParallelFor(2, 1, [&](size_t list, size_t) {
            if (list == 0)
                SortByCoordinates(yList, true);
            else
                SortByCoordinates(xList, false);
        });
    } else {
        SortByCoordinates(yList, true);
        SortByCoordinates(xList, false);
    }

    // Parts of at least kPartSize points, at most kMaxParts of them; the
    // parts' vertices get their records from the parts.
    constexpr size_t kPartSize = 8192;
    constexpr int kMaxDepth = 3; // 8 parts
    int depth = 0;
    while (depth < kMaxDepth && (size_t(1) << (depth + 1)) <= cores
           && (static_cast<size_t>(n) >> (depth + 1)) >= kPartSize)
        ++depth;

    // The input's numbering has no relation to where points lie, so the
    // construction would read its vertex records all over the store. Parts,
    // and the one-thread construction on a copy, are numbered instead in
    // the order of the construction's groups, where each group and each
    // merge is a run of nearby records, and hand the records back under the
    // input's numbering. No step compares vertex indices except for
    // equality, so the records are the same.
    DelaunayConstruction(*this, xList.data(), yList.data(), xList.size())
        .SplitAll(xList.data(), yList.data(), xList.size(), 0, depth);
    yList = std::vector<int>();
    if (depth > 0)
        return DelaunayConstruction(*this).TriangulateInParts(xList.data(), xList.size(), depth);
    std::vector<Vertex> ordered;
    ReserveOnLargePages(ordered, static_cast<size_t>(n));
    ordered.resize(static_cast<size_t>(n));
    for (size_t i = 0; i < ordered.size(); ++i) {
        const Vertex& from = m_vertices[static_cast<size_t>(xList[i])];
        ordered[i].x = from.x;
        ordered[i].y = from.y;
    }
    DelaunayTriangulator local(std::move(ordered));
    local.m_triangles.swap(m_triangles); // the room reserved above
    local.m_edges.swap(m_edges);
    if (!DelaunayConstruction(local).Triangulate(0, static_cast<size_t>(n), nullptr, nullptr))
        return false;
    TakeRecords(local, xList);
    return true;
}

} // namespace triangulator
