/*
 * Stores a flow network as plain arrays, so that one graph can be replayed into several solvers
 * and a split of its nodes into two sides can be priced. Reset comes first, since it sizes the
 * terminal arrays the later calls index.
 */
#pragma once

#include "Sources/Mesh/GraphCut/MaxFlow.h"

#include <cstdint>
#include <vector>

namespace graphcuttest {

// A max-flow backend that only keeps the graph it is given, so the same
// expansion graph can be handed to other solvers.
struct RecordedGraph final : graphcut::MaxFlow
{
    struct Edge
    {
        int i, j;
        int64_t capacity, reverse;
    };
    int nodes = 0;
    std::vector<int64_t> source, sink;
    std::vector<Edge> edges;

    void Reset(int count, size_t) override
    {
        nodes = count;
        source.assign(static_cast<size_t>(count), 0);
        sink.assign(static_cast<size_t>(count), 0);
        edges.clear();
    }
    void AddTerminalEdges(int node, int64_t fromSource, int64_t toSink) override
    {
        // Repeated calls for a node add up, so a replay passes their sums in one call.
        source[static_cast<size_t>(node)] += fromSource;
        sink[static_cast<size_t>(node)] += toSink;
    }
    void AddEdge(int i, int j, int64_t capacity, int64_t reverse) override { edges.push_back({i, j, capacity, reverse}); }
    int64_t Solve() override { return 0; }
    bool OnSourceSide(int) override { return true; }

    void ReplayInto(graphcut::MaxFlow& flow) const
    {
        flow.Reset(nodes, edges.size());
        for (int n = 0; n < nodes; ++n)
            flow.AddTerminalEdges(n, source[static_cast<size_t>(n)], sink[static_cast<size_t>(n)]);
        for (const Edge& e : edges)
            flow.AddEdge(e.i, e.j, e.capacity, e.reverse);
    }
    // Capacity of the cut that a side assignment makes.
    int64_t CutCapacity(const std::vector<bool>& onSource) const
    {
        int64_t cut = 0;
        // A node on the source side cuts its sink edge, another its source edge. With source 5 at
        // node 0, sink 5 at node 1 and an edge 0 to 1 of capacity 2, sides {true, false} cost 0 +
        // 0 + 2.
        for (int n = 0; n < nodes; ++n)
            cut += onSource[static_cast<size_t>(n)] ? sink[static_cast<size_t>(n)] : source[static_cast<size_t>(n)];
        for (const Edge& e : edges) {
            // Only the direction leaving the source side counts; a self edge adds nothing.
            if (onSource[static_cast<size_t>(e.i)] && !onSource[static_cast<size_t>(e.j)])
                cut += e.capacity;
            if (!onSource[static_cast<size_t>(e.i)] && onSource[static_cast<size_t>(e.j)])
                cut += e.reverse;
        }
        return cut;
    }
};

} // namespace graphcuttest
