#pragma once
// The remeshing engine: rebuilds a triangle mesh with a prescribed number of
// vertices spread over the surface by a curvature-driven density. This part
// holds loading the input (from an OrbMesh or an OBJ file), the optional
// clean-up, the sizing field (density, boundary chains, budget split), the
// placing of samples, the grid relaxation on the input surface, and handing
// the working mesh back as an OrbMesh.
#include "Sources/Mesh/Remeshing/FuhrmannParameters.h"
#include "Sources/Mesh/Remeshing/MeshPatchFuhrmannInputAdapter.h"
#include "Sources/Mesh/Remeshing/RemeshingInputMesh.h"
#include "Sources/Mesh/Remeshing/RemeshingWorkingMesh.h"
#include "Sources/Mesh/Remeshing/StepProgressValue.h"

#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class OrbMesh;

namespace fuhrmann_remeshing_property {

class FuhrmannManager;

// Half-open range of working-vertex indices.
using Float3 = std::array<double, 3>;

struct SampleRange {
    int begin = 0;
    int end = 0;
};

// The first sub-step of a run: how the vertex budget splits between samples
// inside faces and on the boundary. ok is false when the sums are not finite
// numbers (a broken input); the counts are then 0.
struct BudgetSplit {
    bool ok = false;
    int interiorCount = 0;
    int featureCount = 0;
    double weightedArea = 0.0;
    double weightedLength = 0.0;
};

class PatchesPool;

// Half-open range of working-vertex indices a relaxation worker takes.
struct RelaxationRange {
    int begin = 0;
    int end = 0;
};

class FuhrmannRemeshing {
public:
    using PositionInMesh = fuhrmann_remeshing_property::PositionInMesh;

    // A place in a working face: the face and its corners' weights.
    struct FaceTarget {
        int face = -1;
        float weights[3] = {0.0f, 0.0f, 0.0f};
    };

    explicit FuhrmannRemeshing(const RemeshingSettings& settings = RemeshingSettings());

    // ---- Input and result ----
    // Copies the positions and live faces of the mesh into the empty input.
    void SetInputMesh(const OrbMesh& mesh);
    bool LoadObj(const QString& path);
    // Replaces the mesh's content with the live part of the working mesh.
    void ExtractResult(OrbMesh* mesh) const;

    bool SaveObj(const QString& path) const { return workingMesh.SaveObj(path); }

    // ---- The three phases ----
    void Clean();
    bool Prepare();
    bool Run(int vertexBudget);
    // The code callers read after a failed run to choose their message.
    int GetState() const { return state.load(); }

    // ---- Initial working mesh ----
    bool BuildInitialMesh();
    void TriangulateFaces();
    void InsertFeatureSamples();
    void FlipToDelaunay();
    bool ShouldFlip(int edge) const;
    // The flip test but for whether the apices are already joined; it reads
    // only the edge and its two faces, whose apices it gives.
    bool FlipGeometryHolds(int edge, int apex[2]) const;
    void ApicesOf(int edge, int apex[2]) const;
    bool ApicesJoined(const int apex[2]) const;
    // False when flipping the edge would build a degenerate face or one
    // turned against the pair it replaces.
    bool FlipKeepsOrientation(int edge, const int apex[2]) const;
    void RemoveInputVertices(float from, float to);
    // The removals on the pool, in rounds, leaving the mesh the removal in
    // index order leaves. What it does not take is for that removal: the
    // copies in left, lowest first, then every copy from next on (all of
    // them on a small mesh or one thread).
    void RemoveInputVerticesInRounds(float from, float to, std::vector<int>& left, int& next);
    // The filling of the vertex's hole, its ring given; false when the vertex
    // stays. Only the vertex's fan is touched, and left as it was.
    bool WorkOutFilling(int vertex, const std::vector<int>& ring, std::vector<int>& fan,
                        std::vector<std::array<int, 3>>& newFaces);
    // False when a triangle of the hole's filling is turned against the fan it replaces.
    bool FillKeepsOrientation(const std::vector<int>& fan, const std::vector<std::array<int, 3>>& newFaces) const;
    void ReplaceVertexByFaces(int vertex, const std::vector<int>& fan, const std::vector<std::array<int, 3>>& newFaces);
    // Flips queued edges that break the Delaunay property, queueing the edges
    // around each flip, until the queue is empty (or, if asked, a cancel).
    void FlipQueuedEdges(std::deque<int>& queue, std::vector<bool>& queued, bool stopOnCancel);
    // Appends the triangles of the ring's hole to faces; the mesh is not changed.
    bool FillHole(const std::vector<int>& ring, std::vector<std::array<int, 3>>& faces, Float3 normal) const;
    double DiagonalScore(const std::vector<int>& ring, Float3 normal, int i, int j) const;
    // The score's geometric part, over the ring's positions: -1 when the
    // diagonal does not split the ring, else its clearance over its length.
    static double DiagonalGeometry(const std::vector<Float3>& positions, Float3 normal, int i, int j);
    Float3 PolygonNormal(const std::vector<int>& ring) const;

