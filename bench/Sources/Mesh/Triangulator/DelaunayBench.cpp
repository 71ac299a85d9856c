// The divide-and-conquer construction on 10^5 and 10^6 random points next to
// CGAL's Delaunay_triangulation_2, and boundary-loop insertion (an outline
// with a hole) next to CGAL's constrained Delaunay triangulation.
#include "bench/support/BenchCheck.h"
#include "Sources/Mesh/Triangulator/ConstrainedDelaunayTriangulator.h"

#include <benchmark/benchmark.h>

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>

#include <chrono>
#include <cmath>
#include <list>
#include <random>
#include <set>
#include <vector>

namespace {

using triangulator::ConstrainedDelaunayTriangulator;
using triangulator::DelaunayTriangulator;
using triangulator::Point2;
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;

std::vector<Point2> RandomPoints(size_t count, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> coordinate(-1000.0f, 1000.0f);
    // The set only rejects repeated coordinates. Points are kept in the order drawn, not in the
    // set's sorted order, and the loop goes on until exactly count distinct ones exist.
    std::set<std::pair<float, float>> seen;
    std::vector<Point2> points;
    points.reserve(count);
    while (points.size() < count) {
        // Braces evaluate left to right, so x takes the first draw and y the second. With
        // parentheses the order would be open.
        const Point2 p{coordinate(random), coordinate(random)};
        if (seen.insert({p.x, p.y}).second)
            points.push_back(p);
    }
    return points;
}

// The first call builds both sets, whichever is asked for. Only 100000 selects the small one and
// any other count yields the million, so benchmark arguments must be one of these two sizes.
const std::vector<Point2>& Points(size_t count)
{
    static std::vector<Point2> small = RandomPoints(100000, 5);
    static std::vector<Point2> large = RandomPoints(1000000, 6);
    return count == small.size() ? small : large;
}

std::vector<DelaunayTriangulator::Vertex> Records(const std::vector<Point2>& points)
{
    std::vector<DelaunayTriangulator::Vertex> vertices(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        vertices[i].x = points[i].x;
        vertices[i].y = points[i].y;
        // The tag holds the point's position in the input, the same numbering that the scene's
        // polygons use.
        vertices[i].tag = static_cast<int>(i);
    }
    return vertices;
}

void BM_Run(benchmark::State& state)
{
    const std::vector<Point2>& points = Points(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        // The records are made inside the timed loop, so copying the points counts here;
        // BM_RunAgainstCgal keeps that outside its clock.
        DelaunayTriangulator store(Records(points));
        if (!store.Run())
            benchcheck::FailCheck(state, "Run failed");
        benchmark::DoNotOptimize(store.TriangleCount());
    }
}

void BM_CgalDelaunay(benchmark::State& state)
{
    const std::vector<Point2>& points = Points(static_cast<size_t>(state.range(0)));
    std::vector<Kernel::Point_2> cgalPoints;
    for (const Point2& p : points)
        cgalPoints.emplace_back(p.x, p.y);
    for (auto _ : state) {
        // The range constructor sorts the points spatially before inserting them, which is why
        // CGAL gets the whole range here and not one point at a time.
        CGAL::Delaunay_triangulation_2<Kernel> delaunay(cgalPoints.begin(), cgalPoints.end());
        benchmark::DoNotOptimize(delaunay.number_of_faces());
    }
}

// 10^5 random points, an outline of 400 points and a hole of 200 inside it.
struct OutlineScene
{
    // Indices 0 to 99999 are the random points, 100000 to 100399 the outline and 100400 to 100599
    // the hole. The polygons hold indices into this vector, so its order must not change once they
    // are made.
    std::vector<Point2> points;
    std::vector<DelaunayTriangulator::Polygon> polygons;
    OutlineScene()
    {
        points = Points(100000);
        // Adds one wavy ring. The radius is a function of the angle alone, so a ring cannot cross
        // itself. It varies by 15 percent: the outline lies between 680 and 920, the hole between
        // 255 and 345, so the two never meet and both stay inside the random square. For i = 100
        // of 400 the angle is a quarter turn, the sine is -1 and the point is about (0, 680).
        auto ring = [this](int count, float radius, bool clockwise) {
            DelaunayTriangulator::Polygon polygon;
            for (int i = 0; i < count; ++i) {
                const float angle = (clockwise ? -1.0f : 1.0f) * 6.2831853f * float(i) / float(count);
                const float r = radius * (1.0f + 0.15f * std::sin(7.0f * angle));
                // The index is taken before the push, so it names the point added by the next
                // line. The first index is not repeated at the end; closing the ring is left to
                // the insertion.
                polygon.push_back(static_cast<int>(points.size()));
                points.push_back({r * std::cos(angle), r * std::sin(angle)});
            }
            polygons.push_back(polygon);
        };
        ring(400, 800.0f, false);
        // The hole runs clockwise, opposite to the outline.
        ring(200, 300.0f, true);
    }
};

// Built on first use and shared as const by the constrained benchmarks, so all of them work on
// identical input. Stores take their own records from it.
const OutlineScene& Scene()
{
    static OutlineScene scene;
    return scene;
}

void BM_InsertLoops(benchmark::State& state)
{
    const OutlineScene& scene = Scene();
    ConstrainedDelaunayTriangulator triangulated(Records(scene.points));
    triangulated.Run();
    for (auto _ : state) {
        state.PauseTiming();
        // Insertion changes the store, so each iteration starts from a fresh copy of the
        // triangulated one. The copy is made with the timer paused.
        ConstrainedDelaunayTriangulator store = triangulated;
        state.ResumeTiming();
        std::vector<DelaunayTriangulator::Loop> loops;
        if (!store.InsertConstraintLoops(scene.polygons, loops))
            benchcheck::FailCheck(state, "loop insertion failed");
        benchmark::DoNotOptimize(loops.data());
    }
}

void BM_ConstrainedWhole(benchmark::State& state)
{
    const OutlineScene& scene = Scene();
    for (auto _ : state) {
        ConstrainedDelaunayTriangulator store(Records(scene.points));
        std::vector<DelaunayTriangulator::Loop> loops;
        // The order matters: loops go into a finished triangulation, and the short circuit skips
        // them if Run fails.
        if (!store.Run() || !store.InsertConstraintLoops(scene.polygons, loops))
            benchcheck::FailCheck(state, "constrained triangulation failed");
        benchmark::DoNotOptimize(loops.data());
    }
}

using Cdt = CGAL::Constrained_Delaunay_triangulation_2<Kernel>;

// For the plain triangulation and for one whose faces carry domain marks.
template <class Triangulation>
void InsertCgalConstraints(Triangulation& cdt, const OutlineScene& scene,
                           const std::vector<typename Triangulation::Vertex_handle>& handles)
{
    for (const auto& polygon : scene.polygons) {
        // The modulo closes the ring: in the outline's 400 points, i = 399 is joined to index 0.
        // The handles must be in the order of scene.points, because polygon entries index them
        // directly.
        for (size_t i = 0; i < polygon.size(); ++i)
            cdt.insert_constraint(handles[static_cast<size_t>(polygon[i])],
                                  handles[static_cast<size_t>(polygon[(i + 1) % polygon.size()])]);
    }
}

// Points go in one by one because the constraints need a handle for each, in scene order. A
// coordinate that is already present returns the existing vertex, so the result still has one
// handle per point.
template <class Triangulation>
std::vector<typename Triangulation::Vertex_handle> InsertCgalPoints(Triangulation& cdt, const OutlineScene& scene)
{
    std::vector<typename Triangulation::Vertex_handle> handles;
    handles.reserve(scene.points.size());
    typename Triangulation::Face_handle hint;
    for (const Point2& p : scene.points) {
        handles.push_back(cdt.insert(Kernel::Point_2(p.x, p.y), hint));
        // The next point is located by walking from a face of the vertex just added, which is
        // short for neighbouring ring points. It is fetched anew each time, since insertion
        // rearranges faces. The first insertion has an empty hint and starts without one.
        hint = handles.back()->face();
    }
    return handles;
}

void BM_CgalInsertConstraints(benchmark::State& state)
{
    const OutlineScene& scene = Scene();
    for (auto _ : state) {
        // Triangulating the points is setup here; only the constraints are timed.
        // BM_CgalConstrainedWhole times both.
        state.PauseTiming();
        Cdt cdt;
        const std::vector<Cdt::Vertex_handle> handles = InsertCgalPoints(cdt, scene);
        state.ResumeTiming();
        InsertCgalConstraints(cdt, scene, handles);
        benchmark::DoNotOptimize(cdt.number_of_faces());
    }
}

void BM_CgalConstrainedWhole(benchmark::State& state)
{
    const OutlineScene& scene = Scene();
    for (auto _ : state) {
        Cdt cdt;
        // The argument is evaluated before the call's body runs, so all points are in the
        // triangulation when the first constraint is added.
        InsertCgalConstraints(cdt, scene, InsertCgalPoints(cdt, scene));
        benchmark::DoNotOptimize(cdt.number_of_faces());
    }
}

// The steady clock never steps backwards, so a difference is not disturbed by adjustments of the
// system time.
double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Our whole loop insertion (sides and region marks) on threads, timed on
// a store built for it: built here rather than copied, as a copy has no
// spare capacity and its first added triangle would move every record.
double TimedLoopInsertion(benchmark::State& state, const OutlineScene& scene, unsigned threads)
{
    ConstrainedDelaunayTriangulator store(Records(scene.points));
    store.Run();
    store.SetConstructionThreads(threads);
    std::vector<DelaunayTriangulator::Loop> loops;
    const auto start = std::chrono::steady_clock::now();
    if (!store.InsertConstraintLoops(scene.polygons, loops))
        benchcheck::FailCheck(state, "loop insertion failed");
    // Read before the function returns, so destroying the store and the loops is not counted.
    const double seconds = Seconds(start);
    benchmark::DoNotOptimize(loops.data());
    return seconds;
}

// Both constructions on the same points in one loop, ours on range(1)
// threads (CGAL's has one); the records and CGAL's points are made
// outside the clock, the stores' destruction inside it on both sides.
void BM_RunAgainstCgal(benchmark::State& state)
{
    const std::vector<Point2>& points = Points(static_cast<size_t>(state.range(0)));
    std::vector<Kernel::Point_2> cgalPoints;
    for (const Point2& p : points)
        cgalPoints.emplace_back(p.x, p.y);
    // Both sums grow within the same iteration, so a slow spell of the machine tends to touch both
    // sides and not just one.
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        {
            DelaunayTriangulator store(Records(points));
            store.SetConstructionThreads(static_cast<unsigned>(state.range(1)));
            const auto start = std::chrono::steady_clock::now();
            {
                // Moving into an inner scope places the destruction of the built store before the
                // clock is read. Records and thread count are set up on the outer one, before the
                // clock starts.
                DelaunayTriangulator built = std::move(store);
                if (!built.Run())
                    benchcheck::FailCheck(state, "Run failed");
                benchmark::DoNotOptimize(built.TriangleCount());
            }
            ours += Seconds(start);
        }
        // The inner scope has the same role as above: CGAL's triangulation is destroyed before the
        // time is taken.
        const auto start = std::chrono::steady_clock::now();
        {
            CGAL::Delaunay_triangulation_2<Kernel> delaunay(cgalPoints.begin(), cgalPoints.end());
            benchmark::DoNotOptimize(delaunay.number_of_faces());
        }
        theirs += Seconds(start);
    }
    const double iterations = double(state.iterations());
    state.counters["threads"] = double(state.range(1));
    state.counters["ours_s"] = ours / iterations;
    state.counters["cgal_s"] = theirs / iterations;
    // Below 1 ours is faster: 0.3 s against 0.6 s gives 0.5. The guard avoids dividing by zero.
    state.counters["time_ratio"] = theirs > 0 ? ours / theirs : 0.0;
}

