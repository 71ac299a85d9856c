// The grid relaxation: every free working vertex moves to the density-weighted
// centroid of its flattened one-ring, is mapped back onto the input surface,
// and the triangulation is made Delaunay again between iterations.
#include "Sources/Mesh/Remeshing/FuhrmannRemeshing.h"
#include "Sources/Mesh/Remeshing/LocalityReordering.h"
#include "Sources/Mesh/Remeshing/PatchesPool.h"
#include "Sources/Utils/Tasks/WorkerPool/WorkerPool.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <deque>

namespace fuhrmann_remeshing_property {

namespace {

constexpr double kTwoPi = 6.283185307179586;

struct Point2 {
    double x = 0.0;
    double y = 0.0;
};

double Cross(Point2 a, Point2 b)
{
    return a.x * b.y - a.y * b.x;
}

Point2 Minus(Point2 a, Point2 b)
{
    return {a.x - b.x, a.y - b.y};
}

// A vertex's fan laid out in the plane: per ring vertex its face, the
// vertex's corner in it, its plane position and its density; and, in the
// order of the vertex's face list, the angle at the vertex of each face and
// the distance to the face's corner after the vertex.
struct FanLayout {
    std::vector<int> faces;
    std::vector<int> corners;
    std::vector<Point2> ring;
    std::vector<double> density;
    std::vector<double> angles;
    std::vector<double> nextLengths;
    void Resize(std::size_t m)
    {
        angles.resize(m);
        nextLengths.resize(m);
        faces.resize(m);
        corners.resize(m);
        ring.resize(m);
        density.resize(m);
    }
};

// Only these vertices move.
bool IsFree(const RemeshingWorkingMesh::Vertex& v)
{
    return !v.deleted && !v.feature;
}

} // namespace

// One iteration's targets, written by the workers into their own ranges only.
struct FuhrmannRemeshing::RelaxationBuffers {
    explicit RelaxationBuffers(std::size_t n)
        : positions(n), inputPositions(n), moved(n, 0), targets(n), targetStates(n)
    {
    }
    std::vector<std::array<float, 3>> positions;
    std::vector<PositionInMesh> inputPositions;
    // One byte per vertex, so that no two workers share a written word.
    std::vector<std::uint8_t> moved;
    // Targets worked out ahead by threads that run no range. A target reads
    // only the working mesh, which nothing changes before the write-back, so
    // it is the same whichever thread computes it; only the projection
    // depends on the range's patch pool and stays with the range.
    enum : std::uint8_t { TargetOpen = 0, TargetTaken = 1, TargetReady = 2 };
    std::vector<FaceTarget> targets;
    std::vector<std::atomic<std::uint8_t>> targetStates;
    // Marks vertex i's target taken; false, with the state it found, when
    // someone had taken it already.
    bool TakeTarget(std::size_t i, std::uint8_t& found)
    {
        found = TargetOpen;
        return targetStates[i].compare_exchange_strong(found, TargetTaken, std::memory_order_acquire);
    }
};

std::uint64_t FuhrmannRemeshing::RelaxationWorkerCount(unsigned hardware, std::uint64_t maxThreads, bool onInputSurface)
{
    if (!onInputSurface || maxThreads <= 1)
        return 1;
    std::uint64_t workers = hardware > 0 ? hardware - 1 : 0;
    if (workers == 0)
        workers = 2;
    return std::min(workers, maxThreads);
}

std::size_t FuhrmannRemeshing::TargetHelperCount(std::uint64_t workers, bool onInputSurface) const
{
    // Only beside a relaxation that is parallel by its settings: one held to
    // a single thread keeps to it.
    if (!onInputSurface || settings.maxRelaxationThreads <= 1)
        return 0;
    const auto threads = static_cast<std::uint64_t>(std::max(0, vexathread::MeshWorkers().ThreadsFor()));
    return threads > workers ? static_cast<std::size_t>(std::min(workers, threads - workers)) : 0;
}

std::vector<RelaxationRange> FuhrmannRemeshing::RelaxationRanges(int vertexCount, std::uint64_t workers)
{
    std::vector<RelaxationRange> ranges;
    if (workers == 0)
        return ranges;
    const int chunk = vertexCount / static_cast<int>(workers);
    for (std::uint64_t j = 0; j + 1 < workers; ++j)
        ranges.push_back({static_cast<int>(j) * chunk, static_cast<int>(j + 1) * chunk});
    ranges.push_back({static_cast<int>(workers - 1) * chunk, vertexCount});
    return ranges;
}

void FuhrmannRemeshing::AddStepProgress(float increment, int count)
{
    if (count <= 0)
        return;
    std::lock_guard<std::mutex> lock(progressMutex);
    for (int k = 0; k < count; ++k)
        stepProgress.exchange(std::min(1.0f, stepProgress.load() + increment));
}

void FuhrmannRemeshing::FlipAllToDelaunay()
{
    std::deque<int> queue;
    std::vector<bool> queued(workingMesh.Edges.size(), false);
    for (std::size_t e = 0; e < workingMesh.Edges.size(); ++e) {
        if (workingMesh.Edges[e].deleted)
            continue;
        queue.push_back(static_cast<int>(e));
        queued[e] = true;
    }
    // Unlike the pass after the initial triangulation, this one runs to its end on cancel.
    FlipQueuedEdges(queue, queued, false);
}

FuhrmannRemeshing::FaceTarget FuhrmannRemeshing::RelaxationTarget(int v) const
{
    FaceTarget none;
    const auto& vertices = workingMesh.Vertices;
    const auto& links = workingMesh.VertexLinksTable[static_cast<std::size_t>(v)];
    const auto& centre = vertices[static_cast<std::size_t>(v)];
    auto offset = [&](int w) {
        const auto& p = vertices[static_cast<std::size_t>(w)];
        return Float3{double(p.x) - centre.x, double(p.y) - centre.y, double(p.z) - centre.z};
    };
    auto length = [](const Float3& a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); };
    // The angle at the vertex in face f, where it is corner c; nextLength
    // takes the distance to the corner after it.
    auto angleAt = [&](int f, int c, double& nextLength) {
        const auto& face = workingMesh.Faces[static_cast<std::size_t>(f)];
        const Float3 a = offset(face.Corner((c + 1) % 3));
        const Float3 b = offset(face.Corner((c + 2) % 3));
        nextLength = length(a);
        const double cosine = (a[0] * b[0] + a[1] * b[1] + a[2] * b[2]) / (nextLength * length(b));
        return std::acos(std::max(-1.0, std::min(1.0, cosine)));
    };
    const std::size_t m = links.faces.size();
    // The lists live on for the thread's next vertex, so that the layout
    // allocates nothing once they have grown to the largest valence.
    thread_local FanLayout layout;
    layout.Resize(m);
    double total = 0.0;
    for (std::size_t i = 0; i < m; ++i) {
        layout.angles[i] = angleAt(links.faces[i], links.corners[i], layout.nextLengths[i]);
        total += layout.angles[i];
    }
    if (!(total > 0.0) || m != links.neighbours.size())
        return none;
    const double scale = kTwoPi / total;
    // The walk meets the faces in fan order; each is found in the face list
    // (m when it is not there) for the angle and length worked out above. The
    // face's link slot says where it is, unless the lists changed since.
    auto entryOf = [&](int f, int c) {
        const int slot = workingMesh.FaceLinksTable[static_cast<std::size_t>(f)].slot[c];
        if (slot >= 0 && static_cast<std::size_t>(slot) < m && links.faces[static_cast<std::size_t>(slot)] == f
            && links.corners[static_cast<std::size_t>(slot)] == c)
            return static_cast<std::size_t>(slot);
        for (std::size_t j = 0; j < m; ++j)
            if (links.faces[j] == f && links.corners[j] == c)
                return j;
        return m;
    };

