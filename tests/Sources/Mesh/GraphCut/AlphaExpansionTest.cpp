// The expansion optimiser on small random problems checked by enumeration.
#include "Sources/Mesh/GraphCut/AlphaExpansion.h"

#include "tests/Sources/Mesh/GraphCut/RecordedGraph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <random>
#include <string>
#include <utility>

using graphcut::AlphaExpansion;

namespace {

// Each pair's scale, kept with its sites: a grid's site has a few
// neighbours, where a table of every two sites took 800 MB for 10 000.
class PairScales
{
public:
    void Reset(int sites) { m_of.assign(static_cast<size_t>(sites), {}); }
    void Set(int a, int b, int64_t scale)
    {
        Put(a, b, scale);
        Put(b, a, scale);
    }
    // 0 for sites that are no pair.
    int64_t At(int a, int b) const
    {
        for (const auto& [other, scale] : m_of[static_cast<size_t>(a)])
            if (other == b)
                return scale;
        return 0;
    }
    // Every pair of the site scaled to 0.
    void Clear(int a)
    {
        for (auto& [other, scale] : m_of[static_cast<size_t>(a)])
            Set(a, other, 0);
    }
    int64_t Largest() const
    {
        int64_t largest = 0;
        for (const auto& pairs : m_of)
            for (const auto& [other, scale] : pairs)
                largest = std::max(largest, scale);
        return largest;
    }

private:
    void Put(int a, int b, int64_t scale)
    {
        for (auto& [other, kept] : m_of[static_cast<size_t>(a)])
            if (other == b) {
                kept = scale;
                return;
            }
        m_of[static_cast<size_t>(a)].emplace_back(b, scale);
    }
    std::vector<std::vector<std::pair<int, int64_t>>> m_of;
};

// Sites with random data costs and a random symmetric neighbourhood; the
// pair cost is scale(a, b) * metric(la, lb).
struct Problem
{
    int sites = 0, labels = 0;
    int metric = 0; // 0 Potts, 1 |la - lb| truncated at 2, 2 |la - lb|, 3 (la - lb)^2 (not a metric)
    std::vector<int64_t> data;
    std::vector<std::vector<int>> neighbours;
    PairScales scale;

    static int64_t Metric(int kind, int la, int lb)
    {
        const int d = std::abs(la - lb);
        return kind == 0 ? (d ? 1 : 0) : kind == 1 ? std::min(d, 2) : kind == 2 ? d : d * d;
    }
    static int64_t Smooth(int a, int b, int la, int lb, void* extra)
    {
        const Problem& p = *static_cast<Problem*>(extra);
        return p.scale.At(a, b) * Metric(p.metric, la, lb);
    }
    // Pairs counted once, as the optimiser does.
    int64_t Energy(const std::vector<int>& l) const
    {
        int64_t e = 0;
        for (int i = 0; i < sites; ++i) {
            e += data[static_cast<size_t>(i * labels + l[static_cast<size_t>(i)])];
            for (int j : neighbours[static_cast<size_t>(i)])
                if (j < i)
                    e += Smooth(i, j, l[static_cast<size_t>(i)], l[static_cast<size_t>(j)], const_cast<Problem*>(this));
        }
        return e;
    }
    std::unique_ptr<AlphaExpansion> Optimiser()
    {
        auto opt = AlphaExpansion::Create(sites, labels);
        std::vector<int> counts, list;
        std::vector<int64_t> weights;
        for (const auto& n : neighbours) {
            counts.push_back(static_cast<int>(n.size()));
            list.insert(list.end(), n.begin(), n.end());
            weights.insert(weights.end(), n.size(), 1);
        }
        EXPECT_TRUE(opt->SetAllNeighbours(counts, list, weights));
        opt->SetSmoothCost(&Problem::Smooth, this);
        EXPECT_TRUE(opt->SetDataCost(data));
        return opt;
    }
};

Problem RandomProblem(std::mt19937& rng, int sites, int labels, int metric, int64_t unit = 1)
{
    Problem p;
    p.sites = sites;
    p.labels = labels;
    p.metric = metric;
    std::uniform_int_distribution<int> cost(0, 20), coin(0, 2);
    for (int k = 0; k < sites * labels; ++k)
        p.data.push_back(cost(rng) * unit);
    p.neighbours.resize(static_cast<size_t>(sites));
    p.scale.Reset(sites);
    for (int i = 0; i < sites; ++i)
        for (int j = 0; j < i; ++j)
            if (coin(rng) == 0) {
                p.neighbours[static_cast<size_t>(i)].push_back(j);
                p.neighbours[static_cast<size_t>(j)].push_back(i);
                const int64_t s = (1 + cost(rng) / 3) * unit;
                p.scale.Set(i, j, s);
            }
    return p;
}

bool NextLabelling(std::vector<int>& l, int labels)
{
    for (int& x : l) {
        if (++x < labels)
            return true;
        x = 0;
    }
    return false;
}

// Whether any expansion move (any subset of sites switching to any alpha)
// lowers the energy of l.
bool SomeExpansionLowers(const Problem& p, const std::vector<int>& l)
{
    const int64_t energy = p.Energy(l);
    for (int alpha = 0; alpha < p.labels; ++alpha)
        for (uint32_t mask = 1; mask < (1u << p.sites); ++mask) {
            std::vector<int> moved = l;
            for (int i = 0; i < p.sites; ++i)
                if (mask & (1u << i))
                    moved[static_cast<size_t>(i)] = alpha;
            if (p.Energy(moved) < energy)
                return true;
        }
    return false;
}

} // namespace

