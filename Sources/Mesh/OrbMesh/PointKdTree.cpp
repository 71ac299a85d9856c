#include "Sources/Mesh/OrbMesh/PointKdTree.h"

#include "Sources/Mesh/OrbMesh/LargePages.h"
#include "Sources/Utils/Tasks/WorkerPool/WorkerPool.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

using vmesh::Float3;

namespace {

// Below this many points a subtree is built on the thread that reached it:
// a thread of its own costs more than the subtree.
constexpr uint32_t kThreadedPoints = 1u << 16;
// A cell's squared distance is shrunk by this before it may rule the cell
// out: a point's computed squared distance is within a few units in the
// last place (about 3e-7) of the true one, the cell's likewise.
constexpr float kCellBoundShrink = 1.0f - 1e-5f;
// Below this, squares may be subnormal and lose their relative precision.
constexpr float kSmallestSkippedDistance = 1e-20f;
// Levels whose second subtrees get threads of their own: up to eight
// threads in all, which the build of a scan's million points fills.
constexpr int kThreadLevels = 3;

} // namespace

PointKdTree::PointKdTree(const std::vector<Float3>& positions, int leafSize, int maxDepth)
    : m_leafSize(static_cast<uint32_t>(std::max(1, leafSize)))
    , m_maxDepth(std::max(1, maxDepth))
{
    // A scan's copy fills megabytes of fresh pages, whose faults one by one
    // cost several times the copy: the blocks are advised for large pages
    // before anything is written to them.
    vmesh::ReserveOnLargePages(m_points, positions.size());
    m_points.assign(positions.begin(), positions.end());
    vmesh::ReserveOnLargePages(m_order, positions.size());
    m_order.resize(positions.size());
    std::iota(m_order.begin(), m_order.end(), 0);
    m_nodes.reserve(4 * m_points.size() / m_leafSize + 1);
    m_nodes.push_back(Node());
    if (m_points.empty()) {
        m_nodes[0].axis = -1;
        m_nodes[0].count = 0;
    } else {
        Split(m_nodes, 0, 0, static_cast<uint32_t>(m_points.size()), 1, kThreadLevels);
    }
    // A descent adds one pending pair per level.
    m_stack.reserve(static_cast<size_t>(m_maxDepth) + 1);
}

void PointKdTree::Split(std::vector<Node>& nodes, uint32_t node, uint32_t start, uint32_t end, int depth,
                        int threadLevels)
{
    Float3 low = m_points[start];
    Float3 high = m_points[start];
    for (uint32_t i = start + 1; i < end; ++i) {
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = std::min(low[axis], m_points[i][axis]);
            high[axis] = std::max(high[axis], m_points[i][axis]);
        }
    }
    const Float3 extent = high - low;
    // A tie goes to the later axis.
    int axis = 2;
    if (extent.x > extent.y && extent.x > extent.z)
        axis = 0;
    else if (extent.y > extent.z)
        axis = 1;
    const float split = (low[axis] + high[axis]) / 2.0f;

    // Points below the split to the front, all others to the back.
    uint32_t front = start;
    uint32_t back = end;
    while (front < back) {
        if (m_points[front][axis] < split) {
            ++front;
        } else {
            --back;
            std::swap(m_points[front], m_points[back]);
            std::swap(m_order[front], m_order[back]);
        }
    }
    const uint32_t middle = front;

    const uint32_t first = static_cast<uint32_t>(nodes.size());
    nodes.push_back(Node());
    nodes.push_back(Node());
    nodes[node].axis = static_cast<int8_t>(axis);
    nodes[node].split = split;
    nodes[node].first = first;
    if (threadLevels <= 0 || end - start < kThreadedPoints) {
        MakeChild(nodes, first, start, middle, depth, 0);
        MakeChild(nodes, first + 1, middle, end, depth, 0);
        return;
    }
    // The two subtrees own disjoint runs of slots. The second one's nodes,
    // root first, are numbered from 0 on its thread and placed after the
    // first subtree's once both are done: where a one-thread build puts
    // them.
    std::vector<Node> second(1);
    second.reserve(4 * (end - middle) / m_leafSize + 1);
    vexathread::MeshWorkers().ParallelFor(2, 1, [&](size_t half, size_t) {
        if (half == 0)
            MakeChild(nodes, first, start, middle, depth, threadLevels - 1);
        else
            MakeChild(second, 0, middle, end, depth, threadLevels - 1);
    });
    const uint32_t offset = static_cast<uint32_t>(nodes.size()) - 1;
    auto placed = [offset](Node n) {
        if (n.axis >= 0)
            n.first += offset;
        return n;
    };
    nodes[first + 1] = placed(second[0]);
    for (size_t i = 1; i < second.size(); ++i)
        nodes.push_back(placed(second[i]));
}

