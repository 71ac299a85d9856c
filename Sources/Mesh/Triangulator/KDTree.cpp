/*
 * Builds a binary tree over pointers to xyz triples and answers nearest-neighbour, radius and
 * step-by-step walk queries from it. Both constructors end in Build, which takes a tight box and
 * lets CreateNode reorder one pointer array and split it recursively. The two recursive searches
 * go down the query's side of a split first and skip the other side when its cell is too far. The
 * walk instead keeps cells and points in one queue. Distances stay squared throughout, except for
 * the one a walk hands to its caller.
 */
#include "Sources/Mesh/Triangulator/KDTree.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

namespace triangulator {

namespace {

inline float SquaredDistance(const float* a, const float* b)
{
    const float dx = a[0] - b[0];
    const float dy = a[1] - b[1];
    const float dz = a[2] - b[2];
    return dx * dx + dy * dy + dz * dz;
}

} // namespace

KDTree::BoundingBox::BoundingBox(const float* minCorner, const float* maxCorner)
{
    for (int axis = 0; axis < 3; ++axis) {
        min[axis] = minCorner[axis];
        max[axis] = maxCorner[axis];
    }
    UpdateLongestAxis();
}

// Starts from an inverted box, so the first point replaces both limits on each axis. With count 0
// the box would stay inverted; Build returns earlier on an empty list.
KDTree::BoundingBox KDTree::BoundingBox::Tight(const float* const* points, size_t count)
{
    BoundingBox box;
    for (int axis = 0; axis < 3; ++axis) {
        box.min[axis] = std::numeric_limits<float>::max();
        box.max[axis] = std::numeric_limits<float>::lowest();
    }
    for (size_t i = 0; i < count; ++i) {
        for (int axis = 0; axis < 3; ++axis) {
            box.min[axis] = std::min(box.min[axis], points[i][axis]);
            box.max[axis] = std::max(box.max[axis], points[i][axis]);
        }
    }
    box.UpdateLongestAxis();
    return box;
}

void KDTree::BoundingBox::UpdateLongestAxis()
{
    const float dx = max[0] - min[0];
    const float dy = max[1] - min[1];
    const float dz = max[2] - min[2];
    // Ties go to the lower axis: extents 2, 5, 5 pick axis 1.
    if (dx >= dy && dx >= dz)
        longestAxis = 0;
    else if (dy >= dx && dy >= dz)
        longestAxis = 1;
    else
        longestAxis = 2;
}

// Only axes on which q lies outside add to the sum. For a box from 0 to 10 on each axis, q = (13,
// -4, 5) gives 9 + 16 + 0 = 25.
float KDTree::BoundingBox::SquaredDistance(const float* q) const
{
    float sum = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        if (q[axis] < min[axis]) {
            const float d = min[axis] - q[axis];
            sum += d * d;
        } else if (q[axis] > max[axis]) {
            const float d = q[axis] - max[axis];
            sum += d * d;
        }
    }
    return sum;
}

// A walk keeps its own queue of nodes and points ordered by squared
// distance; leaves are opened only when they come to the front, so the
// first points cost little even on a large tree.
class KDTree::KDTraverse : public SpatialDS::Traverse
{
public:
    KDTraverse(const KDTree* tree, const float* location)
        : m_tree(tree)
    {
        // The location is copied, so the caller's array is not needed after construction. The tree
        // is, because the queue points at its nodes.
        for (int axis = 0; axis < 3; ++axis)
            m_location[axis] = location[axis];
        if (const Node* root = tree->Root())
            m_queue.push({root->box.SquaredDistance(m_location), false, root, nullptr});
    }

    // A box is no farther away than any point in it, so a point at the front is the nearest one
    // left. If an opened leaf gives points at 4 and 9 while another box waits at 5, the 4 is
    // returned first, and the box is opened before the 9 can come out.
    const float* Next(float& distance) override
    {
        while (!m_queue.empty()) {
            const Entry entry = m_queue.top();
            m_queue.pop();
            if (entry.isPoint) {
                distance = std::sqrt(entry.squaredDistance);
                return entry.point;
            }
            const Node* node = entry.node;
            if (node->leaf) {
                for (const float* p : node->points)
                    m_queue.push({triangulator::SquaredDistance(p, m_location), true, nullptr, p});
            } else {
                m_queue.push({node->left->box.SquaredDistance(m_location), false, node->left.get(), nullptr});
                m_queue.push({node->right->box.SquaredDistance(m_location), false, node->right.get(), nullptr});
            }
        }
        // The null pointer marks the end, not the distance: a point lying on the location also
        // reports 0. Further calls end here again.
        distance = 0.0f;
        return nullptr;
    }
    using SpatialDS::Traverse::Next;