TEST(AlphaExpansion, RefusesFewerThanTwoLabelsOrNoSites)
{
    EXPECT_FALSE(AlphaExpansion::Create(0, 3));
    EXPECT_FALSE(AlphaExpansion::Create(4, 1));
    EXPECT_FALSE(AlphaExpansion::Create(4, 0));
    EXPECT_TRUE(AlphaExpansion::Create(1, 2));
}

TEST(AlphaExpansion, RejectsMalformedInput)
{
    auto opt = AlphaExpansion::Create(3, 2);
    EXPECT_FALSE(opt->SetDataCost(std::vector<int64_t>(5, 0)));
    EXPECT_FALSE(opt->SetAllNeighbours({1, 1}, {1, 0}, {1, 1}));       // too few counts
    EXPECT_FALSE(opt->SetAllNeighbours({1, 1, 1}, {1, 0, 3}, {1, 1, 1})); // site out of range
    EXPECT_FALSE(opt->SetAllNeighbours({1, 1, 1}, {1, 0}, {1, 1}));     // counts and list disagree
    EXPECT_FALSE(opt->SetLabel(3, 0));
    EXPECT_FALSE(opt->SetLabel(0, 2));
}

TEST(AlphaExpansion, TwoLabelsReachTheGlobalOptimum)
{
    std::mt19937 rng(7);
    for (int round = 0; round < 60; ++round) {
        const int sites = 1 + round % 10;
        Problem p = RandomProblem(rng, sites, 2, round % 3);
        auto opt = p.Optimiser();
        const int64_t reported = opt->Expand(-1);
        int64_t best = INT64_MAX;
        std::vector<int> l(static_cast<size_t>(sites), 0);
        do
            best = std::min(best, p.Energy(l));
        while (NextLabelling(l, 2));
        EXPECT_EQ(reported, best) << "round " << round;
        EXPECT_EQ(p.Energy(opt->Labels()), best);
    }
}

TEST(AlphaExpansion, NoExpansionMoveLowersTheResult)
{
    std::mt19937 rng(11);
    for (int round = 0; round < 40; ++round) {
        const int labels = 3 + round % 2;
        const int sites = 2 + round % 9;
        Problem p = RandomProblem(rng, sites, labels, round % 3);
        auto opt = p.Optimiser();
        const int64_t reported = opt->Expand(-1);
        EXPECT_EQ(reported, p.Energy(opt->Labels()));
        EXPECT_EQ(opt->TotalEnergy(), opt->DataEnergy() + opt->SmoothEnergy());
        EXPECT_FALSE(SomeExpansionLowers(p, opt->Labels())) << "round " << round;
    }
}

