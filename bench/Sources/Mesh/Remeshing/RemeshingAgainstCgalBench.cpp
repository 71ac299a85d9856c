// Our isotropic remeshing next to CGAL's PMP::isotropic_remeshing at the same
// target edge length L on the same meshes: two of CGAL's demo meshes (the
// bunny and the open shark with holes), a generated icosphere and torus.
// CGAL runs as its example does: the border split to L first, constraints
// protected, 5 iterations, one thread. Ours gets the vertex budget
// N = 2A / (sqrt(3) L^2), 5 relaxation iterations, no self-intersection step,
// with uniform sizing (every density 1); a second family
// runs ours with its default curvature-driven sizing at the same budget. At L
// CGAL ends with edges of about 0.92 L and 10-30% more vertices than N, and a
// chord error falls with the vertex count, so a third family runs ours with
// uniform sizing at a budget of CGAL's own vertex count: the Hausdorff
// distances of that family compare meshes of one resolution.
// Each family runs ours on 1 thread (every loop of the run held to the
// calling thread), with 4 relaxation threads (the shipped setting, the other
// phases on the whole pool) and with 8 (on the whole pool; run under
// taskset -c 0-7 for eight cores). The relaxation's vertex ranges, each with
// its own patch pool, are those its thread count gives on a machine with
// more cores, whatever this machine has: the result depends on the ranges,
// and the reference figures below hold for them.
// Each case alternates 5 runs of CGAL and 5 of ours and reports each side's
// median, the ratio ours / CGAL, the threads and peak resident set of each
// side, the threads our process holds, and the quality figures of
// RemeshQuality.h. Our vertex count, smallest angle and Hausdorff distance
// must stay those of the reference (0.1 %, 1 %, 1 %): a speed-up must not
// change what the remeshing computes; the fingerprint of our output (its
// positions' bits and its faces) shows whether a change left it bit for bit.
#include "bench/support/BenchCheck.h"
#include "Sources/Mesh/Remeshing/FuhrmannRemeshing.h"
#include "Sources/Utils/Tasks/WorkerPool/WorkerPool.h"
#include "bench/Sources/Mesh/Remeshing/RemeshQuality.h"
#include "tests/Sources/Mesh/CgalDemoData.h"
#include "tests/support/PeakResidentSet.h"
#include "tests/support/ProcessThreads.h"
#include "tests/Sources/Mesh/Remeshing/MeshFixtures.h"

#include <benchmark/benchmark.h>

#include <CGAL/Polygon_mesh_processing/border.h>
#include <CGAL/Polygon_mesh_processing/remesh.h>
#include <CGAL/Polygon_mesh_processing/triangulate_faces.h>
#include <CGAL/boost/graph/IO/polygon_mesh_io.h>


#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace {

using namespace remeshbench;
using fuhrmann_remeshing_property::FuhrmannRemeshing;
using fuhrmann_remeshing_property::RemeshingSettings;

constexpr int kRuns = 5;
const char* const kMeshes[] = {"bunny00", "mech-holes-shark", "icosphere", "torus"};

