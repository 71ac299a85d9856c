// OpenCV's max-flow behind the backend interface against Boost's
// Boykov-Kolmogorov on the graphs of real expansion moves.
#include "Sources/Mesh/GraphCut/AlphaExpansion.h"
#include "Sources/Mesh/GraphCut/MaxFlow.h"

#include "tests/Sources/Mesh/GraphCut/BoostMaxFlow.h"
#include "tests/Sources/Mesh/GraphCut/RecordedGraph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>

using namespace graphcuttest;

namespace {

struct Grid
{
    int width, height, labels;
    std::vector<int64_t> data;
    int64_t unit;

    static int64_t Smooth(int, int, int la, int lb, void* extra)
    {
        const Grid& g = *static_cast<Grid*>(extra);
        return la == lb ? 0 : g.unit * (1 + std::abs(la - lb) % 3);
    }
};

std::unique_ptr<graphcut::AlphaExpansion> GridOptimiser(Grid& g, std::mt19937& rng)
{
    const int sites = g.width * g.height;
    auto opt = graphcut::AlphaExpansion::Create(sites, g.labels);
    std::vector<int> counts, neighbours;
    std::vector<int64_t> weights;
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) {
            int count = 0;
            const int around[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const auto& p : around)
                if (p[0] >= 0 && p[1] >= 0 && p[0] < g.width && p[1] < g.height) {
                    neighbours.push_back(p[1] * g.width + p[0]);
                    weights.push_back(1);
                    ++count;
                }
            counts.push_back(count);
        }
    EXPECT_TRUE(opt->SetAllNeighbours(counts, neighbours, weights));
    std::uniform_int_distribution<int> cost(0, 40);
    g.data.clear();
    for (int k = 0; k < sites * g.labels; ++k)
        g.data.push_back(cost(rng) * g.unit);
    opt->SetSmoothCost(&Grid::Smooth, &g);
    EXPECT_TRUE(opt->SetDataCost(g.data));
    return opt;
}

} // namespace

TEST(MaxFlow, GcGraphMatchesBoostOnExpansionGraphs)
{
    std::mt19937 rng(21);
    int compared = 0;
    for (int64_t unit : {int64_t(1), int64_t(2254200000)}) {
        Grid g{17, 13, 5, {}, unit};
        auto opt = GridOptimiser(g, rng);
        for (int cycle = 0; cycle < 2; ++cycle)
            for (int alpha = 0; alpha < g.labels; ++alpha) {
                RecordedGraph recorded;
                std::vector<int> nodeOfSite;
                opt->BuildExpansionGraph(alpha, recorded, nodeOfSite);
                if (recorded.nodes == 0)
                    continue;
                auto gc = graphcut::CreateGcGraphMaxFlow();
                recorded.ReplayInto(*gc);
                const int64_t flow = gc->Solve();
                EXPECT_EQ(flow, BoostMaxFlow(recorded)) << "unit " << unit << " alpha " << alpha;
                // The reported sides form a cut of exactly that capacity.
                std::vector<bool> side;
                for (int n = 0; n < recorded.nodes; ++n)
                    side.push_back(gc->OnSourceSide(n));
                EXPECT_EQ(recorded.CutCapacity(side), flow);
                ++compared;
                opt->ExpandLabel(alpha);
            }
    }
    EXPECT_GT(compared, 10);
}

TEST(MaxFlow, GraphWithoutPairEdgesIsSolvedFromItsTerminals)
{
    auto gc = graphcut::CreateGcGraphMaxFlow();
    gc->Reset(3, 0);
    gc->AddTerminalEdges(0, 5, 2);
    gc->AddTerminalEdges(1, 1, 4);
    gc->AddTerminalEdges(2, 0, 0);
    gc->AddTerminalEdges(1, 2, 0); // accumulates: 3 from the source, 4 to the sink
    gc->AddEdge(2, 2, 9, 9);       // a self edge is no pair edge
    EXPECT_EQ(gc->Solve(), 2 + 3);
    EXPECT_TRUE(gc->OnSourceSide(0));
    EXPECT_FALSE(gc->OnSourceSide(1));

    // The same backend then solves a graph with pair edges.
    gc->Reset(2, 1);
    gc->AddTerminalEdges(0, 10, 0);
    gc->AddTerminalEdges(1, 0, 10);
    gc->AddEdge(0, 1, 3, 0);
    EXPECT_EQ(gc->Solve(), 3);
    EXPECT_TRUE(gc->OnSourceSide(0));
    EXPECT_FALSE(gc->OnSourceSide(1));
}