TEST(AlphaExpansion, EnergiesEqualAnIndependentSum)
{
    std::mt19937 rng(3);
    // Large units: energies far beyond 32 bits must not wrap.
    Problem p = RandomProblem(rng, 9, 4, 2, int64_t(2254200000));
    auto opt = p.Optimiser();
    std::uniform_int_distribution<int> label(0, 3);
    std::vector<int> start;
    for (int i = 0; i < 9; ++i) {
        start.push_back(label(rng));
        ASSERT_TRUE(opt->SetLabel(i, start.back()));
    }
    int64_t data = 0;
    for (int i = 0; i < 9; ++i)
        data += p.data[static_cast<size_t>(i * 4 + start[static_cast<size_t>(i)])];
    EXPECT_EQ(opt->DataEnergy(), data);
    EXPECT_EQ(opt->SmoothEnergy(), p.Energy(start) - data);
    EXPECT_GT(opt->TotalEnergy(), int64_t(1) << 32);
    const int64_t after = opt->Expand(-1);
    EXPECT_LE(after, p.Energy(start));
    EXPECT_EQ(after, p.Energy(opt->Labels()));
}

TEST(AlphaExpansion, CycleLimits)
{
    std::mt19937 rng(5);
    for (int round = 0; round < 20; ++round) {
        Problem p = RandomProblem(rng, 8, 4, round % 3);
        std::vector<int> start(8);
        for (int i = 0; i < 8; ++i)
            start[static_cast<size_t>(i)] = (i * 3 + round) % 4;

        auto none = p.Optimiser();
        auto one = p.Optimiser();
        auto byHand = p.Optimiser();
        auto all = p.Optimiser();
        for (int i = 0; i < 8; ++i)
            for (auto* o : {none.get(), one.get(), byHand.get(), all.get()})
                o->SetLabel(i, start[static_cast<size_t>(i)]);

        EXPECT_EQ(none->Expand(0), p.Energy(start));
        EXPECT_EQ(none->Labels(), start);

        one->Expand(1);
        for (int alpha = 0; alpha < 4; ++alpha)
            byHand->ExpandLabel(alpha);
        EXPECT_EQ(one->Labels(), byHand->Labels());

        const int64_t converged = all->Expand(-1);
        EXPECT_LE(converged, one->TotalEnergy());
        const std::vector<int> settled = all->Labels();
        EXPECT_EQ(all->Expand(1), converged);
        EXPECT_EQ(all->Labels(), settled);
    }
}

TEST(AlphaExpansion, SitesWithoutNeighboursTakeTheirCheapestLabel)
{
    auto opt = AlphaExpansion::Create(3, 3);
    ASSERT_TRUE(opt->SetDataCost({5, 1, 9, /**/ 0, 4, 4, /**/ 7, 7, 2}));
    EXPECT_EQ(opt->Expand(-1), 3);
    EXPECT_EQ(opt->Labels(), (std::vector<int>{1, 0, 2}));
}

TEST(AlphaExpansion, NonMetricPairCostsNeverRaiseTheEnergy)
{
    // V(0, 2) exceeds V(0, 1) + V(1, 2): expanding 1 over a 0-2 pair breaks
    // the cut's condition and is truncated.
    static const int64_t table[3][3] = {{0, 1, 50}, {1, 0, 1}, {50, 1, 0}};
    struct Chain
    {
        static int64_t Smooth(int, int, int la, int lb, void*) { return table[la][lb]; }
    };
    auto opt = AlphaExpansion::Create(4, 3);
    ASSERT_TRUE(opt->SetAllNeighbours({1, 2, 2, 1}, {1, 0, 2, 1, 3, 2}, {1, 1, 1, 1, 1, 1}));
    opt->SetSmoothCost(&Chain::Smooth, nullptr);
    ASSERT_TRUE(opt->SetDataCost({0, 3, 9, /**/ 0, 3, 9, /**/ 9, 3, 0, /**/ 9, 3, 0}));
    const int64_t start = opt->TotalEnergy();
    EXPECT_EQ(start, 0 + 0 + 9 + 9);
    const int64_t after = opt->Expand(-1);
    EXPECT_LE(after, start);
    EXPECT_EQ(after, opt->TotalEnergy());
}