// Loop insertion (sides and region marks) next to CGAL's insert_constraint
// on the same triangulated scene, ours on range(0) threads (the marks'
// fill; the sides take one).
void BM_InsertLoopsAgainstCgal(benchmark::State& state)
{
    const OutlineScene& scene = Scene();
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        // The benchmark's own time also covers building both triangulations, so the comparison is
        // in the counters, not in the reported time.
        ours += TimedLoopInsertion(state, scene, static_cast<unsigned>(state.range(0)));
        Cdt cdt;
        const std::vector<Cdt::Vertex_handle> handles = InsertCgalPoints(cdt, scene);
        const auto start = std::chrono::steady_clock::now();
        InsertCgalConstraints(cdt, scene, handles);
        theirs += Seconds(start);
        benchmark::DoNotOptimize(cdt.number_of_faces());
    }
    const double iterations = double(state.iterations());
    state.counters["threads"] = double(state.range(0));
    state.counters["ours_ms"] = 1e3 * ours / iterations;
    state.counters["cgal_ms"] = 1e3 * theirs / iterations;
    state.counters["time_ratio"] = theirs > 0 ? ours / theirs : 0.0;
}

// CGAL's constrained triangulation with a nesting level on every face, as
// its manual marks the domain of a polygon with holes.
struct DomainInfo
{
    // A level of -1 means not yet reached. MarkDomain relies on it as its visited flag, so levels
    // must be reset before marking again.
    int nestingLevel = -1;
};
using DomainFaceBase = CGAL::Constrained_triangulation_face_base_2<
    Kernel, CGAL::Triangulation_face_base_with_info_2<DomainInfo, Kernel>>;