TEST(MaxFlow, ReportedSidesFormAMinimumCutOnRandomGraphs)
{
    // Small enough to enumerate every cut; sparse enough that orphaned
    // nodes end in neither search tree.
    std::mt19937 rng(99);
    std::uniform_int_distribution<int> capacity(0, 9), coin(0, 3);
    for (int round = 0; round < 300; ++round) {
        RecordedGraph g;
        const int nodes = 2 + round % 11;
        g.Reset(nodes, 0);
        for (int n = 0; n < nodes; ++n)
            g.AddTerminalEdges(n, coin(rng) ? 0 : capacity(rng), coin(rng) ? 0 : capacity(rng));
        for (int i = 0; i < nodes; ++i)
            for (int j = i + 1; j < nodes; ++j)
                if (coin(rng) == 0)
                    g.AddEdge(i, j, capacity(rng), capacity(rng));
        auto gc = graphcut::CreateGcGraphMaxFlow();
        g.ReplayInto(*gc);
        const int64_t flow = gc->Solve();
        int64_t best = INT64_MAX;
        for (uint32_t mask = 0; mask < (1u << nodes); ++mask) {
            std::vector<bool> side;
            for (int n = 0; n < nodes; ++n)
                side.push_back((mask & (1u << n)) != 0);
            best = std::min(best, g.CutCapacity(side));
        }
        std::vector<bool> side;
        for (int n = 0; n < nodes; ++n)
            side.push_back(gc->OnSourceSide(n));
        ASSERT_EQ(flow, best) << "round " << round;
        ASSERT_EQ(g.CutCapacity(side), best) << "round " << round;
        ASSERT_EQ(BoostMaxFlow(g), best) << "round " << round;
    }
}

// One backend reused for graphs of growing and shrinking size, with a
// node's terminal edges given in several calls and capacities below zero,
// as an expansion's moves reuse it: each graph's flow is its minimum cut
// and its source side is the least of the minimum cuts' source sides
// (the nodes the source reaches), the one side every correct max-flow
// reports, so nothing of an earlier graph leaks into a later one and the
// labels of a move do not depend on how its graph was built.
TEST(MaxFlow, AReusedBackendReportsEachGraphsLeastMinimumCut)
{
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> capacity(-2, 9), coin(0, 3), size(2, 12);
    auto gc = graphcut::CreateGcGraphMaxFlow();
    for (int round = 0; round < 300; ++round) {
        // The backend gets every call; the record, which only sums, the
        // capacities as the backend takes them.
        RecordedGraph g;
        const int nodes = size(rng);
        g.Reset(nodes, 0);
        gc->Reset(nodes, size_t(coin(rng)));
        const auto taken = [](int64_t c) { return std::max<int64_t>(0, c); };
        for (int n = 0; n < nodes; ++n)
            for (int part = coin(rng) % 2; part < 2; ++part) {
                const int64_t from = coin(rng) ? 0 : capacity(rng), to = coin(rng) ? 0 : capacity(rng);
                gc->AddTerminalEdges(n, from, to);
                g.AddTerminalEdges(n, taken(from), taken(to));
            }
        for (int i = 0; i < nodes; ++i)
            for (int j = 0; j < nodes; ++j)
                if (i != j && coin(rng) == 0) {
                    const int64_t forward = capacity(rng), backward = capacity(rng);
                    gc->AddEdge(i, j, forward, backward);
                    g.AddEdge(i, j, taken(forward), taken(backward));
                }
        const int64_t flow = gc->Solve();
        int64_t best = INT64_MAX;
        uint32_t least = 0;
        for (uint32_t mask = 0; mask < (1u << nodes); ++mask) {
            std::vector<bool> side;
            for (int n = 0; n < nodes; ++n)
                side.push_back((mask & (1u << n)) != 0);
            const int64_t cut = g.CutCapacity(side);
            if (cut < best) {
                best = cut;
                least = mask;
            } else if (cut == best) {
                least &= mask;
            }
        }
        ASSERT_EQ(flow, best) << "round " << round;
        for (int n = 0; n < nodes; ++n) {
            // Without pair edges a tie keeps the node on the source side.
            const bool expected = g.edges.empty() ? g.source[size_t(n)] >= g.sink[size_t(n)] : (least & (1u << n)) != 0;
            ASSERT_EQ(gc->OnSourceSide(n), expected) << "round " << round << " node " << n;
        }
    }
}