TEST(AlphaExpansion, SelfNeighboursAddNothing)
{
    auto opt = AlphaExpansion::Create(2, 2);
    ASSERT_TRUE(opt->SetAllNeighbours({2, 2}, {0, 1, 1, 0}, {1, 1, 1, 1}));
    opt->SetSmoothCost([](int a, int b, int la, int lb, void*) -> int64_t { return a == b ? 1000 : (la != lb) * 3; },
                       nullptr);
    ASSERT_TRUE(opt->SetDataCost({0, 1, 2, 0}));
    EXPECT_EQ(opt->TotalEnergy(), 2); // labels (0, 0): data 0 + 2, no self pair
    EXPECT_EQ(opt->Expand(-1), 1); // (1, 1)
}

namespace {

// A side x side grid whose sites also neighbour their diagonal sites, with
// random data costs and pair scales: enough pairs for several threads.
Problem GridProblem(std::mt19937& rng, int side, int labels, int metric, int64_t unit = 1)
{
    Problem p;
    p.sites = side * side;
    p.labels = labels;
    p.metric = metric;
    std::uniform_int_distribution<int> cost(0, 20);
    for (int k = 0; k < p.sites * labels; ++k)
        p.data.push_back(cost(rng) * unit);
    p.neighbours.resize(static_cast<size_t>(p.sites));
    p.scale.Reset(p.sites);
    const auto join = [&](int i, int j) {
        p.neighbours[static_cast<size_t>(i)].push_back(j);
        p.neighbours[static_cast<size_t>(j)].push_back(i);
        const int64_t s = (1 + cost(rng) / 3) * unit;
        p.scale.Set(i, j, s);
    };
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const int i = y * side + x;
            if (x + 1 < side)
                join(i, i + 1);
            if (y + 1 < side)
                join(i, i + side);
            if (x + 1 < side && y + 1 < side)
                join(i, i + side + 1);
        }
    return p;
}

// The plain expansion: every move built from scratch by BuildExpansionGraph,
// cut on a fresh graph and judged by the whole energy summed anew.
std::vector<int> ExhaustiveExpansion(Problem& p, const std::vector<int>& start, int64_t& energy)
{
    auto opt = p.Optimiser();
    for (int i = 0; i < p.sites; ++i)
        opt->SetLabel(i, start[static_cast<size_t>(i)]);
    std::vector<int> labels = start;
    energy = p.Energy(labels);
    for (;;) {
        const int64_t before = energy;
        for (int alpha = 0; alpha < p.labels; ++alpha) {
            auto flow = graphcut::CreateGcGraphMaxFlow();
            std::vector<int> nodeOfSite;
            opt->BuildExpansionGraph(alpha, *flow, nodeOfSite);
            flow->Solve();
            std::vector<int> moved = labels;
            for (int i = 0; i < p.sites; ++i)
                if (nodeOfSite[static_cast<size_t>(i)] >= 0 && !flow->OnSourceSide(nodeOfSite[static_cast<size_t>(i)]))
                    moved[static_cast<size_t>(i)] = alpha;
            const int64_t movedEnergy = p.Energy(moved);
            if (movedEnergy >= energy)
                continue;
            labels = moved;
            energy = movedEnergy;
            for (int i = 0; i < p.sites; ++i)
                opt->SetLabel(i, labels[static_cast<size_t>(i)]);
        }
        if (energy == before)
            return labels;
    }
}

} // namespace