// Our figures before the remeshing was made faster (main at e92a7f8a), per
// family (range 2), mesh and relaxation threads.
struct ReferenceFigures {
    int family;
    const char* mesh;
    int threads;
    double vertices;
    double minAngle;
    double hausdorff;
};
const ReferenceFigures kReferences[] = {
    {1, "bunny00", 1, 41385, 23.1301, 0.0017152},
    {1, "bunny00", 4, 41385, 23.1301, 0.00171651},
    {1, "bunny00", 8, 41385, 23.1301, 0.00171225},
    {1, "mech-holes-shark", 1, 4497, 12.4545, 0.0139099},
    {1, "mech-holes-shark", 4, 4497, 12.4545, 0.0139099},
    {1, "mech-holes-shark", 8, 4497, 12.4545, 0.0139099},
    {1, "icosphere", 1, 10170, 28.069, 0.000184546},
    {1, "icosphere", 4, 10170, 23.6718, 0.000186202},
    {1, "icosphere", 8, 10170, 24.1143, 0.000186265},
    {1, "torus", 1, 8859, 28.0055, 0.000429927},
    {1, "torus", 4, 8859, 28.2743, 0.00043047},
    {1, "torus", 8, 8859, 28.1178, 0.000429549},
    {0, "bunny00", 1, 41386, 15.1202, 0.000492685},
    {0, "bunny00", 4, 41386, 15.5149, 0.00050589},
    {0, "bunny00", 8, 41386, 15.4562, 0.000493281},
    {0, "mech-holes-shark", 1, 4499, 6.54694, 0.026704},
    {0, "mech-holes-shark", 4, 4499, 6.55007, 0.026704},
    {0, "mech-holes-shark", 8, 4499, 6.17655, 0.026704},
    {0, "icosphere", 1, 10170, 23.3259, 0.000186378},
    {0, "icosphere", 4, 10170, 23.1465, 0.000186528},
    {0, "icosphere", 8, 10170, 23.2388, 0.000186148},
    {0, "torus", 1, 8859, 26.0597, 0.00249184},
    {0, "torus", 4, 8859, 26.6742, 0.00258886},
    {0, "torus", 8, 8859, 26.0994, 0.00256171},
    {2, "bunny00", 1, 48683, 24.0924, 0.00147795},
    {2, "bunny00", 4, 48683, 24.0924, 0.00147795},
    {2, "bunny00", 8, 48683, 24.0924, 0.00147795},
    {2, "mech-holes-shark", 1, 5714, 12.4545, 0.0113738},
    {2, "mech-holes-shark", 4, 5714, 12.4545, 0.0113738},
    {2, "mech-holes-shark", 8, 5714, 12.4545, 0.0113738},
    {2, "icosphere", 1, 10242, 25.0581, 0.000185059},
    {2, "icosphere", 4, 10242, 24.8976, 0.000185128},
    {2, "icosphere", 8, 10242, 24.9479, 0.000185423},
    {2, "torus", 1, 11525, 26.7379, 0.000367428},
    {2, "torus", 4, 11525, 27.3299, 0.000368264},
    {2, "torus", 8, 11525, 27.2933, 0.000367966},
};

const ReferenceFigures* ReferenceOf(int family, const std::string& mesh, int threads)
{
    for (const ReferenceFigures& reference : kReferences)
        if (reference.family == family && mesh == reference.mesh && reference.threads == threads)
            return &reference;
    return nullptr;
}

// Why the figures are not the reference's; empty when they are.
std::string DifferenceFromReference(const ReferenceFigures& reference, double vertices, double minAngle,
                                    double hausdorff)
{
    const auto off = [](double value, double expected, double share) {
        return !(std::abs(value - expected) <= share * std::abs(expected));
    };
    std::string why;
    if (off(vertices, reference.vertices, 0.001))
        why += "vertices " + std::to_string(vertices) + " against " + std::to_string(reference.vertices) + "; ";
    if (off(minAngle, reference.minAngle, 0.01))
        why += "smallest angle " + std::to_string(minAngle) + " against " + std::to_string(reference.minAngle) + "; ";
    if (off(hausdorff, reference.hausdorff, 0.01))
        why += "Hausdorff " + std::to_string(hausdorff) + " against " + std::to_string(reference.hausdorff) + "; ";
    return why;
}