// Edges added at once make the graph that one AddEdge call per edge makes:
// the same flow and sides on random graphs, reused backends, edges added
// in several batches and between single calls, with self edges, nodes out
// of range and negative capacities skipped or taken as 0 alike.
TEST(MaxFlow, EdgesAddedAtOnceMakeTheOneByOneGraph)
{
    std::mt19937 rng(17);
    std::uniform_int_distribution<int> capacity(-3, 20), size(1, 40), batches(1, 3);
    auto single = graphcut::CreateGcGraphMaxFlow();
    auto bulk = graphcut::CreateGcGraphMaxFlow();
    for (int round = 0; round < 200; ++round) {
        const int nodes = size(rng);
        std::uniform_int_distribution<int> node(-1, nodes);
        std::vector<graphcut::MaxFlow::Edge> edges;
        for (int k = 3 * nodes; k > 0; --k)
            edges.push_back({node(rng), node(rng), capacity(rng)});
        single->Reset(nodes, edges.size());
        bulk->Reset(nodes, edges.size() / 2);
        for (int n = 0; n < nodes; ++n) {
            const int64_t from = capacity(rng), to = capacity(rng);
            single->AddTerminalEdges(n, from, to);
            bulk->AddTerminalEdges(n, from, to);
        }
        // Batches of edges, with a single call with a reverse capacity
        // between them, made on both backends in the same order.
        const int parts = batches(rng);
        size_t done = 0;
        for (int part = 1; part <= parts; ++part) {
            const size_t until = edges.size() * static_cast<size_t>(part) / static_cast<size_t>(parts);
            bulk->AddEdges(edges.data() + done, until - done);
            for (size_t k = done; k < until; ++k)
                single->AddEdge(edges[k].from, edges[k].to, edges[k].capacity, 0);
            done = until;
            if (part < parts) {
                bulk->AddEdge(0, nodes - 1, 5, 2);
                single->AddEdge(0, nodes - 1, 5, 2);
            }
        }
        ASSERT_EQ(bulk->Solve(), single->Solve()) << "round " << round;
        for (int n = 0; n < nodes; ++n)
            ASSERT_EQ(bulk->OnSourceSide(n), single->OnSourceSide(n)) << "round " << round << " node " << n;
    }
}

// Graphs where flow can go straight down single edges from a node the
// source feeds to one that drains into the sink, with every capacity of
// such a path exhausted at once, or a longer path beside it: the sides
// are still the nodes the source reaches once the flow is maximal.
TEST(MaxFlow, FlowSentDownSingleEdgesLeavesTheLeastMinimumCut)
{
    struct Case
    {
        const char* name;
        int nodes;
        std::vector<std::array<int64_t, 2>> terminals; // from source, to sink
        std::vector<std::array<int64_t, 4>> edges;     // i, j, capacity, reverse
        std::vector<bool> sourceSide;
        int64_t flow;
    };
    const std::vector<Case> cases = {
        {"all three equal", 2, {{3, 0}, {0, 3}}, {{0, 1, 3, 0}}, {false, false}, 3},
        {"edge narrower", 2, {{5, 0}, {0, 5}}, {{0, 1, 2, 0}}, {true, false}, 2},
        {"source narrower", 2, {{1, 0}, {0, 4}}, {{0, 1, 3, 0}}, {false, false}, 1},
        {"sink narrower", 2, {{4, 0}, {0, 1}}, {{0, 1, 3, 0}}, {true, true}, 1},
        {"backwards through the reverse", 2, {{0, 2}, {2, 0}}, {{0, 1, 0, 5}}, {false, false}, 2},
        {"a longer path left", 3, {{4, 0}, {0, 0}, {0, 4}}, {{0, 2, 1, 0}, {0, 1, 5, 0}, {1, 2, 5, 0}},
         {false, false, false}, 4},
        {"two edges from one node", 3, {{5, 0}, {0, 2}, {0, 2}}, {{0, 1, 2, 0}, {0, 2, 2, 0}},
         {true, false, false}, 4},
    };
    auto gc = graphcut::CreateGcGraphMaxFlow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gc->Reset(c.nodes, c.edges.size());
        for (int n = 0; n < c.nodes; ++n)
            gc->AddTerminalEdges(n, c.terminals[size_t(n)][0], c.terminals[size_t(n)][1]);
        for (const auto& e : c.edges)
            gc->AddEdge(int(e[0]), int(e[1]), e[2], e[3]);
        EXPECT_EQ(gc->Solve(), c.flow);
        for (int n = 0; n < c.nodes; ++n)
            EXPECT_EQ(gc->OnSourceSide(n), c.sourceSide[size_t(n)]) << "node " << n;
    }
}