using DomainCdt = CGAL::Constrained_Delaunay_triangulation_2<
    Kernel, CGAL::Triangulation_data_structure_2<CGAL::Triangulation_vertex_base_2<Kernel>, DomainFaceBase>>;

// The manual's mark_domains: faces reached from `start` without crossing a
// constraint get `level`; the constrained edges met go on to the next level.
void MarkDomain(DomainCdt& cdt, DomainCdt::Face_handle start, int level, std::list<DomainCdt::Edge>& border)
{
    // Several border edges can lead into the same region, which may have been filled since they
    // were queued.
    if (start->info().nestingLevel != -1)
        return;
    std::list<DomainCdt::Face_handle> queue;
    queue.push_back(start);
    while (!queue.empty()) {
        const DomainCdt::Face_handle face = queue.front();
        queue.pop_front();
        // Two neighbours can both queue a face before it is visited, so the test is repeated when
        // it is taken out.
        if (face->info().nestingLevel != -1)
            continue;
        face->info().nestingLevel = level;
        for (int i = 0; i < 3; ++i) {
            // Neighbour i and edge i both lie opposite vertex i, so Edge(face, i) is the side
            // shared with this neighbour. Infinite faces close the triangulation at the hull, so
            // there is a neighbour on every side.
            const DomainCdt::Face_handle neighbour = face->neighbor(i);
            if (neighbour->info().nestingLevel != -1)
                continue;
            if (cdt.is_constrained(DomainCdt::Edge(face, i)))
                border.push_back(DomainCdt::Edge(face, i));
            else
                queue.push_back(neighbour);
        }
    }
}

