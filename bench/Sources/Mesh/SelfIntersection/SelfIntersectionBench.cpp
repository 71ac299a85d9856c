// Each case reports both times and their ratio (ours / CGAL's); the removal
// case also reports the pairs left on both sides.
#include "Sources/Mesh/SelfIntersection/BoxesIntersector.h"
#include "Sources/Mesh/SelfIntersection/SelfIntersectionRemover.h"
#include "tests/Sources/Mesh/CgalDemoData.h"
#include "tests/Sources/Mesh/SelfIntersection/CgalSupport.h"

#include <benchmark/benchmark.h>

#include <CGAL/Box_intersection_d/Box_with_info_d.h>
#include <CGAL/Polygon_mesh_processing/repair_self_intersections.h>
#include <CGAL/box_intersection_d.h>

#include <chrono>
#include <cmath>

namespace {

using selfxtest::Soup;

// Reads a steady clock, so a change of system time during a run cannot shorten or reverse the
// measured span.
double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A wavy sheet of 2 * n * n faces.
Soup Sheet(int n)
{
    Soup soup;
    // Both bounds are inclusive because n cells per side need n + 1 points, stored row by row
    // along x; n must be at least 1, as the coordinates divide by it.
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            const double x = double(i) / n, z = double(j) / n;
            soup.points.push_back(selfxtest::Rounded(
                selfxtest::Point3(x, 0.05 * std::sin(20 * x) * std::cos(17 * z), z)));
        }
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            // A row holds n + 1 points, so that is the step from a to c. For n = 2, i = 1, j = 1
            // the cell's corners are 4, 5, 7 and 8. Its two faces cross the shared edge a-d in
            // opposite directions, which keeps their orientation consistent.
            const int32_t a = j * (n + 1) + i, b = a + 1, c = a + n + 1, d = c + 1;
            soup.faces.push_back({a, b, d});
            soup.faces.push_back({a, d, c});
        }
    return soup;
}

// Fills the soup from a CGAL demo mesh and disturbs it. On false the mesh was not found or not
// loaded, and the callers stop without using the soup.
bool Perturbed(const char* member, Soup& soup)
{
    const std::string path = cgaldemo::Unpack(std::string("data/meshes/") + member);
    if (path.empty() || !selfxtest::LoadSoup(path, soup))
        return false;
    // The amount is relative to the mesh's own mean edge, so one factor suits meshes of different
    // scale: a mean edge of 0.02 gives 0.007.
    selfxtest::Perturb(soup, 0.35 * selfxtest::MeanEdgeLength(soup), 7);
    return true;
}

// Times the box search alone: the sheet, its face boxes and CGAL's copies of them are all built
// before the loop.
void BM_FaceBoxesAgainstBoxSelfIntersection(benchmark::State& state)
{
    const SelfIntersectionRemover store = selfxtest::ToStore(Sheet(708)); // about 10^6 faces
    const std::vector<IntersectionBox> boxes = store.MakeFaceBoxes(0, store.FaceCount());
    using CgalBox = CGAL::Box_intersection_d::Box_with_info_d<double, 3, int32_t>;
    std::vector<CgalBox> cgalBoxes;
    for (const IntersectionBox& box : boxes) {
        // Both searches get the same bounds and ids, so their pair counts can be compared.
        double lo[3] = {box.lo[0], box.lo[1], box.lo[2]}, hi[3] = {box.hi[0], box.hi[1], box.hi[2]};
        cgalBoxes.emplace_back(lo, hi, box.id);
    }
    double ours = 0, theirs = 0;
    size_t ourPairs = 0, theirPairs = 0;
    for (auto _ : state) {
        // The search gets mutable pointers, so each round works on a fresh copy, made before the
        // clock starts.
        std::vector<IntersectionBox> work = boxes;
        IntersectionPairs pairs;
        auto start = std::chrono::steady_clock::now();
        BoxesIntersector::IntersectAll(5, work.data(), work.data() + work.size(), pairs);
        ours += Seconds(start);
        ourPairs = pairs.size();

        // CGAL reorders the range it is given, hence a copy here too.
        std::vector<CgalBox> cgalWork = cgalBoxes;
        // The callback adds to this count, so without the reset it would grow over the rounds,
        // while ourPairs is overwritten.
        theirPairs = 0;
        start = std::chrono::steady_clock::now();
        // This callback only counts, while our timed call also fills a pair container; the ratio
        // includes that difference.
        CGAL::box_self_intersection_d(cgalWork.begin(), cgalWork.end(),
                                      [&theirPairs](const CgalBox&, const CgalBox&) { ++theirPairs; });
        theirs += Seconds(start);
    }
    const double iterations = double(state.iterations());
    state.counters["boxes"] = double(boxes.size());
    state.counters["pairs"] = double(ourPairs);
    state.counters["cgal_pairs"] = double(theirPairs);
    state.counters["ours_s"] = ours / iterations;
    state.counters["cgal_s"] = theirs / iterations;
    // Below 1 means ours was faster: 2 s against 4 s gives 0.5. The test avoids a division by
    // zero.
    state.counters["time_ratio"] = theirs > 0 ? ours / theirs : 0.0;
}