// FNV-1a over the float bits of every position and the corners of every
// face, in hexadecimal (a counter would print it rounded).
std::string Fingerprint(const Soup& mesh)
{
    std::uint64_t hash = 14695981039346656037ull;
    const auto mix = [&hash](std::uint32_t word) {
        for (int byte = 0; byte < 4; ++byte) {
            hash ^= (word >> (8 * byte)) & 0xffu;
            hash *= 1099511628211ull;
        }
    };
    for (const auto& p : mesh.points)
        for (double c : p) {
            const float value = static_cast<float>(c);
            std::uint32_t bits = 0;
            std::memcpy(&bits, &value, sizeof bits);
            mix(bits);
        }
    for (const auto& f : mesh.faces)
        for (int corner : f)
            mix(static_cast<std::uint32_t>(corner));
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

Soup FromFixture(const remeshing_test::TriangleSoup& fixture)
{
    Soup soup;
    for (const auto& p : fixture.vertices)
        soup.points.push_back({p[0], p[1], p[2]});
    soup.faces = fixture.faces;
    return soup;
}

// The input with coordinates rounded to float, so that both sides start from
// the same geometry.
const Soup& Input(const std::string& name)
{
    static std::map<std::string, Soup> cache;
    auto it = cache.find(name);
    if (it != cache.end())
        return it->second;
    Soup soup;
    if (name == "icosphere") {
        soup = FromFixture(remeshing_test::Icosphere(5));
    } else if (name == "torus") {
        soup = FromFixture(remeshing_test::Torus(160, 64));
    } else {
        const std::string path = cgaldemo::Unpack("data/meshes/" + name + ".off");
        SurfaceMesh mesh;
        if (!path.empty() && CGAL::IO::read_polygon_mesh(path, mesh)) {
            PMP::triangulate_faces(mesh);
            soup = ToSoup(mesh);
        }
    }
    for (auto& p : soup.points)
        for (double& c : p)
            c = static_cast<float>(c);
    return cache[name] = std::move(soup);
}

// The target edge length: the input's own mean edge length.
double TargetLength(const Soup& input)
{
    return MeanEdgeLength(input);
}

struct SideResult {
    double seconds = 0;
    double rssMiB = 0;
    bool ok = false;
    Quality quality;
    std::string fingerprint;
};

// One run of CGAL as its example does it; returns its seconds.
double CgalOnce(const SurfaceMesh& start, double target, SurfaceMesh& mesh)
{
    mesh = start;
    const auto begin = std::chrono::steady_clock::now();
    std::vector<SurfaceMesh::Edge_index> border;
    PMP::border_halfedges(faces(mesh), mesh, boost::make_function_output_iterator([&](SurfaceMesh::Halfedge_index h) {
                              border.push_back(edge(h, mesh));
                          }));
    PMP::split_long_edges(border, target, mesh);
    PMP::isotropic_remeshing(faces(mesh), target, mesh,
                             CGAL::parameters::number_of_iterations(5).protect_constraints(true));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

// One run of ours; negative when it fails. The output is filled when asked.
// With one thread every loop of the run stays on the calling thread.
double OursOnce(const Soup& input, int budget, const RemeshingSettings& settings, Soup* output)
{
    std::unique_ptr<vexathread::ThreadCap> alone;
    if (settings.maxRelaxationThreads <= 1)
        alone = std::make_unique<vexathread::ThreadCap>(1);
    FuhrmannRemeshing engine(settings);
    // The relaxation's ranges as the row's thread count makes them on a
    // machine of more cores (the calling thread is one of them).
    engine.hardwareThreads = static_cast<unsigned>(settings.maxRelaxationThreads) + 1;
    const auto begin = std::chrono::steady_clock::now();
    for (const auto& p : input.points) {
        remeshing_input_mesh_property::Vertex v;
        v.x = static_cast<float>(p[0]);
        v.y = static_cast<float>(p[1]);
        v.z = static_cast<float>(p[2]);
        engine.inputMesh.Vertices.push_back(v);
    }
    for (const auto& f : input.faces)
        engine.inputMesh.Faces.push_back(remeshing_input_mesh_property::MakeFace(f[0], f[1], f[2]));
    if (!engine.Prepare() || !engine.Run(budget))
        return -1.0;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    if (output) {
        *output = Soup{};
        for (const auto& v : engine.workingMesh.Vertices)
            output->points.push_back({v.x, v.y, v.z});
        for (const auto& f : engine.workingMesh.Faces)
            if (!f.deleted)
                output->faces.push_back({f.vertex0, f.vertex1, f.vertex2});
    }
    return seconds;
}

RemeshingSettings OurSettings(bool uniform, std::uint64_t threads)
{
    RemeshingSettings settings;
    if (uniform) {
        settings.maxCurvature = 0.0f;
        settings.maxDensity = 0.0f;
    }
    settings.relaxationIterations = 5;
    settings.maxRelaxationThreads = threads;
    settings.removeSelfIntersections = false;
    return settings;
}

// CGAL's result is the same in every run: its quality is measured once a mesh.
const Quality& CgalQuality(const std::string& name, const SurfaceMesh& result, const Soup& input, double target)
{
    static std::map<std::string, Quality> cache;
    auto it = cache.find(name);
    if (it != cache.end())
        return it->second;
    SurfaceMesh mesh = result;
    mesh.collect_garbage();
    return cache[name] = Measure(ToSoup(mesh), input, target);
}

void Report(benchmark::State& state, const std::string& prefix, const Quality& q)
{
    state.counters[prefix + "verts"] = q.vertices;
    state.counters[prefix + "edge/L"] = q.meanEdgeOverTarget;
    state.counters[prefix + "minAngle"] = q.minAngle;
    state.counters[prefix + "under30"] = q.shareUnder30;
    state.counters[prefix + "sigma/mu"] = q.lengthSigmaOverMu;
    state.counters[prefix + "max/min"] = q.lengthMaxOverMin;
    state.counters[prefix + "hausdorff"] = q.hausdorffOverDiagonal;
}

// range(0): mesh; range(1): threads; range(2): 1 uniform sizing, 0 default
// sizing, 2 uniform sizing with CGAL's vertex count as the budget.
// The kRuns runs alternate CGAL and ours, so that both sides meet the same
// load; each side's time is its median.
void BM_RemeshingAgainstCgal(benchmark::State& state)
{
    const std::string name = kMeshes[state.range(0)];
    const Soup& input = Input(name);
    if (input.faces.empty()) {
        state.SkipWithError("mesh missing");
        return;
    }
    const double target = TargetLength(input);
    const bool uniform = state.range(2) != 0;
    const bool cgalCount = state.range(2) == 2;
    const std::uint64_t threads = static_cast<std::uint64_t>(state.range(1));
    const RemeshingSettings settings = OurSettings(uniform, threads);
    const SurfaceMesh start = ToSurfaceMesh(input);
    SideResult ours, cgal;
    for (auto _ : state) {
        std::vector<double> oursTimes, cgalTimes;
        SurfaceMesh cgalMesh;
        Soup output;
        int budget = 0;
        for (int run = 0; run < kRuns; ++run) {
            peakrss::Reset();
            cgalTimes.push_back(CgalOnce(start, target, cgalMesh));
            cgal.rssMiB = std::max(cgal.rssMiB, peakrss::PeakMiB());
            if (run == 0) {
                cgal.quality = CgalQuality(name, cgalMesh, input, target);
                budget = cgalCount ? static_cast<int>(cgal.quality.vertices)
                                   : static_cast<int>(std::lround(2.0 * Area(input) / (std::sqrt(3.0) * target * target)));
            }
            peakrss::Reset();
            const double seconds = OursOnce(input, budget, settings, run + 1 == kRuns ? &output : nullptr);
            ours.rssMiB = std::max(ours.rssMiB, peakrss::PeakMiB());
            if (seconds < 0) {
                benchcheck::FailCheck(state, "our remeshing failed");
                return;
            }
            oursTimes.push_back(seconds);
        }
        ours.seconds = Median(oursTimes);
        cgal.seconds = Median(cgalTimes);
        ours.quality = Measure(output, input, target);
        ours.fingerprint = Fingerprint(output);
    }
    const ReferenceFigures* reference = ReferenceOf(static_cast<int>(state.range(2)), name, static_cast<int>(threads));
    if (reference) {
        const std::string why = DifferenceFromReference(*reference, ours.quality.vertices, ours.quality.minAngle,
                                                        ours.quality.hausdorffOverDiagonal);
        if (!why.empty()) {
            benchcheck::FailCheck(state, "our result is not the reference's: " + why);
            return;
        }
    }
    state.SetLabel(name + (cgalCount ? " uniform at CGAL's vertex count" : uniform ? " uniform" : " curvature")
                   + " threads " + std::to_string(threads) + " (CGAL 1) fingerprint " + ours.fingerprint);
    state.counters["ours_threads"] = double(threads);
    state.counters["pool_threads"] = double(vexathread::MeshWorkers().Size());
    state.counters["process_threads"] = double(velmoratest::ThreadsOfThisProcess());
    state.counters["cgal_threads"] = 1;
    state.counters["ours_s"] = ours.seconds;
    state.counters["cgal_s"] = cgal.seconds;
    state.counters["ratio"] = ours.seconds / cgal.seconds;
    state.counters["ours_rssMiB"] = ours.rssMiB;
    state.counters["cgal_rssMiB"] = cgal.rssMiB;
    state.counters["L"] = target;
    Report(state, "ours_", ours.quality);
    Report(state, "cgal_", cgal.quality);
}

void Cases(benchmark::internal::Benchmark* b)
{
    for (int uniform : {1, 0, 2})
        for (int mesh = 0; mesh < 4; ++mesh)
            for (int threads : {1, 4, 8})
                b->Args({mesh, threads, uniform});
}

BENCHMARK(BM_RemeshingAgainstCgal)->Apply(Cases)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