void MarkDomains(DomainCdt& cdt)
{
    for (const DomainCdt::Face_handle face : cdt.all_face_handles())
        face->info().nestingLevel = -1;
    std::list<DomainCdt::Edge> border;
    // Filling starts outside the hull at level 0. For the outline with its hole, everything
    // outside the outline becomes 0, the area between the rings 1 and the hole 2, so odd levels
    // are the domain.
    MarkDomain(cdt, cdt.infinite_face(), 0, border);
    // Edges are taken first in, first out, so regions are filled in order of rising level. Once
    // one edge of a ring has opened the region behind it, the ring's remaining edges find marked
    // faces and are skipped.
    while (!border.empty()) {
        const DomainCdt::Edge edge = border.front();
        border.pop_front();
        const DomainCdt::Face_handle neighbour = edge.first->neighbor(edge.second);
        if (neighbour->info().nestingLevel == -1)
            MarkDomain(cdt, neighbour, edge.first->info().nestingLevel + 1, border);
    }
}

// The two steps of loop insertion apart: the sides alone (the work CGAL's
// insert_constraint does) and the whole with the region marks, next to
// insert_constraint and next to insert_constraint plus CGAL's manual's
// domain marks. Each step on a freshly built store of its own, one thread.
void BM_LoopStepsAgainstCgal(benchmark::State& state)
{
    const OutlineScene& scene = Scene();
    double sides = 0, whole = 0, constraints = 0, marks = 0;
    for (auto _ : state) {
        {
            ConstrainedDelaunayTriangulator store(Records(scene.points));
            store.Run();
            store.SetConstructionThreads(1);
            // One result per polygon, allocated before the clock starts.
            std::vector<std::vector<int>> paths(scene.polygons.size());
            const auto start = std::chrono::steady_clock::now();
            for (size_t i = 0; i < scene.polygons.size(); ++i) {
                if (!store.InsertPolyline(scene.polygons[i], true, paths[i]))
                    benchcheck::FailCheck(state, "side insertion failed");
            }
            sides += Seconds(start);
            benchmark::DoNotOptimize(paths.data());
        }
        // Uses another store, because the one above already holds the sides.
        whole += TimedLoopInsertion(state, scene, 1);
        DomainCdt cdt;
        const std::vector<DomainCdt::Vertex_handle> handles = InsertCgalPoints(cdt, scene);
        auto start = std::chrono::steady_clock::now();
        InsertCgalConstraints(cdt, scene, handles);
        constraints += Seconds(start);
        start = std::chrono::steady_clock::now();
        // Must follow the constraints, since the fill stops only at constrained edges. It has its
        // own clock, so its cost can be shown apart.
        MarkDomains(cdt);
        marks += Seconds(start);
        benchmark::DoNotOptimize(cdt.number_of_faces());
    }
    const double iterations = double(state.iterations());
    state.counters["ours_sides_ms"] = 1e3 * sides / iterations;
    state.counters["ours_whole_ms"] = 1e3 * whole / iterations;
    state.counters["cgal_constraints_ms"] = 1e3 * constraints / iterations;
    state.counters["cgal_marks_ms"] = 1e3 * marks / iterations;
    // Like is set against like: sides against constraints, the whole against constraints plus
    // marks. With 2 ms for sides, 5 for the whole, 4 for constraints and 6 for marks, both ratios
    // are 0.5.
    state.counters["sides_ratio"] = constraints > 0 ? sides / constraints : 0.0;
    state.counters["whole_ratio"] = constraints + marks > 0 ? whole / (constraints + marks) : 0.0;
}

} // namespace

// The arguments are point count and thread count. Wall time is used because CPU time of the main
// thread would miss work done on the other threads. The iteration count is fixed, as one pass
// builds both triangulations.
BENCHMARK(BM_RunAgainstCgal)
    ->Args({100000, 1})->Args({100000, 8})->Args({1000000, 1})->Args({1000000, 8})
    ->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
// The only argument is the thread count; the scene has a fixed size.
BENCHMARK(BM_InsertLoopsAgainstCgal)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_LoopStepsAgainstCgal)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
// These counts must match the two sets that Points holds, or the million points are used whatever
// the label says.
BENCHMARK(BM_Run)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CgalDelaunay)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertLoops)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CgalInsertConstraints)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConstrainedWhole)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CgalConstrainedWhole)->Unit(benchmark::kMillisecond);
