// A move's graph kept up to date with label changes against one built
// anew for the changed labels, on random brick-wall problems.
#include "Sources/Mesh/GraphCut/MoveGraph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>

using graphcut::MoveGraph;
using graphcut::MoveProblem;
using graphcut::MoveSpan;

namespace {

// Sites on a brick wall (left, right and one vertical neighbour each); a
// pair's cost is its scale times a table of the two labels, a table that
// breaks the expansion condition for kind 1 (so moves are truncated).
struct Wall
{
    int sites = 0, labels = 0, kind = 0;
    std::vector<int64_t> data, scale, table;
    std::vector<int> pairA, pairB;
    std::vector<int64_t> weight;
    std::vector<uint32_t> start, ofSite;

    Wall(std::mt19937& rng, int width, int rows, int labelCount, int tableKind)
        : sites(width * rows), labels(labelCount), kind(tableKind)
    {
        std::uniform_int_distribution<int64_t> cost(0, 60), small(1, 9);
        for (int k = 0; k < sites * labels; ++k)
            data.push_back(cost(rng));
        table.resize(size_t(labels * labels));
        for (int la = 0; la < labels; ++la)
            for (int lb = 0; lb < labels; ++lb)
                table[size_t(la * labels + lb)] =
                    la == lb ? 0 : kind == 0 ? std::abs(la - lb) + 2 : small(rng) * (la + lb % 3 + 1);
        for (int i = 0; i < sites; ++i) {
            const int x = i % width, y = i / width;
            if (x > 0)
                Add(i, i - 1, small(rng));
            if ((x + y) % 2 && y > 0)
                Add(i, i - width, small(rng));
        }
        start.assign(size_t(sites) + 1, 0);
        for (size_t p = 0; p < pairA.size(); ++p) {
            ++start[size_t(pairA[p]) + 1];
            ++start[size_t(pairB[p]) + 1];
        }
        for (int i = 0; i < sites; ++i)
            start[size_t(i) + 1] += start[size_t(i)];
        ofSite.resize(start.back());
        std::vector<uint32_t> fill(start.begin(), start.end() - 1);
        for (size_t p = 0; p < pairA.size(); ++p) {
            ofSite[fill[size_t(pairA[p])]++] = uint32_t(p);
            ofSite[fill[size_t(pairB[p])]++] = uint32_t(p);
        }
    }
    void Add(int a, int b, int64_t s)
    {
        pairA.push_back(a);
        pairB.push_back(b);
        weight.push_back(s);
    }
    static int64_t Smooth(int, int, int la, int lb, void* extra)
    {
        const Wall& w = *static_cast<Wall*>(extra);
        return w.table[size_t(la * w.labels + lb)];
    }
    MoveProblem Problem()
    {
        MoveProblem p;
        p.sites = sites;
        p.labels = labels;
        p.dataCost = data.data();
        p.pairA = pairA.data();
        p.pairB = pairB.data();
        p.pairWeight = weight.data();
        p.pairs = pairA.size();
        p.sitePairStart = start.data();
        p.sitePairs = ofSite.data();
        p.smooth = &Wall::Smooth;
        p.extra = this;
        return p;
    }
};

void ExpectSameResult(const MoveGraph::Result& kept, const MoveGraph::Result& fresh)
{
    EXPECT_EQ(kept.sites, fresh.sites);
    EXPECT_EQ(kept.delta, fresh.delta);
    EXPECT_EQ(kept.pairValues, fresh.pairValues);
}

// The sites `picked` names and those at alpha, with the pairs touching them.
struct PickedSpan
{
    std::vector<int> sites, pairs;
    PickedSpan(const Wall& wall, const std::vector<int>& labels, int alpha, const std::function<bool(int)>& picked)
    {
        std::vector<char> inSpan(size_t(wall.sites), 0);
        for (int i = 0; i < wall.sites; ++i)
            if (picked(i) || labels[size_t(i)] == alpha) {
                sites.push_back(i);
                inSpan[size_t(i)] = 1;
            }
        for (size_t p = 0; p < wall.pairA.size(); ++p)
            if (inSpan[size_t(wall.pairA[p])] || inSpan[size_t(wall.pairB[p])])
                pairs.push_back(int(p));
    }
    MoveSpan Span() const
    {
        MoveSpan span;
        span.sites = sites.data();
        span.siteCount = sites.size();
        span.pairs = pairs.data();
        span.pairCount = pairs.size();
        return span;
    }
};

std::vector<int> RandomLabels(std::mt19937& rng, const Wall& wall)
{
    std::uniform_int_distribution<int> label(0, wall.labels - 1);
    std::vector<int> labels(size_t(wall.sites));
    for (int& l : labels)
        l = label(rng);
    return labels;
}

// Gives `count` random sites a random label other than alpha (sites off a
// span keep their place: never at alpha); the sites changed.
std::vector<int> ChangeLabels(std::mt19937& rng, const Wall& wall, std::vector<int>& labels, int alpha, int count)
{
    std::uniform_int_distribution<int> label(0, wall.labels - 1), site(0, wall.sites - 1);
    std::vector<int> changed;
    for (int c = 0; c < count; ++c) {
        const int i = site(rng);
        int to = label(rng);
        if (to == alpha)
            to = (alpha + 1) % wall.labels;
        labels[size_t(i)] = to;
        changed.push_back(i);
    }
    return changed;
}

// The graph moves what a graph built now for the labels moves, and that is
// not nothing.
void ExpectCutsAsANewGraph(const MoveGraph& graph, const MoveProblem& problem, int alpha, const MoveSpan& span,
                           const std::vector<int>& labels)
{
    MoveGraph fresh;
    fresh.Build(problem, alpha, span, labels.data());
    MoveGraph::Result a, b;
    graph.Read(problem, a);
    fresh.Read(problem, b);
    ExpectSameResult(a, b);
    EXPECT_FALSE(b.sites.empty());
    // Each of the span's pairs with a moving site is read once, and no
    // other pair (the span's pairs reach sites outside it).
    std::vector<int> read, touched;
    for (const auto& [pair, value] : b.pairValues)
        read.push_back(pair);
    for (size_t k = 0; k < span.pairCount; ++k) {
        const int pair = span.pairs[k];
        const auto moves = [&](int site) { return std::binary_search(b.sites.begin(), b.sites.end(), site); };
        const bool inert = problem.inert && (problem.inert[problem.pairA[pair]] || problem.inert[problem.pairB[pair]]);
        if (!inert && (moves(problem.pairA[pair]) || moves(problem.pairB[pair])))
            touched.push_back(pair);
    }
    std::sort(read.begin(), read.end());
    std::sort(touched.begin(), touched.end());
    EXPECT_EQ(read, touched);
}

// Each kind of pair table (one that meets the expansion condition, one
// that breaks it) over spans of the whole wall and of the part inPart
// names: body(wall, problem, labels, span) on random labels.
template <typename Body>
void ForEachWallAndSpan(std::mt19937& rng, int alpha, bool (*inPart)(int), Body body)
{
    for (int kind = 0; kind < 2; ++kind)
        for (bool wholeSpan : {true, false}) {
            SCOPED_TRACE(std::to_string(kind) + (wholeSpan ? " whole" : " part"));
            Wall wall(rng, 23, 17, 6, kind);
            const MoveProblem problem = wall.Problem();
            std::vector<int> labels = RandomLabels(rng, wall);
            const PickedSpan picked(wall, labels, alpha, [&](int i) { return wholeSpan || inPart(i); });
            body(wall, problem, labels, picked);
        }
}

} // namespace

