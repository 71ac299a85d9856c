// A whole measurement pass (SetMesh and Calculate) on generated bodies of
// about 10 k, 100 k and 500 k positions, next to CGAL's Polygon_mesh_slicer
// cutting the same levels (build of its tree and every cut, with polyline
// lengths) and next to the plain reference that scans every position for
// every band. Each case reports the three times, their ratios, whether the
// plain reference gave the same records, and how far each table girth lies
// from the exact perimeter of the slicer's contour of that piece.
#include "bench/support/BenchCheck.h"
#include "screens/showmesh/measurements/BodyMeasurementCalculator.h"

#include "tests/screens/showmesh/measurements/BodyMeasurementProbe.h"
#include "tests/screens/showmesh/measurements/GeneratedBodies.h"
#include "tests/screens/showmesh/measurements/PlainBodyMeasurement.h"

#include <benchmark/benchmark.h>

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_slicer.h>
#include <CGAL/Surface_mesh.h>

#include <QLoggingCategory>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using SurfaceMesh = CGAL::Surface_mesh<Kernel::Point_3>;
using Polyline = std::vector<Kernel::Point_3>;

// Uses the steady clock, which never steps backwards, so a change of the system time cannot
// distort a measured run.
double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Corners name entries of Vertices(), and each entry names a position, so the faces are built on
// position numbers. Two vertices that share a position thus become one vertex of the surface,
// which keeps neighbouring faces joined and the slicer's contours whole.
SurfaceMesh ToSurfaceMesh(const OrbMesh& mesh)
{
    SurfaceMesh surface;
    std::vector<SurfaceMesh::Vertex_index> index;
    // Entry i is the surface vertex of position i, so the positions must be added in order, before
    // any face.
    index.reserve(mesh.Positions().size());
    for (const vmesh::Float3& p : mesh.Positions())
        index.push_back(surface.add_vertex(Kernel::Point_3(p.x, p.y, p.z)));
    for (const OrbMesh::Face& f : mesh.Faces()) {
        const int32_t a = mesh.Vertices()[size_t(f.corner[0])].position;
        const int32_t b = mesh.Vertices()[size_t(f.corner[1])].position;
        const int32_t c = mesh.Vertices()[size_t(f.corner[2])].position;
        surface.add_face(index[size_t(a)], index[size_t(b)], index[size_t(c)]);
    }
    return surface;
}

// One slicer polyline reduced to its length and its range in x, which is what matching it to a
// piece needs.
struct Contour
{
    double length = 0.0;
    double minX = 0.0, maxX = 0.0;
};

// Adds up the segments between neighbouring points. The slicer repeats the first point at the end
// of a closed polyline, so the sum includes the closing segment. A polyline of fewer than two
// points is dropped, so the answer can be shorter than the input.
std::vector<Contour> Contours(const std::vector<Polyline>& polylines)
{
    std::vector<Contour> contours;
    for (const Polyline& line : polylines) {
        if (line.size() < 2)
            continue;
        Contour c;
        c.minX = c.maxX = line.front().x();
        for (size_t i = 1; i < line.size(); ++i) {
            c.length += std::sqrt(CGAL::to_double(CGAL::squared_distance(line[i - 1], line[i])));
            c.minX = std::min(c.minX, line[i].x());
            c.maxX = std::max(c.maxX, line[i].x());
        }
        contours.push_back(c);
    }
    return contours;
}

// Sizes in positions: density 1 of the generated body is about 55 000.
double DensityFor(int positions) { return std::sqrt(double(positions) / 55000.0); }

