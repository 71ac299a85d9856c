/*
 * Turns oriented points into a surface and appends it to an existing mesh. The points pass through
 * a filtering stream into the backend's fixed sequence of steps, whose vertices and polygons are
 * collected in an intermediate container and then copied to the mesh with shifted indices. A
 * process-wide lock lets one run at a time use the solver. Solver failures are caught and logged,
 * and such a run adds no geometry, though the mesh's bounding box and normals are still
 * recomputed.
 */
#include "Sources/Mesh/Poisson/PoissonReconstruction.h"

#include "Sources/Mesh/OrbMesh/MeshLog.h"
#include "Sources/Mesh/OrbMesh/OrbMesh.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <QString>

#include <exception>
#include <mutex>
#include <new>
#include <string>

namespace vpoisson {

namespace {

constexpr int AllocatorBlockSize = 4096;

// The solver's node allocator is process-wide: one run at a time.
std::mutex& RunMutex()
{
    // Created on first use, which the language makes thread-safe, and shared by all callers.
    static std::mutex mutex;
    return mutex;
}

int Sign(int value)
{
    return (value > 0) - (value < 0);
}

// Calls the backend in the order it depends on: allocator, spline data, tree, constraints, solve,
// then extraction. An exception from a step passes straight through to the caller.
void RunSteps(PoissonParams& params, PointStream<float>& stream, CoredMeshData<PVertex<float>>& meshData,
              PoissonBackend& backend)
{
    // params is a reference, so the caller sees the filled-in depth too.
    if (params.MaxSolveDepth < 1)
        params.MaxSolveDepth = params.Depth;
    backend.SetAllocator(AllocatorBlockSize);

    // With Depth 8 and KernelDepth -1 this gives 6.
    const int kernelDepth = params.KernelDepth >= 0 ? params.KernelDepth : params.Depth - 2;
    const int boundary = Sign(params.BoundaryType);
    // A boundary type of zero gets one level more, so Depth 8 asks for 9. The backend receives the
    // type itself, not its sign.
    backend.SetBSplineData(boundary == 0 ? params.Depth + 1 : params.Depth, params.BoundaryType);

    // Only an explicit KernelDepth can get here, as the default lies two below Depth. Returning
    // leaves meshData empty, so no geometry is appended.
    if (kernelDepth > params.Depth) {
        vmesh::LogMeshErrorWithArg("KernelDepth can't be greater than Depth: %d <= %d", kernelDepth, params.Depth);
        return;
    }

    LogHub::ProgressPercent(3, "Pre-processing");
    backend.SetTree(stream, params.Depth, params.MinDepth, kernelDepth, params.SamplesPerNode, params.Scale,
                    params.UseConfidence, params.PointWeight, params.AdaptiveExponent);
    if (!params.NoClipTree) {
        LogHub::ProgressPercent(4, "Pre-processing");
        backend.ClipTree();
    }
    backend.Finalize(params.IsoDivide);
    LogHub::ProgressPercent(5, "Pre-processing");
    backend.SetLaplacianConstraints();
    LogHub::ProgressPercent(6, "Pre-processing");
    backend.Solve(params.SolverDivide, false, params.MinIters, static_cast<double>(params.SolverAccuracy),
                  params.MaxSolveDepth, params.FixedIters);

    LogHub::ProgressPercent(50, "Making mesh");
    // The iso value comes from the solved tree, so it can't be read before Solve.
    const float isoValue = backend.GetIsoValue();
    LogHub::ProgressPercent(52, "Making mesh");
    backend.ExtractIsoSurface(isoValue, params.IsoDivide, meshData, false, true, !params.NonManifold,
                              params.PolygonMesh);
}

} // namespace

// Sets the three values callers choose; the rest keep their defaults. MaxSolveDepth therefore
// stays 0 and RunSteps replaces it with Depth.
PoissonParams EntryPoissonParams(int depth, int solverDivide, float samplesPerNode)
{
    PoissonParams params;
    params.Depth = depth;
    params.SolverDivide = solverDivide;
    params.SamplesPerNode = samplesPerNode;
    return params;
}

int RunPoissonReconstruction(PoissonParams& params, PointStream<float>& stream,
                             CoredMeshData<PVertex<float>>& meshData, float centre[3], float& scale,
                             PoissonBackend& backend)
{
    // Declared before release, so it is destroyed after it: the tree and the shared node allocator
    // are cleared while the lock is still held, also when a step throws.
    std::lock_guard<std::mutex> lock(RunMutex());
    // Release the tree also when a step throws; the caller handles the error.
    struct ReleaseOnExit
    {
        PoissonBackend& backend;
        ~ReleaseOnExit() { backend.Release(); }
    } release{backend};

    RunSteps(params, stream, meshData, backend);
    // The solver maps its output back to input coordinates itself.
    centre[0] = centre[1] = centre[2] = 0.0f;
    // Together with the zero centre this is the identity, so the caller's position * scale +
    // centre changes nothing.
    scale = 1.0f;
    return 1;
}

// Creates the library backend for this one call and hands over to the overload below, which does
// the work. If there is no memory for the backend, the mesh is left untouched.
void ReconstructPoissonMesh(const std::vector<OrientedPoint>& points, OrbMesh& mesh, int depth,
                            int solverDivide, float samplesPerNode)
{
    std::unique_ptr<PoissonBackend> backend;
    try {
        backend = CreateLibraryPoissonBackend();
    } catch (const std::bad_alloc&) {
    }
    if (!backend) {
        vmesh::LogMeshError("Not enough memory for the surface reconstruction");
        return;
    }
    ReconstructPoissonMesh(points, mesh, depth, solverDivide, samplesPerNode, *backend);
}

void ReconstructPoissonMesh(const std::vector<OrientedPoint>& points, OrbMesh& mesh, int depth,
                            int solverDivide, float samplesPerNode, PoissonBackend& backend)
{
    PoissonParams params = EntryPoissonParams(depth, solverDivide, samplesPerNode);

    LogHub::ProgressPercent(1, "Prepare points");
    // Held by pointer so that each can be freed as soon as it is no longer needed, which lowers
    // the peak memory use.
    std::unique_ptr<RecPointCloudStream> stream;
    std::unique_ptr<CoredVectorMeshData<PVertex<float>>> meshData;
    float centre[3] = {0.0f, 0.0f, 0.0f};
    float scale = 1.0f;
    // Running out of memory keeps its own text; any other fault of the
    // solver is shown with the solver's own words.
    bool outOfMemory = false;
    bool failed = false;
    std::string failure;
    try {
        stream = std::make_unique<RecPointCloudStream>(points.data(), points.size());

        LogHub::ProgressPercent(2, "Calculating");
        meshData = std::make_unique<CoredVectorMeshData<PVertex<float>>>();
        // Count is taken after the stream has dropped unusable points, so this also covers input
        // that is not empty but has no valid normal. The backend is then not called.
        if (stream->Count() == 0) {
            vmesh::LogMeshError("No oriented points to build a surface from");
        } else {
            RunPoissonReconstruction(params, *stream, *meshData, centre, scale, backend);
        }
    } catch (const std::bad_alloc&) {
        // Has to precede the std::exception handler, which would otherwise catch std::bad_alloc as
        // well.
        outOfMemory = true;
    } catch (const std::exception& error) {
        failed = true;
        failure = error.what();
    } catch (...) {
        failed = true;
    }
    // The solver has finished with the points; their copies are freed before the mesh grows.
    stream.reset();
    // meshData is still null when building the stream threw. In the other failures it may be
    // partly filled, and replacing it drops that part.
    if (outOfMemory || failed || !meshData) {
        // Nothing of a failed run is appended.
        meshData = std::make_unique<CoredVectorMeshData<PVertex<float>>>();
        if (failed && !failure.empty())
            vmesh::LogMeshErrorWithArg("The surface reconstruction failed: %s", failure);
        else if (failed)
            vmesh::LogMeshError("The surface reconstruction failed");
        else
            vmesh::LogMeshError("Not enough memory for the surface reconstruction");
    }

    LogHub::ProgressPercent(90, "Preparing mesh");
    const size_t inCore = meshData->inCorePoints.size();
    const size_t vertexCount = inCore + static_cast<size_t>(meshData->OutOfCorePointCount());
    const size_t faceCount = static_cast<size_t>(meshData->PolygonCount());
    LogHub::Log(QStringLiteral("Successfully created a mesh of %1 vert and %2 faces").arg(vertexCount).arg(faceCount),
                false);

    try {
        // The mesh may already hold geometry, so the new vertices are counted on top of it.
        mesh.ReservePositions(mesh.Positions().size() + vertexCount);
        mesh.ReserveNormals(mesh.Normals().size() + vertexCount);

        meshData->ResetIterator();
        // Taken before anything is appended: polygon indices start at 0 for this surface and must
        // be shifted past the vertices already present.
        const int32_t firstVertex = static_cast<int32_t>(mesh.Vertices().size());
        // Gives each vertex a position and a normal entry of its own. The normal starts at zero,
        // and ComputeVertexNormals runs once all faces are in.
        const auto appendVertex = [&](const PVertex<float>& v) {
            const vmesh::Float3 position{v.position[0] * scale + centre[0], v.position[1] * scale + centre[1],
                                         v.position[2] * scale + centre[2]};
            const int32_t positionIndex = static_cast<int32_t>(mesh.Positions().size());
            const int32_t normalIndex = static_cast<int32_t>(mesh.Normals().size());
            mesh.AddPosition(position);
            mesh.AddNormal(vmesh::Float3{});
            mesh.AddVertexRecord(positionIndex, normalIndex, -1, -1);
        };
        // In-core points go first and out-of-core points follow; the corner indices below rely on
        // this order.
        for (const PVertex<float>& v : meshData->inCorePoints)
            appendVertex(v);
        PVertex<float> outOfCore;
        while (meshData->NextOutOfCorePoint(outOfCore))
            appendVertex(outOfCore);

        const int32_t inCoreCount = static_cast<int32_t>(inCore);
        std::vector<VertexRef> polygon;
        while (meshData->NextPolygon(polygon)) {
            if (polygon.size() < 3)
                continue; // the extraction never gives these; a face needs three corners
            // Three corners are the whole face here, because EntryPoissonParams leaves PolygonMesh
            // false and the extraction is asked for triangles.
            int32_t corners[3];
            // With firstVertex 100 and 50 in-core points, in-core index 3 becomes 103 and
            // out-of-core index 3 becomes 153.
            for (int i = 0; i < 3; ++i)
                corners[i] = firstVertex + polygon[static_cast<size_t>(i)].index
                             + (polygon[static_cast<size_t>(i)].inCore ? 0 : inCoreCount);
            mesh.AddFace(corners[0], corners[1], corners[2], -1);
        }
    } catch (const std::bad_alloc&) {
        // What was appended before memory ran out stays in the mesh, and the updates below include
        // it.
        vmesh::LogMeshError("Not enough memory for the surface reconstruction");
    }
    meshData.reset();

    LogHub::ProgressPercent(92, "Update Bounding");
    // The bounds and normals cover the whole mesh, including what it held before this call.
    mesh.UpdateBoundingBox();
    LogHub::ProgressPercent(95, "Recalculate Normals");
    mesh.ComputeVertexNormals();
    LogHub::ProgressPercent(100, "Done");
    LogHub::Log(QStringLiteral("Done"), false);
}

} // namespace vpoisson