    // ---- Self-intersections (step 4) ----
    bool RemoveSelfIntersections();

    // ---- Grid relaxation (step 3) ----
    // False only when the working mesh stops being a 2-manifold after a
    // renumbering; a cancel answers true and leaves the current iteration unmoved.
    bool Relax();
    // Flips every live edge that breaks the Delaunay property, until none does.
    void FlipAllToDelaunay();
    // Workers of one iteration: the calling thread is the last of them.
    static std::uint64_t RelaxationWorkerCount(unsigned hardwareThreads, std::uint64_t maxThreads, bool onInputSurface);
    static std::vector<RelaxationRange> RelaxationRanges(int vertexCount, std::uint64_t workers);
    // The density-weighted centroid of the vertex's flattened one-ring, placed
    // in one of its faces; face -1 for an open or degenerate fan.
    FaceTarget RelaxationTarget(int vertex) const;

    // ---- Input-surface projection ----
    // Where a point given in a working face lies on the input surface; face -1 when nowhere.
    PositionInMesh ProjectOntoInput(int vertex, int face, const float weights[3], PatchesPool& pool) const;

    // ---- Sizing field ----
    void CollectFeatureChains();
    void ComputeDensity();
    void SmoothDensity();
    float FaceWeight(int face) const;
    BudgetSplit SplitBudget(int vertexBudget) const;

    // ---- Sample distribution ----
    bool DistributeInteriorSamples(int count, double weightedArea);
    void SampleFace(int face, int count);
    bool DistributeFeatureSamples(int count, double weightedLength);
    void SampleFeatureEdge(int index, int count, double carry, double spacing);

    RemeshingSettings settings;
    RemeshingInputMesh inputMesh;
    RemeshingWorkingMesh workingMesh;
    std::vector<int> featureEdges;
    std::vector<int> featureStartEnds;
    int interiorSampleCount = 0;
    int featureSampleCount = 0;
    std::vector<SampleRange> faceSampleRanges;
    std::vector<SampleRange> featureSampleRanges;
    std::vector<int> inputEdgeToWorkingEdge;
    // The input mesh as a patch source, alive while the relaxation runs.
    std::unique_ptr<MeshPatchFuhrmannInputAdapter> patchSource;
    // The cores the process may use, as the relaxation counts them; tests set their own.
    unsigned hardwareThreads;
    // Written by the manager's cancel from another thread, like cancelled.
    std::atomic<int> state{3};
    std::atomic<bool> cancelled{false};
    std::atomic<float> overallProgress{0.0f};
    StepProgressValue stepProgress;
    // Guards the relaxation workers' additions to stepProgress.
    std::mutex progressMutex;
    std::atomic<int> currentStep{0};
    FuhrmannManager* manager = nullptr;

private:
    // Stores the step's progress values and tells the manager's observers.
    void EnterStep(int step, float overall, float stepFraction);
    void EnterStep(int step, float stepFraction);
    void Notify();
    int InputVertexOffset() const { return interiorSampleCount + featureSampleCount; }

    struct RelaxationBuffers;
    void RelaxRange(RelaxationRange range, float increment, RelaxationBuffers& buffers, PatchesPool* pool,
                    bool targetsAhead);
    // The threads that compute targets ahead of the ranges: those of the
    // pool the ranges leave, at most one a range.
    std::size_t TargetHelperCount(std::uint64_t workers, bool onInputSurface) const;
    void ComputeTargetsAhead(const std::vector<RelaxationRange>& ranges, std::size_t first,
                             RelaxationBuffers& buffers) const;
    bool RelaxVertex(int vertex, const FaceTarget& target, RelaxationBuffers& buffers, PatchesPool* pool) const;
    // count additions of increment, one after another, under one lock.
    void AddStepProgress(float increment, int count);

    float EdgeLength(int edge) const;
    double FeatureEdgeWeight(int entry) const;
};

} // namespace fuhrmann_remeshing_property