    const KDTree* Tree() const { return m_tree; }

private:
    // isPoint tells which of the two pointers is set; the other is null.
    struct Entry
    {
        float squaredDistance;
        bool isPoint;
        const Node* node;
        const float* point;
    };
    // priority_queue keeps its greatest element on top, so the reversed comparison brings the
    // smallest distance there.
    struct Farther
    {
        bool operator()(const Entry& a, const Entry& b) const { return a.squaredDistance > b.squaredDistance; }
    };

    const KDTree* m_tree;
    float m_location[3];
    std::priority_queue<Entry, std::vector<Entry>, Farther> m_queue;
};

KDTree::KDTree(const float* points, int count, int leafSize)
    : m_leafSize(leafSize)
{
    // A negative count must not reach the cast, which would turn it into a huge size.
    std::vector<const float*> pointers(count > 0 ? static_cast<size_t>(count) : 0);
    for (size_t i = 0; i < pointers.size(); ++i)
        pointers[i] = points + 3 * i;
    Build(std::move(pointers));
}

KDTree::KDTree(std::vector<const float*> pointers, int leafSize)
    : m_leafSize(leafSize)
{
    Build(std::move(pointers));
}

KDTree::~KDTree() = default;

void KDTree::Build(std::vector<const float*> pointers)
{
    if (pointers.empty())
        return; // callers give at least one point; an empty tree answers nothing
    const BoundingBox box = BoundingBox::Tight(pointers.data(), pointers.size());
    m_root = CreateNode(box, pointers.data(), pointers.data() + pointers.size());
}

// Reorders the pointers in [begin, end) in place; leaves copy their range, so the array is needed
// only during the build. A split leaves both sides non-empty, as the right one holds at least the
// median, so each call gets fewer points and the recursion ends.
std::unique_ptr<KDTree::Node> KDTree::CreateNode(const BoundingBox& box, const float** begin,
                                                 const float** end) const
{
    auto node = std::make_unique<Node>();
    node->box = box;
    const size_t n = static_cast<size_t>(end - begin);
    // A leaf size below 1 counts as 1; a negative one cast to size_t would make the root a single
    // leaf.
    if (n <= static_cast<size_t>(std::max(m_leafSize, 1))) {
        node->points.assign(begin, end);
        return node;
    }

    const int axis = box.longestAxis;
    const auto byAxis = [axis](const float* a, const float* b) { return a[axis] < b[axis]; };
    const float** median = begin + n / 2;
    std::nth_element(begin, median, end, byAxis);
    const float splitValue = (*median)[axis];
    // nth_element may leave values equal to the median on both sides; this moves them all to the
    // right. Values 1, 2, 2, 2, 5 split at 2 into {1} and {2, 2, 2, 5}.
    const float** middle = std::partition(begin, end, [axis, splitValue](const float* p) { return p[axis] < splitValue; });

    if (middle == begin) {
        // Nothing lies strictly below the median: the points cannot be split
        // on this axis, so the node keeps them all, however many they are.
        node->points.assign(begin, end);
        return node;
    }

    node->leaf = false;
    node->splitAxis = axis;
    node->splitValue = splitValue;
    node->lowerBound = box.min[axis];
    node->upperBound = box.max[axis];
    // The child cells are cut from the parent's box, not tightened around their points. The
    // searches' distance updates rely on this: a child differs from its parent on the split axis
    // only.
    BoundingBox leftBox = box;
    leftBox.max[axis] = splitValue;
    leftBox.UpdateLongestAxis();
    BoundingBox rightBox = box;
    rightBox.min[axis] = splitValue;
    rightBox.UpdateLongestAxis();
    node->left = CreateNode(leftBox, begin, middle);
    node->right = CreateNode(rightBox, middle, end);
    return node;
}