void BM_PairsAgainstSelfIntersections(benchmark::State& state)
{
    Soup soup;
    if (!Perturbed("refined_elephant.off", soup)) {
        // The error marks the case as skipped, and the return keeps the empty or partial soup out
        // of the conversions below.
        state.SkipWithError("CGAL demo data not installed (libcgal-demo)");
        return;
    }
    // Both representations come from the same disturbed soup and are built outside the clocks.
    const SelfIntersectionRemover store = selfxtest::ToStore(soup);
    selfxtest::SurfaceMesh mesh;
    selfxtest::ToMesh(soup, mesh);
    double ours = 0, theirs = 0;
    size_t ourPairs = 0, theirPairs = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        ourPairs = selfxtest::OurPairs(store).size();
        ours += Seconds(start);
        start = std::chrono::steady_clock::now();
        theirPairs = selfxtest::CgalPairs(mesh).size();
        theirs += Seconds(start);
    }
    const double iterations = double(state.iterations());
    state.counters["faces"] = double(soup.faces.size());
    state.counters["pairs"] = double(ourPairs);
    state.counters["cgal_pairs"] = double(theirPairs);
    state.counters["ours_s"] = ours / iterations;
    state.counters["cgal_s"] = theirs / iterations;
    state.counters["time_ratio"] = theirs > 0 ? ours / theirs : 0.0;
}

void BM_RemovalAgainstCgal(benchmark::State& state)
{
    Soup soup;
    if (!Perturbed("bunny00.off", soup)) {
        state.SkipWithError("CGAL demo data not installed (libcgal-demo)");
        return;
    }
    selfxtest::SurfaceMesh source;
    selfxtest::ToMesh(soup, source);
    double ours = 0, theirs = 0;
    // The starting count is CGAL's, taken once on the untouched source mesh.
    size_t ourLeft = 0, theirLeft = 0, before = selfxtest::CgalPairs(source).size();
    bool ourResult = false, theirResult = false;
    for (auto _ : state) {
        // Removal changes the store, so each round rebuilds it from the soup before timing.
        SelfIntersectionRemover store = selfxtest::ToStore(soup);
        auto start = std::chrono::steady_clock::now();
        ourResult = store.RemoveSelfIntersections();
        ours += Seconds(start);
        // Our result is turned back into a soup, untimed, so that CGAL can count what is left on
        // both sides.
        Soup out;
        for (int32_t i = 0; i < store.PointCount(); ++i)
            out.points.emplace_back(store.GetPoint(i).x, store.GetPoint(i).y, store.GetPoint(i).z);
        for (int32_t f = 0; f < store.FaceCount(); ++f)
            out.faces.push_back({store.FacePoint(f, 0), store.FacePoint(f, 1), store.FacePoint(f, 2)});
        selfxtest::SurfaceMesh ourMesh;
        // If the soup cannot become a CGAL mesh, our own pair search supplies the count instead,
        // and the two leftover figures then come from different counters.
        ourLeft = selfxtest::ToMesh(out, ourMesh) ? selfxtest::CgalPairs(ourMesh).size() : selfxtest::OurPairs(store).size();

        // CGAL repairs the mesh in place, so it gets a copy and the source stays intact for later
        // rounds.
        selfxtest::SurfaceMesh mesh = source;
        start = std::chrono::steady_clock::now();
        theirResult = CGAL::Polygon_mesh_processing::experimental::remove_self_intersections(mesh);
        theirs += Seconds(start);
        theirLeft = selfxtest::CgalPairs(mesh).size();
    }
    const double iterations = double(state.iterations());
    state.counters["faces"] = double(soup.faces.size());
    state.counters["pairs_before"] = double(before);
    state.counters["pairs_left"] = double(ourLeft);
    state.counters["cgal_pairs_left"] = double(theirLeft);
    state.counters["result"] = ourResult ? 1 : 0;
    state.counters["cgal_result"] = theirResult ? 1 : 0;
    state.counters["ours_s"] = ours / iterations;
    state.counters["cgal_s"] = theirs / iterations;
    state.counters["time_ratio"] = theirs > 0 ? ours / theirs : 0.0;
}

// The framework's own time spans the whole loop body, both sides and the copies included, so
// compare the sides by the counters, which are in seconds. With one fixed iteration, each average
// is a single measurement.
BENCHMARK(BM_FaceBoxesAgainstBoxSelfIntersection)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PairsAgainstSelfIntersections)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RemovalAgainstCgal)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
