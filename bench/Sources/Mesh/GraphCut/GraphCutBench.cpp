// Min-cut backends on the graphs of real expansion moves over a
// mesh-like neighbourhood (three neighbours a site, as faces have), and a
// whole labelling run with texturing-sized label counts.
#include "Sources/Mesh/GraphCut/AlphaExpansion.h"
#include "Sources/Mesh/GraphCut/MaxFlow.h"
#include "tests/Sources/Mesh/GraphCut/BoostMaxFlow.h"
#include "tests/Sources/Mesh/GraphCut/RecordedGraph.h"

#include <benchmark/benchmark.h>
#include <maxflow.h>

#include <map>
#include <random>

namespace {

// Sites on a brick-wall lattice: left, right and one vertical neighbour,
// like the faces of a triangle mesh. Each site shows a colour per label;
// neighbouring sites on different labels pay for the colour difference.
struct MeshLikeProblem
{
    int width = 0, sites = 0, labels = 0;
    std::vector<uint8_t> colour; // sites x labels
    std::unique_ptr<graphcut::AlphaExpansion> optimiser;

    static int64_t Smooth(int a, int b, int la, int lb, void* extra)
    {
        const MeshLikeProblem& p = *static_cast<MeshLikeProblem*>(extra);
        if (la == lb)
            return 0;
        const int d = std::abs(p.colour[size_t(a) * size_t(p.labels) + size_t(la)]
                               - p.colour[size_t(b) * size_t(p.labels) + size_t(lb)]);
        return 5 * (d + 1) * 10;
    }

    MeshLikeProblem(int siteCount, int labelCount)
    {
        width = 500;
        sites = siteCount;
        labels = labelCount;
        std::mt19937 rng(17);
        std::uniform_int_distribution<int> byte(0, 255), coin(0, 7);
        colour.resize(size_t(sites) * size_t(labels));
        for (uint8_t& c : colour)
            c = uint8_t(byte(rng));
        optimiser = graphcut::AlphaExpansion::Create(sites, labels);
        std::vector<int> counts(size_t(sites), 3), neighbours;
        neighbours.reserve(size_t(sites) * 3);
        for (int i = 0; i < sites; ++i) {
            const int x = i % width;
            neighbours.push_back(x > 0 ? i - 1 : i);
            neighbours.push_back(x + 1 < width && i + 1 < sites ? i + 1 : i);
            const int vertical = (x + i / width) % 2 ? i + width : i - width;
            neighbours.push_back(vertical >= 0 && vertical < sites ? vertical : i);
        }
        optimiser->SetAllNeighbours(counts, neighbours, std::vector<int64_t>(neighbours.size(), 1));
        optimiser->SetSmoothCost(&MeshLikeProblem::Smooth, this);
        // Most labels do not see a site (101 weights); a few see it well.
        std::vector<int64_t> data(size_t(sites) * size_t(labels));
        for (int64_t& d : data)
            d = coin(rng) < 2 ? 2000 * (coin(rng) + 1) / 8 : 101 * 2000;
        optimiser->SetDataCost(std::move(data));
    }
};

const graphcuttest::RecordedGraph& ExpansionGraph(int sites)
{
    static std::map<int, graphcuttest::RecordedGraph> graphs;
    auto found = graphs.find(sites);
    if (found != graphs.end())
        return found->second;
    MeshLikeProblem problem(sites, 8);
    graphcuttest::RecordedGraph& g = graphs[sites];
    std::vector<int> nodeOfSite;
    problem.optimiser->BuildExpansionGraph(3, g, nodeOfSite);
    return g;
}

void GcGraph(benchmark::State& state)
{
    const graphcuttest::RecordedGraph& g = ExpansionGraph(int(state.range(0)));
    for (auto _ : state) {
        auto flow = graphcut::CreateGcGraphMaxFlow();
        g.ReplayInto(*flow);
        benchmark::DoNotOptimize(flow->Solve());
    }
}

void BoostBk(benchmark::State& state)
{
    const graphcuttest::RecordedGraph& g = ExpansionGraph(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(graphcuttest::BoostMaxFlow(g));
}

void Maxflow3(benchmark::State& state)
{
    const graphcuttest::RecordedGraph& g = ExpansionGraph(int(state.range(0)));
    using Graph = maxflow::Graph<double, double, double>; // exact below 2^53
    for (auto _ : state) {
        Graph graph(g.nodes, int(g.edges.size()));
        graph.add_node(g.nodes);
        for (int n = 0; n < g.nodes; ++n)
            graph.add_tweights(n, double(g.source[size_t(n)]), double(g.sink[size_t(n)]));
        for (const auto& e : g.edges)
            graph.add_edge(e.i, e.j, double(e.capacity), double(e.reverse));
        benchmark::DoNotOptimize(graph.maxflow());
    }
}

// One full cycle-bounded run: 36 labels on 200k sites.
void WholeLabelling(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        MeshLikeProblem problem(200000, 36);
        state.ResumeTiming();
        benchmark::DoNotOptimize(problem.optimiser->Expand(int(state.range(0))));
    }
}

} // namespace

BENCHMARK(GcGraph)->Arg(50000)->Arg(200000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BoostBk)->Arg(50000)->Arg(200000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(Maxflow3)->Arg(50000)->Arg(200000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(WholeLabelling)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(1);