void KDTree::FindKNearest(const float* location, int k, std::vector<const float*>& result) const
{
    result.clear();
    if (!m_root || k < 1)
        return;
    std::vector<Candidate> heap;
    heap.reserve(static_cast<size_t>(k));
    SearchKNearest(m_root.get(), location, m_root->box.SquaredDistance(location), static_cast<size_t>(k), heap);
    const auto nearerFirst = [](const Candidate& a, const Candidate& b) { return a.squaredDistance < b.squaredDistance; };
    result.reserve(heap.size());
    while (!heap.empty()) {
        // Each pop yields the farthest candidate left, so squared distances 1, 4, 9 come out as 9,
        // 4, 1: the nearest point is last in result.
        std::pop_heap(heap.begin(), heap.end(), nearerFirst);
        result.push_back(heap.back().point);
        heap.pop_back();
    }
}

// The heap holds at most k candidates with the farthest at the front, the one a nearer point
// replaces. boxDistance is the squared distance from q to this node's cell.
void KDTree::SearchKNearest(const Node* node, const float* q, float boxDistance, size_t k,
                            std::vector<Candidate>& heap) const
{
    const auto nearerFirst = [](const Candidate& a, const Candidate& b) { return a.squaredDistance < b.squaredDistance; };
    if (node->leaf) {
        for (const float* p : node->points) {
            const float d = SquaredDistance(p, q);
            if (heap.size() < k) {
                heap.push_back({p, d});
                std::push_heap(heap.begin(), heap.end(), nearerFirst);
            } else if (d < heap.front().squaredDistance) {
                std::pop_heap(heap.begin(), heap.end(), nearerFirst);
                heap.back() = {p, d};
                std::push_heap(heap.begin(), heap.end(), nearerFirst);
            }
        }
        return;
    }

    const int axis = node->splitAxis;
    const float delta = q[axis] - node->splitValue;
    // A query exactly on the split goes right, where points equal to the split value are.
    const bool leftFirst = delta < 0.0f;
    const Node* nearChild = leftFirst ? node->left.get() : node->right.get();
    const Node* farChild = leftFirst ? node->right.get() : node->left.get();
    // Only the split axis's share of the box distance changes for the far child.
    const float old = leftFirst ? std::max(0.0f, node->lowerBound - q[axis])
                                : std::max(0.0f, q[axis] - node->upperBound);

    SearchKNearest(nearChild, q, boxDistance, k, heap);
    // With a cell from 0 to 10 on the axis, a split at 4 and q at -1, old is 1 and delta is -5. A
    // boxDistance of 1 then becomes 1 - 1 + 25 = 25.
    const float farDistance = boxDistance - old * old + delta * delta;
    // Until k candidates are found no cell may be skipped, and the size test also keeps front()
    // off an empty heap.
    if (heap.size() < k || farDistance < heap.front().squaredDistance)
        SearchKNearest(farChild, q, farDistance, k, heap);
}

void KDTree::FindInRadius(const float* location, float radius, std::vector<const float*>& result) const
{
    result.clear();
    if (!m_root)
        return;
    SearchRadius(m_root.get(), location, m_root->box.SquaredDistance(location), radius * radius, result);
}

// Collects points in visiting order, not sorted by distance. The near child keeps boxDistance,
// since the cell face closest to q stays the same.
void KDTree::SearchRadius(const Node* node, const float* q, float boxDistance, float radiusSquared,
                          std::vector<const float*>& result) const
{
    if (node->leaf) {
        for (const float* p : node->points) {
            if (SquaredDistance(p, q) <= radiusSquared)
                result.push_back(p);
        }
        return;
    }
    const int axis = node->splitAxis;
    const float delta = q[axis] - node->splitValue;
    const bool leftFirst = delta < 0.0f;
    const Node* nearChild = leftFirst ? node->left.get() : node->right.get();
    const Node* farChild = leftFirst ? node->right.get() : node->left.get();
    const float old = leftFirst ? std::max(0.0f, node->lowerBound - q[axis])
                                : std::max(0.0f, q[axis] - node->upperBound);

    SearchRadius(nearChild, q, boxDistance, radiusSquared, result);
    const float farDistance = boxDistance - old * old + delta * delta;
    // Equality counts here as it does in the leaf test, so a point exactly on the radius is not
    // lost with its cell.
    if (radiusSquared >= farDistance)
        SearchRadius(farChild, q, farDistance, radiusSquared, result);
}

// The caller owns the walk and hands it back through ReleaseTraverse, which deletes it.
SpatialDS::Traverse* KDTree::CreateTraverse(const float* location) const
{
    return new KDTraverse(this, location);
}

void KDTree::ReleaseTraverse(Traverse* traverse) const
{
    delete traverse;
}

} // namespace triangulator
