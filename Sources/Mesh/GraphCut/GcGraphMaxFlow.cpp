#include "Sources/Mesh/GraphCut/MaxFlow.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc/detail/gcgraph.hpp>

#include <algorithm>
#include <type_traits>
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
template <typename Tag, auto Field>
struct ExposeMember
{
    friend auto Exposed(Tag) { return Field; }
};

struct VerticesTag
{
    friend auto Exposed(VerticesTag);
};
template struct ExposeMember<VerticesTag, &Graph::vtcs>;

// The edge table likewise, so that a new graph reuses the old one's room:
// GCGraph's create only reserves and resets the flow, it keeps the records.
struct EdgesTag
{
    friend auto Exposed(EdgesTag);
};
template struct ExposeMember<EdgesTag, &Graph::edges>;

// And the flow the terminal edges already carry, which the graph is built
// with in place of its own per-call checks.
struct FlowTag
{
    friend auto Exposed(FlowTag);
};
template struct ExposeMember<FlowTag, &Graph::flow>;

class GcGraphMaxFlow final : public MaxFlow
{
public:
    // The graph is written as GCGraph's addVtx, addTermWeights and addEdges
    // write it, without their per-call checks and appends: the arguments
    // are checked here once, and an alpha-expansion builds thousands of
    // graphs, each of thousands of nodes and edges.
    void Reset(int nodes, size_t pairEdges) override
    {
        m_nodes = std::max(0, nodes);
        // Emptied in place, so that a graph of about the last one's size
        // allocates nothing; resizing value-initialises each vertex to the
        // zeros addVtx gives it.
        auto& vertices = (*m_graph).*Exposed(VerticesTag{});
        auto& edges = (*m_graph).*Exposed(EdgesTag{});
        vertices.clear();
        edges.clear();
        m_graph->create(static_cast<unsigned>(m_nodes), static_cast<unsigned>(2 * pairEdges));
        vertices.resize(static_cast<size_t>(m_nodes));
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
        // GCGraph keeps a node's source minus sink capacity and adds what
        // both edges carry to the flow; graphs without pair edges, which
        // GCGraph refuses to solve, are answered from the same figures.
        int64_t& net = m_net[static_cast<size_t>(node)];
        int64_t source = fromSource, sink = toSink;
        if (net > 0)
            source += net;
        else
            sink -= net;
        m_terminalFlow += std::min(source, sink);
        net = source - sink;
        ((*m_graph).*Exposed(VerticesTag{}))[static_cast<size_t>(node)].weight = net;
    }

    void AddEdge(int i, int j, int64_t capacity, int64_t reverse) override
    {
        if (i == j || i < 0 || j < 0 || i >= m_nodes || j >= m_nodes)
            return;
        auto& vertices = (*m_graph).*Exposed(VerticesTag{});
        auto& edges = (*m_graph).*Exposed(EdgesTag{});
        using Edge = typename std::remove_reference_t<decltype(edges)>::value_type;
        // Records 0 and 1 are GCGraph's: an edge index 0 ends a list.
        if (edges.empty())
            edges.resize(2);
        auto& from = vertices[static_cast<size_t>(i)];
        auto& to = vertices[static_cast<size_t>(j)];
        Edge forward{}, backward{};
        forward.dst = j;
        forward.next = from.first;
        forward.weight = std::max<int64_t>(0, capacity);
        from.first = static_cast<int>(edges.size());
        edges.push_back(forward);
        backward.dst = i;
        backward.next = to.first;
        backward.weight = std::max<int64_t>(0, reverse);
        to.first = static_cast<int>(edges.size());
        edges.push_back(backward);
        ++m_pairEdges;
    }

    // An expansion move adds thousands of edges at once: the records are
    // sized once and written in place, in the order AddEdge appends them.
    void AddEdges(const Edge* list, size_t count) override
    {
        auto& vertices = (*m_graph).*Exposed(VerticesTag{});
        auto& edges = (*m_graph).*Exposed(EdgesTag{});
        using Record = typename std::remove_reference_t<decltype(edges)>::value_type;
        if (edges.empty())
            edges.resize(2);
        size_t write = edges.size();
        edges.resize(write + 2 * count);
        for (size_t k = 0; k < count; ++k) {
            const int i = list[k].from, j = list[k].to;
            if (i == j || i < 0 || j < 0 || i >= m_nodes || j >= m_nodes)
                continue;
            auto& from = vertices[static_cast<size_t>(i)];
            auto& to = vertices[static_cast<size_t>(j)];
            Record& forward = edges[write];
            forward = Record{};
            forward.dst = j;
            forward.next = from.first;
            forward.weight = std::max<int64_t>(0, list[k].capacity);
            from.first = static_cast<int>(write++);
            Record& backward = edges[write];
            backward = Record{};
            backward.dst = i;
            backward.next = to.first;
            backward.weight = 0;
            to.first = static_cast<int>(write++);
            ++m_pairEdges;
        }
        edges.resize(write);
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
        (*m_graph).*Exposed(FlowTag{}) = m_terminalFlow + PushAlongSingleEdges();
        return m_graph->maxFlow();
    }

    bool OnSourceSide(int node) override
    {
        if (node < 0 || node >= m_nodes)
            return true;
        if (!m_solvedByGraph)
            return m_net[static_cast<size_t>(node)] >= 0;
        const auto& vertex = ((*m_graph).*Exposed(VerticesTag{}))[static_cast<size_t>(node)];
        return vertex.parent != 0 && vertex.t == 0;
    }

private:
    // Sends flow straight down every pair edge whose tail the source feeds
    // and whose head drains into the sink, as far as the three capacities
    // allow; returns the flow sent. Most of an expansion move's flow takes
    // such a path, and each found by the search costs an augmentation and
    // an orphan search. Any maximum flow leaves the same nodes reachable
    // from the source, so the sides read back after the search finishes
    // the flow are those without this start.
    int64_t PushAlongSingleEdges()
    {
        auto& vertices = (*m_graph).*Exposed(VerticesTag{});
        auto& edges = (*m_graph).*Exposed(EdgesTag{});
        int64_t sent = 0;
        // Records 2k and 2k + 1 are an edge and its reverse, each naming
        // the other's tail as its head.
        for (size_t k = 2; k + 1 < edges.size(); k += 2) {
            auto& forward = edges[k];
            auto& backward = edges[k + 1];
            auto& tail = vertices[static_cast<size_t>(backward.dst)];
            auto& head = vertices[static_cast<size_t>(forward.dst)];
            for (int pass = 0; pass < 2; ++pass) {
                auto& along = pass == 0 ? forward : backward;
                auto& against = pass == 0 ? backward : forward;
                auto& from = pass == 0 ? tail : head;
                auto& to = pass == 0 ? head : tail;
                if (along.weight <= 0 || from.weight <= 0 || to.weight >= 0)
                    continue;
                const int64_t amount = std::min({along.weight, from.weight, -to.weight});
                along.weight -= amount;
                against.weight += amount;
                from.weight -= amount;
                to.weight += amount;
                sent += amount;
            }
        }
        return sent;
    }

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
