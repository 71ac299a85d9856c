/*
 * Computes the maximum flow of a recorded graph with Boost, so that a test can compare a backend's
 * flow value with it. The recorded nodes keep their indices, two terminals are added after them,
 * and each recorded capacity becomes a pair of opposite directed edges. Only the flow value is
 * returned; the graph lives for one call.
 */
#pragma once

#include "tests/Sources/Mesh/GraphCut/RecordedGraph.h"

// Boost's edge iterators trip GCC's maybe-uninitialized analysis.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/boykov_kolmogorov_max_flow.hpp>

namespace graphcuttest {

// Boost's Boykov-Kolmogorov max-flow on a recorded graph: an independent
// reference for the backends.
inline int64_t BoostMaxFlow(const RecordedGraph& g)
{
    using Traits = boost::adjacency_list_traits<boost::vecS, boost::vecS, boost::directedS>;
    using Graph = boost::adjacency_list<
        boost::vecS, boost::vecS, boost::directedS,
        boost::property<boost::vertex_index_t, long,
                        boost::property<boost::vertex_color_t, boost::default_color_type,
                                        boost::property<boost::vertex_distance_t, long,
                                                        boost::property<boost::vertex_predecessor_t,
                                                                        Traits::edge_descriptor>>>>,
        boost::property<boost::edge_capacity_t, int64_t,
                        boost::property<boost::edge_residual_capacity_t, int64_t,
                                        boost::property<boost::edge_reverse_t, Traits::edge_descriptor>>>>;
    Graph graph(static_cast<size_t>(g.nodes + 2));
    auto capacity = boost::get(boost::edge_capacity, graph);
    auto reverse = boost::get(boost::edge_reverse, graph);
    // Boykov-Kolmogorov needs every edge to have a reverse edge in the graph, and the two must
    // name each other, so both are added together even when one capacity is 0.
    auto add = [&](int u, int v, int64_t forward, int64_t backward) {
        const auto e = boost::add_edge(static_cast<size_t>(u), static_cast<size_t>(v), graph).first;
        const auto r = boost::add_edge(static_cast<size_t>(v), static_cast<size_t>(u), graph).first;
        capacity[e] = forward;
        capacity[r] = backward;
        reverse[e] = r;
        reverse[r] = e;
    };
    // With 5 recorded nodes, 0 to 4 are theirs, the source is 5 and the sink 6, which is why the
    // graph has two extra vertices.
    const int s = g.nodes, t = g.nodes + 1;
    for (int n = 0; n < g.nodes; ++n) {
        add(s, n, g.source[static_cast<size_t>(n)], 0);
        add(n, t, g.sink[static_cast<size_t>(n)], 0);
    }
    // One pair carries both directions of a recorded edge, unlike the terminal edges, whose way
    // back has capacity 0.
    for (const RecordedGraph::Edge& e : g.edges)
        add(e.i, e.j, e.capacity, e.reverse);
    return boost::boykov_kolmogorov_max_flow(graph, boost::vertex(static_cast<size_t>(s), graph),
                                             boost::vertex(static_cast<size_t>(t), graph));
}

} // namespace graphcuttest

#pragma GCC diagnostic pop