    // Walk the fan from its first face, laying the ring out around the origin.
    std::vector<int>& faces = layout.faces;
    std::vector<int>& corners = layout.corners;
    std::vector<Point2>& ring = layout.ring;
    std::vector<double>& density = layout.density;
    faces[0] = links.faces[0];
    corners[0] = links.corners[0];
    std::size_t entry = 0;
    double direction = 0.0;
    for (std::size_t i = 0; i < m; ++i) {
        if (i > 0) {
            const int f = faces[i - 1];
            const int c = corners[i - 1];
            const auto& fl = workingMesh.FaceLinksTable[static_cast<std::size_t>(f)];
            const int entering = fl.edge[(c + 2) % 3];
            const int side = fl.side[(c + 2) % 3];
            const auto& el = workingMesh.EdgeLinksTable[static_cast<std::size_t>(entering)];
            faces[i] = el.face[1 - side];
            corners[i] = el.corner[1 - side];
            if (faces[i] < 0 || corners[i] < 0)
                return none;
            double unused;
            direction += scale * (entry < m ? layout.angles[entry] : angleAt(f, c, unused));
            entry = entryOf(faces[i], corners[i]);
        }
        const int p = workingMesh.Faces[static_cast<std::size_t>(faces[i])].Corner((corners[i] + 1) % 3);
        const double r = entry < m ? layout.nextLengths[entry] : length(offset(p));
        ring[i] = {r * std::cos(direction), r * std::sin(direction)};
        density[i] = vertices[static_cast<std::size_t>(p)].density;
    }