// The optimiser takes each move's energy from the terms it built the move
// from and evaluates them on several threads: on every metric, on a
// non-metric table and from random starts its labels and energy are those
// of the plain expansion, whatever the thread count, moves on the pool's
// lanes (kept up to date as earlier moves change the labels) included, and
// with a symmetric cost told so; and with costs of which some pass 32 bits
// (the term memo keeps the others).
TEST(AlphaExpansion, IncrementalMovesGiveThePlainExpansionsLabels)
{
    std::mt19937 rng(20240611);
    for (int metric = 0; metric < 5; ++metric) {
        for (int round = 0; round < 4; ++round) {
            SCOPED_TRACE("metric " + std::to_string(metric) + " round " + std::to_string(round));
            // Kind 3 breaks the expansion condition, so moves are truncated;
            // the grid has enough pairs for the threads to split. The fifth
            // is kind 2 at 2^28 a unit: a jump of one label fits 32 bits,
            // one of more passes them.
            Problem p = metric < 4 ? GridProblem(rng, 36, 5, metric) : GridProblem(rng, 36, 5, 2, int64_t(1) << 28);
            std::uniform_int_distribution<int> label(0, p.labels - 1);
            std::vector<int> start(static_cast<size_t>(p.sites));
            for (int& l : start)
                l = round % 2 ? label(rng) : 0;
            int64_t plainEnergy = 0;
            const std::vector<int> plain = ExhaustiveExpansion(p, start, plainEnergy);
            // Every metric here keeps its cost with the labels swapped.
            for (const auto& [threads, symmetric] : {std::pair{1, false}, {4, false}, {0, false}, {0, true}}) {
                auto opt = p.Optimiser();
                opt->SetThreads(threads);
                opt->SetSmoothSymmetric(symmetric);
                for (int i = 0; i < p.sites; ++i)
                    opt->SetLabel(i, start[static_cast<size_t>(i)]);
                EXPECT_EQ(opt->Expand(-1), plainEnergy) << threads << symmetric;
                EXPECT_EQ(opt->Labels(), plain) << threads << symmetric;
                EXPECT_EQ(opt->TotalEnergy(), plainEnergy) << threads << symmetric;
            }
        }
    }
}

// Sites without any cost under any labels (as faces that no view sees):
// told so, the moves on the pool's lanes leave them out of their graphs and
// still give every site the plain expansion's label, the inert ones the
// label of the last move that lowered the energy; and the energy is the
// plain one's. A mask of the wrong size is refused.
TEST(AlphaExpansion, InertSitesEndWithThePlainExpansionsLabels)
{
    std::mt19937 rng(5150);
    std::uniform_int_distribution<int> coin(0, 3);
    for (int metric = 0; metric < 4; ++metric) {
        SCOPED_TRACE("metric " + std::to_string(metric));
        Problem p = GridProblem(rng, 30, 6, metric);
        std::vector<uint8_t> inert(size_t(p.sites), 0);
        for (int i = 0; i < p.sites; ++i) {
            if (coin(rng) != 0)
                continue;
            inert[size_t(i)] = 1;
            for (int l = 0; l < p.labels; ++l)
                p.data[size_t(i * p.labels + l)] = 0;
            p.scale.Clear(i);
        }
        std::uniform_int_distribution<int> label(0, p.labels - 1);
        std::vector<int> start(size_t(p.sites));
        for (int& l : start)
            l = label(rng);
        int64_t plainEnergy = 0;
        const std::vector<int> plain = ExhaustiveExpansion(p, start, plainEnergy);
        auto opt = p.Optimiser();
        opt->SetThreads(0);
        EXPECT_FALSE(opt->SetInertSites(std::vector<uint8_t>(size_t(p.sites) + 1, 0)));
        ASSERT_TRUE(opt->SetInertSites(inert));
        for (int i = 0; i < p.sites; ++i)
            opt->SetLabel(i, start[size_t(i)]);
        EXPECT_EQ(opt->Expand(-1), plainEnergy);
        EXPECT_EQ(opt->Labels(), plain);
        EXPECT_EQ(opt->TotalEnergy(), plainEnergy);
    }
}