void BM_BodyMeasurement(benchmark::State& state)
{
    // Turns off the debug output of this category, so that writing messages is not part of the
    // times.
    QLoggingCategory::setFilterRules(QStringLiteral("velmora.measurements.debug=false"));
    const bodygen::Body body;
    // The square root assumes that positions grow with the square of the density: 500000 asks for
    // about 3.02, 10000 for about 0.43. The mesh must outlive the calculators below, which are
    // given its address.
    const OrbMesh mesh = body.Make(DensityFor(int(state.range(0))));
    const SurfaceMesh surface = ToSurfaceMesh(mesh);

    QVector<SliceRecord> results;
    QVector<SliceRecord> table;
    for (auto _ : state) {
        // A new engine each time, so every iteration pays for SetMesh as well as Calculate.
        BodyMeasurementProbe engine;
        engine.SetMesh(&mesh);
        results = engine.Calculate();
        benchmark::DoNotOptimize(results.data());
        state.PauseTiming();
        // Fetched with the clock paused. The table of the last iteration supplies the levels and
        // girths for the comparison below.
        table = engine.Table();
        state.ResumeTiming();
    }
    // One timed run of each peer outside the benchmark loop.
    auto start = std::chrono::steady_clock::now();
    BodyMeasurementProbe once;
    once.SetMesh(&mesh);
    once.Calculate();
    const double oursSeconds = Seconds(start);

    start = std::chrono::steady_clock::now();
    PlainBodyMeasurementCalculator plain;
    plain.SetMesh(&mesh);
    const QVector<SliceRecord> plainResults = plain.Calculate();
    const double plainSeconds = Seconds(start);

    start = std::chrono::steady_clock::now();
    // The constructor builds the search tree over the faces, so it belongs inside the timed
    // stretch together with the cuts.
    CGAL::Polygon_mesh_slicer<SurfaceMesh, Kernel> slicer(surface);
    std::vector<std::vector<Contour>> cuts;
    cuts.reserve(size_t(table.size()));
    for (const SliceRecord& record : table) {
        std::vector<Polyline> polylines;
        // Plane_3 takes the coefficients of ax + by + cz + d = 0, so this plane holds the points
        // with y = -level.
        slicer(Kernel::Plane_3(0.0, 1.0, 0.0, record.level), std::back_inserter(polylines));
        cuts.push_back(Contours(polylines));
    }
    const double cgalSeconds = Seconds(start);

    // Each table girth against the longest slicer contour inside its piece.
    double worst = 0.0, sum = 0.0;
    int compared = 0;
    for (int i = 0; i < table.size(); ++i) {
        const SliceRecord& record = table[i];
        for (int k = 0; k < record.PieceCount(); ++k) {
            // The piece's range in x, widened by 0.01 on both sides for rounding: a centre of 0.5
            // and an extent of 0.4 give 0.29 to 0.71. A contour must lie wholly inside, and the
            // longest one wins, so small loops within the piece do not count.
            const double low = record.centres[k].x() - record.extents[k].x() / 2.0 - 0.01;
            const double high = record.centres[k].x() + record.extents[k].x() / 2.0 + 0.01;
            double exact = 0.0;
            for (const Contour& c : cuts[size_t(i)])
                if (c.minX >= low && c.maxX <= high)
                    exact = std::max(exact, c.length);
            // Without a contour there is nothing to divide by. The piece is left out of both
            // errors and shows only as a lower pieces_compared.
            if (exact <= 0.0)
                continue;
            // Relative to the slicer: a girth of 0.98 against 1.00 gives 0.02, reported as 2
            // percent.
            const double error = std::fabs(record.girths[k] - exact) / exact;
            if (std::getenv("VELMORA_BENCH_VERBOSE") && error > 0.02)
                std::fprintf(stderr, "level %.2f piece %d of %d: girth %.4f slicer %.4f\n", record.level, k,
                             record.PieceCount(), record.girths[k], exact);
            worst = std::max(worst, error);
            sum += error;
            ++compared;
        }
    }
    state.counters["positions"] = double(mesh.Positions().size());
    state.counters["ours_s"] = oursSeconds;
    state.counters["plain_s"] = plainSeconds;
    state.counters["cgal_s"] = cgalSeconds;
    // Below 1 means this calculator was faster: 0.2 s against 0.5 s gives 0.4.
    state.counters["ratio_to_cgal"] = cgalSeconds > 0 ? oursSeconds / cgalSeconds : 0.0;
    state.counters["ratio_to_plain"] = plainSeconds > 0 ? oursSeconds / plainSeconds : 0.0;
    state.counters["same_as_plain"] = plainResults == results ? 1.0 : 0.0;
    state.counters["girth_err_max_pct"] = 100.0 * worst;
    state.counters["girth_err_mean_pct"] = compared > 0 ? 100.0 * sum / compared : 0.0;
    state.counters["pieces_compared"] = compared;
    // Only a difference from the plain reference fails the program. The girth errors are reported
    // and have no limit here.
    if (plainResults != results)
        benchcheck::FailCheck(state, "the measurements are not the plain computation's");
}

BENCHMARK(BM_BodyMeasurement)->Arg(10000)->Arg(100000)->Arg(500000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