// Rounds of label changes, each small or sweeping, some of them taking
// sites off the expanded label, over spans of every site and of a part
// (sites at alpha among them, pairs reaching outside): the kept graph
// moves the sites, with the energy change and pair terms, of a graph built
// for the labels as they are now.
TEST(MoveGraph, KeptUpToDateItCutsAsOneBuiltForTheNewLabels)
{
    std::mt19937 rng(91);
    const int alpha = 2;
    ForEachWallAndSpan(rng, alpha, [](int i) { return i % 23 < 15; },
                       [&](const Wall& wall, const MoveProblem& problem, std::vector<int>& labels,
                           const PickedSpan& picked) {
                           const MoveSpan span = picked.Span();
                           MoveGraph kept;
                           kept.Build(problem, alpha, span, labels.data());
                           for (int round = 0; round < 12; ++round) {
                               SCOPED_TRACE(round);
                               const std::vector<int> changed = ChangeLabels(
                                   rng, wall, labels, alpha, round % 4 == 3 ? wall.sites / 2 : 1 + round);
                               kept.Update(problem, labels.data(), changed.data(), changed.size());
                               ExpectCutsAsANewGraph(kept, problem, alpha, span, labels);
                           }
                       });
}

// One graph built in turn for other labels over other spans (a part, the
// whole wall, a part overlapping the first), then kept up to date: each
// time it moves what a graph never built before moves, so nothing of an
// earlier span lingers in it.
TEST(MoveGraph, BuiltAgainForAnotherSpanCutsAsANewGraph)
{
    std::mt19937 rng(17);
    for (int kind = 0; kind < 2; ++kind) {
        SCOPED_TRACE(kind);
        Wall wall(rng, 23, 17, 6, kind);
        const MoveProblem problem = wall.Problem();
        std::vector<int> labels = RandomLabels(rng, wall);
        MoveGraph reused;
        const auto inPart = [](int shape, int i) { return shape == 0 ? i % 23 < 15 : shape == 1 || i % 23 >= 8; };
        for (int shape : {0, 1, 2, 0}) {
            const int alpha = 1 + shape;
            SCOPED_TRACE(shape);
            const PickedSpan picked(wall, labels, alpha, [&](int i) { return inPart(shape, i); });
            const MoveSpan span = picked.Span();
            reused.Build(problem, alpha, span, labels.data());
            ExpectCutsAsANewGraph(reused, problem, alpha, span, labels);
            // Changes on and off the span.
            const std::vector<int> changed = ChangeLabels(rng, wall, labels, alpha, 40);
            reused.Update(problem, labels.data(), changed.data(), changed.size());
            ExpectCutsAsANewGraph(reused, problem, alpha, span, labels);
        }
    }
}