// Labels a site can hardly take (as a view that does not see a face) let a
// move leave that site out once the pair costs' range is known; the labels
// and energy stay the plain expansion's, truncated pair terms included. The
// larger grid's move lists are filled from several blocks of sites.
TEST(AlphaExpansion, SitesLeftOutOfAMoveChangeNeitherLabelsNorEnergy)
{
    std::mt19937 rng(777);
    std::uniform_int_distribution<int> coin(0, 1);
    for (const auto& [metric, side] : {std::pair{0, 30}, {1, 30}, {2, 30}, {3, 30}, {0, 45}, {3, 45}}) {
        SCOPED_TRACE("metric " + std::to_string(metric) + " side " + std::to_string(side));
        Problem p = GridProblem(rng, side, 6, metric);
        // A label out of reach costs more than any site's pairs can repay.
        for (int64_t& cost : p.data)
            if (coin(rng))
                cost += 5000;
        int64_t highest = 0;
        for (int la = 0; la < p.labels; ++la)
            for (int lb = 0; lb < p.labels; ++lb)
                highest = std::max(highest, Problem::Metric(metric, la, lb));
        const int64_t largestScale = p.scale.Largest();
        std::vector<int> start(static_cast<size_t>(p.sites), 0);
        int64_t plainEnergy = 0;
        const std::vector<int> plain = ExhaustiveExpansion(p, start, plainEnergy);
        for (int threads : {1, 4, 0}) {
            auto opt = p.Optimiser();
            opt->SetThreads(threads);
            EXPECT_FALSE(opt->SetSmoothRange(1, 0));
            EXPECT_TRUE(opt->SetSmoothRange(0, highest * largestScale));
            EXPECT_EQ(opt->Expand(-1), plainEnergy) << threads;
            EXPECT_EQ(opt->Labels(), plain) << threads;
        }
    }
}

// Data costs spread over a few times what a site's pairs can give back:
// sites then climb, in some moves, to labels dearer than any their move
// lists were drawn for. The lists follow, and the labels and energy stay
// the plain expansion's from random and from uniform starts.
TEST(AlphaExpansion, SitesClimbingToDearerLabelsKeepThePlainExpansionsLabels)
{
    std::mt19937 rng(4242);
    for (int metric = 0; metric < 4; ++metric) {
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE("metric " + std::to_string(metric) + " round " + std::to_string(round));
            Problem p = GridProblem(rng, 24, 6, metric);
            int64_t highest = 0;
            for (int la = 0; la < p.labels; ++la)
                for (int lb = 0; lb < p.labels; ++lb)
                    highest = std::max(highest, Problem::Metric(metric, la, lb));
            const int64_t largestScale = p.scale.Largest();
            // What an interior site's six pairs could give back, at most.
            const int64_t giveBack = 12 * highest * largestScale;
            std::uniform_int_distribution<int64_t> cost(0, 3 * giveBack);
            for (int64_t& c : p.data)
                c = cost(rng);
            std::uniform_int_distribution<int> label(0, p.labels - 1);
            std::vector<int> start(static_cast<size_t>(p.sites), 0);
            if (round > 0)
                for (int& l : start)
                    l = label(rng);
            int64_t plainEnergy = 0;
            const std::vector<int> plain = ExhaustiveExpansion(p, start, plainEnergy);
            for (int threads : {1, 0}) {
                auto opt = p.Optimiser();
                opt->SetThreads(threads);
                ASSERT_TRUE(opt->SetSmoothRange(0, highest * largestScale));
                for (int i = 0; i < p.sites; ++i)
                    opt->SetLabel(i, start[static_cast<size_t>(i)]);
                EXPECT_EQ(opt->Expand(-1), plainEnergy) << threads;
                EXPECT_EQ(opt->Labels(), plain) << threads;
            }
        }
    }
}