    // Centroid of the ring's triangles, density varying linearly over each.
    const double rhoV = centre.density;
    double mass = 0.0;
    Point2 moment;
    for (std::size_t i = 0; i < m; ++i) {
        const Point2 p = ring[i], q = ring[(i + 1) % m];
        const double rhoP = density[i], rhoQ = density[(i + 1) % m];
        const double area = std::abs(Cross(p, q));
        const double sigma = rhoV + rhoP + rhoQ;
        mass += area * sigma / 3.0;
        moment.x += area / 12.0 * (p.x * (sigma + rhoP) + q.x * (sigma + rhoQ));
        moment.y += area / 12.0 * (p.y * (sigma + rhoP) + q.y * (sigma + rhoQ));
    }
    if (mass == 0.0)
        return none;
    const Point2 t{moment.x / mass, moment.y / mass};
    if (!std::isfinite(t.x) || !std::isfinite(t.y))
        return none;

    for (std::size_t i = 0; i < m; ++i) {
        const Point2 p = ring[i], q = ring[(i + 1) % m];
        const double l = std::abs(Cross(p, q));
        if (!(l > 0.0))
            continue; // a collapsed triangle holds no point
        const double atNext = Cross(p, t) / l;
        const double atOrigin = Cross(Minus(q, p), Minus(t, p)) / l;
        const double atRing = Cross(t, q) / l;
        if (!(atNext >= 0.0 && atOrigin >= 0.0 && atRing >= 0.0))
            continue;
        FaceTarget target;
        target.face = faces[i];
        const int c = corners[i];
        target.weights[c] = static_cast<float>(atOrigin);
        target.weights[(c + 1) % 3] = static_cast<float>(1.0 - atNext - atOrigin);
        target.weights[(c + 2) % 3] = static_cast<float>(atNext);
        return target;
    }
    return none;
}

bool FuhrmannRemeshing::RelaxVertex(int v, const FaceTarget& target, RelaxationBuffers& buffers,
                                    PatchesPool* pool) const
{
    if (target.face < 0)
        return false;
    auto& out = buffers.positions[static_cast<std::size_t>(v)];
    if (pool) {
        const PositionInMesh place = ProjectOntoInput(v, target.face, target.weights, *pool);
        if (place.face < 0)
            return false;
        buffers.inputPositions[static_cast<std::size_t>(v)] = place;
        const auto& face = inputMesh.Faces[static_cast<std::size_t>(place.face)];
        for (int axis = 0; axis < 3; ++axis) {
            double sum = 0.0;
            for (int k = 0; k < 3; ++k) {
                const float* p = &inputMesh.Vertices[static_cast<std::size_t>(face.vertex[k])].x;
                sum += double(place.weights[k]) * p[axis];
            }
            out[static_cast<std::size_t>(axis)] = static_cast<float>(sum);
        }
        return true;
    }
    const auto& face = workingMesh.Faces[static_cast<std::size_t>(target.face)];
    for (int axis = 0; axis < 3; ++axis) {
        double sum = 0.0;
        for (int k = 0; k < 3; ++k) {
            const float* q = &workingMesh.Vertices[static_cast<std::size_t>(face.Corner(k))].x;
            sum += double(target.weights[k]) * q[axis];
        }
        out[static_cast<std::size_t>(axis)] = static_cast<float>(sum);
    }
    return true;
}

void FuhrmannRemeshing::RelaxRange(RelaxationRange range, float increment, RelaxationBuffers& buffers,
                                   PatchesPool* pool, bool targetsAhead)
{
    // Each vertex adds its increment before the cancel is looked at, as one
    // addition of its own; the lock is taken once for a run of them, since
    // the ranges' threads taking it at every vertex kept passing it around.
    constexpr int kProgressRun = 64;
    int pending = 0;
    for (int i = range.begin; i < range.end; ++i) {
        if (++pending == kProgressRun) {
            AddStepProgress(increment, pending);
            pending = 0;
        }
        if (cancelled) {
            AddStepProgress(increment, pending);
            return;
        }
        const auto at = static_cast<std::size_t>(i);
        if (!IsFree(workingMesh.Vertices[at]))
            continue;
        std::uint8_t state;
        // Taking the vertex tells the helpers they have met this range's front.
        // One whose target a helper is still computing is computed here too:
        // that costs no more than waiting for it.
        const bool ready = targetsAhead && !buffers.TakeTarget(at, state) && state == RelaxationBuffers::TargetReady;
        const FaceTarget target = ready ? buffers.targets[at] : RelaxationTarget(i);
        buffers.moved[at] = RelaxVertex(i, target, buffers, pool) ? 1 : 0;
    }
    AddStepProgress(increment, pending);
}

