#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace graphcut {

// A directed s-t graph whose minimum cut splits the nodes into the source
// and the sink side. Capacities are 64-bit and must not be negative (a
// negative value is taken as 0).
class MaxFlow
{
public:
    virtual ~MaxFlow() = default;

    // Drops the previous graph and starts one of `nodes` nodes; pairEdges
    // is a hint for reserving room.
    virtual void Reset(int nodes, size_t pairEdges) = 0;
    // Adds to the capacities source -> node and node -> sink.
    virtual void AddTerminalEdges(int node, int64_t fromSource, int64_t toSink) = 0;
    // i -> j with `capacity` and j -> i with `reverse`; a self edge is ignored.
    virtual void AddEdge(int i, int j, int64_t capacity, int64_t reverse) = 0;
    // One edge of AddEdges: from -> to with `capacity`, none back.
    struct Edge
    {
        int from, to;
        int64_t capacity;
    };
    // The edges in order, as that many AddEdge calls with no reverse
    // capacity make them.
    virtual void AddEdges(const Edge* edges, size_t count)
    {
        for (size_t k = 0; k < count; ++k)
            AddEdge(edges[k].from, edges[k].to, edges[k].capacity, 0);
    }
    // The maximum flow, equal to the minimum cut's capacity.
    virtual int64_t Solve() = 0;
    // After Solve: whether the node lies on the source side of the cut.
    virtual bool OnSourceSide(int node) = 0;
};

// Boykov-Kolmogorov max-flow of OpenCV's graph-cut segmentation.
std::unique_ptr<MaxFlow> CreateGcGraphMaxFlow();

} // namespace graphcut