// A move that changed nothing is not built again while its scope's labels
// stay; a neighbour outside the label's own list still counts. Site 0 can
// take label 0 only once site 1 (which label 0 can never reach) has left
// their shared label in a later move: the second cycle's move on 0 must
// run, and the labels are the plain expansion's.
TEST(AlphaExpansion, AnIdleMoveRunsAgainOnceANeighbourOutsideItsListMoves)
{
    Problem p;
    p.sites = 2;
    p.labels = 3;
    p.metric = 0;
    constexpr int64_t kOutOfReach = 5000;
    p.data = {0, kOutOfReach, 3, kOutOfReach, 0, 15};
    p.neighbours = {{1}, {0}};
    p.scale.Reset(2);
    p.scale.Set(0, 1, 10);
    const std::vector<int> start = {2, 2};
    int64_t plainEnergy = 0;
    const std::vector<int> plain = ExhaustiveExpansion(p, start, plainEnergy);
    ASSERT_EQ(plain, (std::vector<int>{0, 1}));
    for (int threads : {1, 0}) {
        auto opt = p.Optimiser();
        opt->SetThreads(threads);
        ASSERT_TRUE(opt->SetSmoothRange(0, 10));
        for (int i = 0; i < p.sites; ++i)
            opt->SetLabel(i, start[static_cast<size_t>(i)]);
        EXPECT_EQ(opt->Expand(-1), plainEnergy) << threads;
        EXPECT_EQ(opt->Labels(), plain) << threads;
    }
}

// Costs written in place over the cores are the costs given whole: every
// site's row is handed to exactly one fill call, at its own place, and a
// fill replaces the table set before it. Grids of one slice and of many.
TEST(AlphaExpansion, CostsFilledInPlaceLabelAsCostsGivenWhole)
{
    std::mt19937 rng(9001);
    for (int side : {10, 50, 100}) {
        SCOPED_TRACE("side " + std::to_string(side));
        Problem p = GridProblem(rng, side, 4, 1);
        const size_t labels = static_cast<size_t>(p.labels);
        auto given = p.Optimiser();
        const int64_t givenEnergy = given->Expand(-1);

        auto filled = p.Optimiser();
        // A table set before with other costs must not show through.
        std::vector<int64_t> stale(p.data.size(), 1000);
        ASSERT_TRUE(filled->SetDataCost(stale));
        std::vector<std::atomic<int>> written(static_cast<size_t>(p.sites));
        filled->FillDataCost([&](size_t begin, size_t end, int64_t* rows) {
            for (size_t site = begin; site < end; ++site) {
                written[site].fetch_add(1, std::memory_order_relaxed);
                for (size_t l = 0; l < labels; ++l)
                    *rows++ = p.data[site * labels + l];
            }
        });
        size_t wrong = 0;
        for (const std::atomic<int>& w : written)
            wrong += w.load() != 1 ? 1 : 0;
        EXPECT_EQ(wrong, 0u);
        EXPECT_EQ(filled->DataEnergy(), p.Energy(filled->Labels()) - filled->SmoothEnergy());
        EXPECT_EQ(filled->Expand(-1), givenEnergy);
        EXPECT_EQ(filled->Labels(), given->Labels());
    }
}