void FuhrmannRemeshing::ComputeTargetsAhead(const std::vector<RelaxationRange>& ranges, std::size_t first,
                                            RelaxationBuffers& buffers) const
{
    // From each range's end back towards its front, until a vertex is found
    // taken: by the range itself or by another helper; then on to the next range.
    for (std::size_t k = 0; k < ranges.size(); ++k) {
        const RelaxationRange& range = ranges[(first + k) % ranges.size()];
        for (int i = range.end; i-- > range.begin;) {
            if (cancelled)
                return;
            const auto at = static_cast<std::size_t>(i);
            std::uint8_t state;
            if (!IsFree(workingMesh.Vertices[at]))
                continue;
            if (!buffers.TakeTarget(at, state))
                break;
            buffers.targets[at] = RelaxationTarget(i);
            buffers.targetStates[at].store(RelaxationBuffers::TargetReady, std::memory_order_release);
        }
    }
}

bool FuhrmannRemeshing::Relax()
{
    const int iterations = settings.relaxationIterations;
    if (iterations <= 0)
        return true;
    const bool onInput = settings.relaxOnInputSurface;
    // The adapter goes on every way out of the step.
    struct SourceHolder {
        std::unique_ptr<MeshPatchFuhrmannInputAdapter>& source;
        ~SourceHolder() { source.reset(); }
    } holder{patchSource};
    if (onInput) {
        patchSource = std::make_unique<MeshPatchFuhrmannInputAdapter>(&inputMesh);
        stepProgress.exchange(0.0f);
    }
    const int initialCount = static_cast<int>(workingMesh.Vertices.size());
    const float increment =
        initialCount > 0 ? 1.0f / (static_cast<float>(iterations) * static_cast<float>(initialCount)) : 0.0f;
    const std::uint64_t workers = RelaxationWorkerCount(hardwareThreads, settings.maxRelaxationThreads, onInput);
    // The patches a range's pool leaves at the end of an iteration, kept for
    // the range's next pool to build on (each pool itself starts empty).
    std::vector<std::vector<std::shared_ptr<RoundMeshPatch>>> sparePatches(static_cast<std::size_t>(workers));
    for (int k = 0; k < iterations; ++k) {
        if (settings.log && *settings.log)
            (*settings.log)(QStringLiteral("Relaxation: iteration %1").arg(k));
        if (cancelled)
            return true;
        FlipAllToDelaunay();
        if (!ReorderForLocality(workingMesh, false, true))
            return false;
        const int n = static_cast<int>(workingMesh.Vertices.size());
        RelaxationBuffers buffers(static_cast<std::size_t>(n));
        {
            const std::vector<RelaxationRange> ranges = RelaxationRanges(n, workers);
            // One range a chunk, each with its own patch pool, made and
            // dropped by the thread that runs the range (a pool holds a list
            // per input face): the targets depend on the ranges, not on
            // which thread runs them. The pool's threads beyond the ranges'
            // compute targets ahead of them; the chunks start in index
            // order, the ranges first.
            const std::size_t helpers = TargetHelperCount(workers, onInput);
            vexathread::MeshWorkers().ParallelFor(
                ranges.size() + helpers, 1,
                [&](std::size_t j, std::size_t) {
                    if (j >= ranges.size()) {
                        ComputeTargetsAhead(ranges, j - ranges.size(), buffers);
                        return;
                    }
                    if (!onInput) {
                        RelaxRange(ranges[j], increment, buffers, nullptr, helpers > 0);
                        return;
                    }
                    PatchesPool pool(inputMesh.Faces.size(), settings.patchPoolCapacity);
                    pool.AddSpares(std::move(sparePatches[j]));
                    RelaxRange(ranges[j], increment, buffers, &pool, helpers > 0);
                    sparePatches[j] = pool.ReleasePatches();
                },
                static_cast<int>(ranges.size() + helpers));
        }
        if (cancelled)
            return true;
        // Each vertex takes only its own target.
        vexathread::MeshWorkers().ParallelFor(static_cast<std::size_t>(n), 4096, [&](std::size_t first, std::size_t last) {
            for (std::size_t i = first; i < last; ++i) {
                auto& v = workingMesh.Vertices[i];
                if (v.deleted || v.feature || !buffers.moved[i])
                    continue;
                const auto& p = buffers.positions[i];
                v.x = p[0];
                v.y = p[1];
                v.z = p[2];
                if (!onInput)
                    continue;
                const PositionInMesh& place = buffers.inputPositions[i];
                v.position = place;
                const auto& face = inputMesh.Faces[static_cast<std::size_t>(place.face)];
                double density = 0.0;
                for (int c = 0; c < 3; ++c)
                    density += double(place.weights[c]) * inputMesh.Vertices[static_cast<std::size_t>(face.vertex[c])].density;
                v.density = static_cast<float>(density);
            }
        });
    }
    patchSource.reset();
    FlipAllToDelaunay();
    return true;
}

} // namespace fuhrmann_remeshing_property