void PointKdTree::MakeChild(std::vector<Node>& nodes, uint32_t child, uint32_t start, uint32_t end, int depth,
                            int threadLevels)
{
    // Every internal node has two children even when one side is empty; a
    // run of equal points therefore ends at the depth limit.
    if (end - start <= m_leafSize || depth >= m_maxDepth) {
        nodes[child].axis = -1;
        nodes[child].first = start;
        nodes[child].count = end - start;
        return;
    }
    Split(nodes, child, start, end, depth + 1, threadLevels);
}

void PointKdTree::SetNeighbourCount(size_t k)
{
    if (k != m_heap.Capacity())
        m_heap.SetCapacity(k);
}

void PointKdTree::FindNearest(const Float3& query)
{
    Descend(query, m_heap, m_stack);
}

PointKdTree::Search::Search(size_t k)
{
    m_heap.SetCapacity(k);
}

void PointKdTree::FindNearest(const Float3& query, Search& search) const
{
    // A descent adds one pending pair per level.
    search.m_stack.reserve(static_cast<size_t>(m_maxDepth) + 1);
    Descend(query, search.m_heap, search.m_stack);
}

void PointKdTree::Descend(const Float3& query, NeighbourHeap& heap, std::vector<StackItem>& stack) const
{
    heap.Clear();
    stack.clear();
    stack.push_back(StackItem{0, 0.0f, Float3{}});
    while (!stack.empty()) {
        const StackItem item = stack.back();
        stack.pop_back();
        const float worst = heap.WorstDistance();
        if (!(worst > item.bound))
            continue;
        // A full heap keeps no point of a cell whose every point lies at
        // least as far as its farthest: each would be turned away. The
        // cell's distance, shrunk by far more than the rounding of any
        // point's, only leaves out such cells, so the heap is the same as
        // when their points were offered; tiny distances, where rounding is
        // not relative, are never left out this way.
        if (heap.Size() == heap.Capacity() && worst >= kSmallestSkippedDistance
            && vmesh::Dot(item.offset, item.offset) * kCellBoundShrink >= worst)
            continue;
        const Node& node = m_nodes[item.node];
        if (node.axis < 0) {
            for (uint32_t slot = node.first; slot < node.first + node.count; ++slot) {
                const Float3 d = m_points[slot] - query;
                heap.Offer(vmesh::Dot(d, d), static_cast<int32_t>(slot));
            }
            continue;
        }
        const float diff = query[node.axis] - node.split;
        const uint32_t nearChild = diff < 0.0f ? node.first : node.first + 1;
        const uint32_t farChild = diff < 0.0f ? node.first + 1 : node.first;
        // The far cell starts at the split: at least |diff| away along the
        // axis, never nearer than the parent's cell.
        Float3 farOffset = item.offset;
        farOffset[node.axis] = std::fabs(diff);
        // Near side on top, so it is searched first and shrinks the bound.
        stack.push_back(StackItem{farChild, diff * diff, farOffset});
        stack.push_back(StackItem{nearChild, item.bound, item.offset});
    }
}