// An optimiser that takes the tables of one done with another problem (as
// the stages of a labelling do) ends where the plain expansion ends: the
// costs, memo and lists left there, of a larger problem or of one the same
// size, never show through, on one thread and on the pool's lanes.
TEST(AlphaExpansion, TablesTakenFromASpentOptimiserShowNothingOfIt)
{
    std::mt19937 rng(6160);
    std::uniform_int_distribution<int> coin(0, 1);
    const auto ranged = [&](Problem& p) {
        for (int64_t& cost : p.data)
            if (coin(rng))
                cost += 5000;
    };
    const auto rangeOf = [](const Problem& p) {
        int64_t highest = 0;
        for (int la = 0; la < p.labels; ++la)
            for (int lb = 0; lb < p.labels; ++lb)
                highest = std::max(highest, Problem::Metric(p.metric, la, lb));
        return highest * p.scale.Largest();
    };
    for (const auto& [spentSide, side] : {std::pair{30, 24}, {24, 24}}) {
        for (int threads : {1, 0}) {
            SCOPED_TRACE("spent side " + std::to_string(spentSide) + " side " + std::to_string(side) + " threads "
                         + std::to_string(threads));
            Problem spentProblem = GridProblem(rng, spentSide, 6, 1);
            ranged(spentProblem);
            auto spent = spentProblem.Optimiser();
            spent->SetThreads(threads);
            ASSERT_TRUE(spent->SetSmoothRange(0, rangeOf(spentProblem)));
            spent->Expand(-1);

            Problem p = GridProblem(rng, side, 6, 1);
            ranged(p);
            std::uniform_int_distribution<int> label(0, p.labels - 1);
            std::vector<int> start(static_cast<size_t>(p.sites));
            for (int& l : start)
                l = label(rng);
            int64_t plainEnergy = 0;
            const std::vector<int> plain = ExhaustiveExpansion(p, start, plainEnergy);
            auto opt = AlphaExpansion::Create(p.sites, p.labels);
            std::vector<int> counts, list;
            for (const auto& n : p.neighbours) {
                counts.push_back(static_cast<int>(n.size()));
                list.insert(list.end(), n.begin(), n.end());
            }
            ASSERT_TRUE(opt->SetAllNeighbours(counts, list, std::vector<int64_t>(list.size(), 1)));
            opt->SetSmoothCost(&Problem::Smooth, &p);
            opt->SetThreads(threads);
            opt->TakeTablesOf(*spent);
            const size_t labels = static_cast<size_t>(p.labels);
            opt->FillDataCost([&](size_t begin, size_t end, int64_t* rows) {
                for (size_t site = begin; site < end; ++site)
                    for (size_t l = 0; l < labels; ++l)
                        *rows++ = p.data[site * labels + l];
            });
            ASSERT_TRUE(opt->SetSmoothRange(0, rangeOf(p)));
            for (int i = 0; i < p.sites; ++i)
                opt->SetLabel(i, start[static_cast<size_t>(i)]);
            EXPECT_EQ(opt->Expand(-1), plainEnergy);
            EXPECT_EQ(opt->Labels(), plain);
            EXPECT_EQ(opt->TotalEnergy(), plainEnergy);
        }
    }
}

// The keyed form of the cost, here reading the pair's scale through the
// key it was given for the pair's sites: the moves on the pool's lanes
// call it and reach the plain expansion's labels and energy, and setting
// the neighbours again drops it (a key table of the old pairs would be
// read for the new ones).
TEST(AlphaExpansion, AKeyedCostIsCalledWithEachPairsKey)
{
    struct Keyed
    {
        static std::atomic<int64_t>& Calls()
        {
            static std::atomic<int64_t> calls{0};
            return calls;
        }
        static int64_t Smooth(int32_t key, int a, int b, int la, int lb, void* extra)
        {
            const Problem& p = *static_cast<Problem*>(extra);
            ++Calls();
            EXPECT_EQ(key, a * p.sites + b);
            return p.scale.At(key / p.sites, key % p.sites) * Problem::Metric(p.metric, la, lb);
        }
        static int64_t Wrong(int32_t, int, int, int, int, void*) { return 1000; }
    };
    std::mt19937 rng(404);
    Problem p = GridProblem(rng, 24, 5, 2);
    int64_t plainEnergy = 0;
    const std::vector<int> plain = ExhaustiveExpansion(p, std::vector<int>(size_t(p.sites), 0), plainEnergy);
    const auto keyOf = [&](int a, int b) { return a * p.sites + b; };
    auto keyed = p.Optimiser();
    keyed->SetThreads(0);
    keyed->SetKeyedSmoothCost(&Keyed::Smooth, keyOf);
    EXPECT_EQ(keyed->Expand(-1), plainEnergy);
    EXPECT_EQ(keyed->Labels(), plain);
    EXPECT_GT(Keyed::Calls().load(), 0);
    auto dropped = p.Optimiser();
    dropped->SetThreads(0);
    dropped->SetKeyedSmoothCost(&Keyed::Wrong, keyOf);
    std::vector<int> counts, list;
    for (const auto& n : p.neighbours) {
        counts.push_back(static_cast<int>(n.size()));
        list.insert(list.end(), n.begin(), n.end());
    }
    ASSERT_TRUE(dropped->SetAllNeighbours(counts, list, std::vector<int64_t>(list.size(), 1)));
    EXPECT_EQ(dropped->Expand(-1), plainEnergy);
    EXPECT_EQ(dropped->Labels(), plain);
}
