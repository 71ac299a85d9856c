#pragma once

#include "Sources/Mesh/OrbMesh/MeshVector.h"
#include "Sources/Mesh/OrbMesh/NeighbourHeap.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// k-d tree over its own copy of a point set, answering k-nearest-neighbour
// queries. Built once; every query reuses one heap and one traversal stack,
// so queries do not allocate.
class PointKdTree
{
public:
    PointKdTree(const std::vector<vmesh::Float3>& positions, int leafSize = 16, int maxDepth = 64);

    // k for later queries (at least 0); the heap storage changes only when
    // k does.
    void SetNeighbourCount(size_t k);
    size_t NeighbourCount() const { return m_heap.Capacity(); }

    // Finds the min(k, point count) nearest points to the query.
    void FindNearest(const vmesh::Float3& query);

    // Results of the last query, in heap order.
    size_t ResultCount() const { return m_heap.Size(); }
    int32_t ResultIndex(size_t i) const { return m_order[m_heap[i].slot]; }
    float ResultDistanceSquared(size_t i) const { return m_heap[i].distanceSquared; }
    const vmesh::Float3& ResultPoint(size_t i) const { return m_points[m_heap[i].slot]; }

    size_t NodeCount() const { return m_nodes.size(); }

private:
    struct StackItem
    {
        uint32_t node = 0;
        // The squared distance to the splitting plane the node lies beyond.
        float bound = 0.0f;
        // The query's distance to the node's cell along each axis.
        vmesh::Float3 offset;
    };

public:
    // The heap and traversal stack of queries made on one thread, so that
    // several threads can search one tree at once (the tree is only read).
    class Search
    {
    public:
        explicit Search(size_t k);
        size_t ResultCount() const { return m_heap.Size(); }
        float ResultDistanceSquared(size_t i) const { return m_heap[i].distanceSquared; }

    private:
        friend class PointKdTree;
        NeighbourHeap m_heap;
        std::vector<StackItem> m_stack;
    };

    // The same query and results, in the same heap order, kept in search.
    void FindNearest(const vmesh::Float3& query, Search& search) const;
    const vmesh::Float3& ResultPoint(const Search& search, size_t i) const
    {
        return m_points[search.m_heap[i].slot];
    }

private:
    // An internal node splits on axis at value and has its two children at
    // first and first + 1; a leaf holds count points from slot first.
    struct Node
    {
        float split = 0.0f;
        uint32_t first = 0;
        uint32_t count = 0;
        int8_t axis = -1; // -1 for a leaf
    };

    void Descend(const vmesh::Float3& query, NeighbourHeap& heap, std::vector<StackItem>& stack) const;
    // Splits node of nodes over slots [start, end), appending the nodes
    // below it in depth-first order; below `threadLevels` levels the second
    // child's subtree is built on a thread of its own. The nodes are those of
    // a build on one thread, in the same order.
    void Split(std::vector<Node>& nodes, uint32_t node, uint32_t start, uint32_t end, int depth, int threadLevels);
    void MakeChild(std::vector<Node>& nodes, uint32_t child, uint32_t start, uint32_t end, int depth,
                   int threadLevels);

    std::vector<vmesh::Float3> m_points;
    std::vector<int32_t> m_order;
    std::vector<Node> m_nodes;
    uint32_t m_leafSize;
    int m_maxDepth;
    NeighbourHeap m_heap;
    std::vector<StackItem> m_stack;
};
