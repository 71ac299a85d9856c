// 10000-nearest queries on one million random points, next to nanoflann,
// and building both trees.
#include "Sources/Mesh/Triangulator/KDTree.h"

#include <benchmark/benchmark.h>

#include <nanoflann.hpp>

#include <random>

namespace {

constexpr size_t kPoints = 1000000;
constexpr int kNeighbours = 10000;
// One timed iteration runs all 32 queries, so the reported milliseconds are per batch and not per
// query.
constexpr int kQueries = 32;

const std::vector<float>& Cloud()
{
    // Coordinates are interleaved: point i occupies entries 3i to 3i + 2. The static vector
    // outlives every tree and adaptor that refers to it.
    static const std::vector<float> xyz = [] {
        std::mt19937 random(99);
        std::uniform_real_distribution<float> coordinate(-1.0f, 1.0f);
        std::vector<float> values(kPoints * 3);
        for (float& v : values)
            v = coordinate(random);
        return values;
    }();
    return xyz;
}

const std::vector<float>& Queries()
{
    static const std::vector<float> xyz = [] {
        // Another seed than the cloud's, so the queries are separate draws from the same cube.
        std::mt19937 random(7);
        std::uniform_real_distribution<float> coordinate(-1.0f, 1.0f);
        std::vector<float> values(kQueries * 3);
        for (float& v : values)
            v = coordinate(random);
        return values;
    }();
    return xyz;
}

// The interface nanoflann reads points through. It holds only a reference, so the vector must
// outlive it. Point 5, dimension 2 is entry 17.
struct FlatCloud
{
    const std::vector<float>& xyz;
    size_t kdtree_get_point_count() const { return xyz.size() / 3; }
    float kdtree_get_pt(size_t index, size_t dim) const { return xyz[index * 3 + dim]; }
    template <class Box>
    bool kdtree_get_bbox(Box&) const
    {
        // False tells nanoflann to compute the bounding box itself from the points.
        return false;
    }
};
using NanoTree = nanoflann::KDTreeSingleIndexAdaptor<nanoflann::L2_Simple_Adaptor<float, FlatCloud>, FlatCloud, 3>;

void BM_KDTreeBuild(benchmark::State& state)
{
    for (auto _ : state) {
        triangulator::KDTree tree(Cloud().data(), int(kPoints));
        benchmark::DoNotOptimize(tree.Root());
    }
}
BENCHMARK(BM_KDTreeBuild)->Unit(benchmark::kMillisecond);

void BM_NanoflannBuild(benchmark::State& state)
{
    FlatCloud cloud{Cloud()};
    for (auto _ : state) {
        // The 3 repeats the dimension fixed in NanoTree; 20 is the most points a leaf may hold.
        NanoTree tree(3, cloud, nanoflann::KDTreeSingleIndexAdaptorParams(20));
        tree.buildIndex();
        // Makes the compiler treat the tree's memory as observed, so the build cannot be dropped
        // as unused.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_NanoflannBuild)->Unit(benchmark::kMillisecond);

void BM_KDTreeKNearest10000(benchmark::State& state)
{
    // Built ahead of the loop, so only the queries are timed.
    const triangulator::KDTree tree(Cloud().data(), int(kPoints));
    std::vector<const float*> result;
    for (auto _ : state) {
        for (int q = 0; q < kQueries; ++q)
            tree.FindKNearest(Queries().data() + 3 * q, kNeighbours, result);
        benchmark::DoNotOptimize(result.data());
    }
    // kIsRate divides the total by the measured time: 10 iterations make 320 queries, and over 2 s
    // that shows as 160.
    state.counters["queries/s"] = benchmark::Counter(double(kQueries) * double(state.iterations()),
                                                     benchmark::Counter::kIsRate);
}
BENCHMARK(BM_KDTreeKNearest10000)->Unit(benchmark::kMillisecond);

void BM_NanoflannKNearest10000(benchmark::State& state)
{
    FlatCloud cloud{Cloud()};
    NanoTree tree(3, cloud, nanoflann::KDTreeSingleIndexAdaptorParams(20));
    tree.buildIndex();
    // Both buffers need their full size beforehand, because knnSearch writes through raw pointers
    // and cannot grow them. The distances it writes are squared.
    std::vector<uint32_t> indices(kNeighbours);
    std::vector<float> distances(kNeighbours);
    for (auto _ : state) {
        for (int q = 0; q < kQueries; ++q)
            tree.knnSearch(Queries().data() + 3 * q, kNeighbours, indices.data(), distances.data());
        benchmark::DoNotOptimize(indices.data());
    }
    state.counters["queries/s"] = benchmark::Counter(double(kQueries) * double(state.iterations()),
                                                     benchmark::Counter::kIsRate);
}
BENCHMARK(BM_NanoflannKNearest10000)->Unit(benchmark::kMillisecond);

} // namespace