// A graph built for the label again starts from the flow its last graph
// kept, whatever the labels did since (a few changes, a sweep, sites taken
// off the label), with pair terms that break the expansion condition or
// not: it moves what a graph started from no flow moves.
TEST(MoveGraph, StartedFromAKeptFlowItCutsAsOneStartedFromNone)
{
    std::mt19937 rng(53);
    const int alpha = 3;
    ForEachWallAndSpan(rng, alpha, [](int i) { return i % 23 >= 6; },
                       [&](const Wall& wall, const MoveProblem& problem, std::vector<int>& labels,
                           const PickedSpan& picked) {
                           const MoveSpan cold = picked.Span();
                           std::vector<int32_t> flows(cold.pairCount, -1);
                           uint8_t known = 0;
                           MoveSpan warm = cold;
                           warm.memoFlow = flows.data();
                           warm.memoFlowKnown = &known;
                           auto last = std::make_unique<MoveGraph>();
                           last->Build(problem, alpha, warm, labels.data());
                           for (int round = 0; round < 8; ++round) {
                               SCOPED_TRACE(round);
                               last->KeepFlow();
                               ASSERT_EQ(known, 1);
                               ChangeLabels(rng, wall, labels, alpha, round % 3 == 2 ? wall.sites / 2 : 2 + round);
                               auto started = std::make_unique<MoveGraph>();
                               MoveGraph fresh;
                               started->Build(problem, alpha, warm, labels.data());
                               fresh.Build(problem, alpha, cold, labels.data());
                               MoveGraph::Result a, b;
                               started->Read(problem, a);
                               fresh.Read(problem, b);
                               ExpectSameResult(a, b);
                               EXPECT_FALSE(b.sites.empty());
                               last = std::move(started);
                           }
                       });
}
