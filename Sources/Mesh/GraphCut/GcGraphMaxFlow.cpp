#include "Sources/Mesh/GraphCut/MaxFlow.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc/detail/gcgraph.hpp>

#include <algorithm>
#include <vector>

namespace graphcut {
namespace {

using Graph = cv::detail::GCGraph<int64_t>;

// GCGraph's inSourceSegment reports a node that an orphan search left in
// neither tree on the side it last belonged to, which can make the cut
// larger than the flow. The minimum cut's source side is the source tree
// alone, so the vertex table is read directly: the explicit instantiation
// below is the one place C++ allows naming a private member, and only the
// tree fields (parent, t) are read; the table is only ever emptied.
struct VerticesTag
{
    friend auto Vertices(VerticesTag);
};

template <auto Member>
struct ExposeVertices
{
    friend auto Vertices(VerticesTag) { return Member; }
};

template struct ExposeVertices<&Graph::vtcs>;

// The edge table likewise, so that a new graph reuses the old one's room:
// GCGraph's create only reserves and resets the flow, it keeps the records.
struct EdgesTag
{
    friend auto Edges(EdgesTag);
};

template <auto Member>
struct ExposeEdges
{
    friend auto Edges(EdgesTag) { return Member; }
};

template struct ExposeEdges<&Graph::edges>;

class GcGraphMaxFlow final : public MaxFlow
{
public:
    void Reset(int nodes, size_t pairEdges) override
    {
        m_nodes = std::max(0, nodes);
        // Emptied in place: an alpha-expansion builds thousands of graphs of
        // about the same size, and each would otherwise allocate anew.
        ((*m_graph).*Vertices(VerticesTag{})).clear();
        ((*m_graph).*Edges(EdgesTag{})).clear();
        m_graph->create(static_cast<unsigned>(m_nodes), static_cast<unsigned>(2 * pairEdges));
        for (int i = 0; i < m_nodes; ++i)
            m_graph->addVtx();
        m_net.assign(static_cast<size_t>(m_nodes), 0);
        m_terminalFlow = 0;
        m_pairEdges = 0;
        m_solvedByGraph = false;
    }

    void AddTerminalEdges(int node, int64_t fromSource, int64_t toSink) override
    {
        if (node < 0 || node >= m_nodes)
            return;
        fromSource = std::max<int64_t>(0, fromSource);
        toSink = std::max<int64_t>(0, toSink);
        m_graph->addTermWeights(node, fromSource, toSink);
        // Kept for graphs without pair edges, which GCGraph refuses to solve.
        int64_t& net = m_net[static_cast<size_t>(node)];
        int64_t source = fromSource, sink = toSink;
        if (net > 0)
            source += net;
        else
            sink -= net;
        m_terminalFlow += std::min(source, sink);
        net = source - sink;
    }

    void AddEdge(int i, int j, int64_t capacity, int64_t reverse) override
    {
        if (i == j || i < 0 || j < 0 || i >= m_nodes || j >= m_nodes)
            return;
        m_graph->addEdges(i, j, std::max<int64_t>(0, capacity), std::max<int64_t>(0, reverse));
        ++m_pairEdges;
    }

    int64_t Solve() override
    {
        if (m_nodes == 0)
            return 0;
        if (m_pairEdges == 0) {
            // Every node is cut from the terminal it leans away from.
            m_solvedByGraph = false;
            return m_terminalFlow;
        }
        m_solvedByGraph = true;
        return m_graph->maxFlow();
    }

    bool OnSourceSide(int node) override
    {
        if (node < 0 || node >= m_nodes)
            return true;
        if (!m_solvedByGraph)
            return m_net[static_cast<size_t>(node)] >= 0;
        const auto& vertex = ((*m_graph).*Vertices(VerticesTag{}))[static_cast<size_t>(node)];
        return vertex.parent != 0 && vertex.t == 0;
    }

private:
    std::unique_ptr<Graph> m_graph = std::make_unique<Graph>();
    std::vector<int64_t> m_net; // source minus sink capacity per node
    int64_t m_terminalFlow = 0;
    size_t m_pairEdges = 0;
    int m_nodes = 0;
    bool m_solvedByGraph = false;
};

} // namespace

std::unique_ptr<MaxFlow> CreateGcGraphMaxFlow() { return std::make_unique<GcGraphMaxFlow>(); }

} // namespace graphcut
