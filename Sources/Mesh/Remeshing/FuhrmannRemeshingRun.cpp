// The engine's preparation and run, its step notifications, and the final
// self-intersection step.
#include "Sources/Mesh/Remeshing/FuhrmannManager.h"
#include "Sources/Mesh/Remeshing/LocalityReordering.h"

#include "Sources/Mesh/SelfIntersection/SelfIntersectionRemover.h"
#include "Sources/Utils/Tasks/WorkerPool/WorkerPool.h"

namespace fuhrmann_remeshing_property {

void FuhrmannRemeshing::Notify()
{
    if (manager)
        manager->NotifyObservers(0);
}

// The overall figure is stored before the call to the other overload, because that one ends in
// Notify: an observer that reads the progress from its callback then finds all three values
// belonging to the new step.
void FuhrmannRemeshing::EnterStep(int step, float overall, float stepFraction)
{
    overallProgress.exchange(overall);
    EnterStep(step, stepFraction);
}

void FuhrmannRemeshing::EnterStep(int step, float stepFraction)
{
    stepProgress.exchange(stepFraction);
    currentStep.exchange(step);
    Notify();
}

// Returns true only with state set to Success. An empty or non-manifold input leaves its own
// state, which later makes Run refuse to start, while a cancelled call returns false and leaves
// state as it was.
bool FuhrmannRemeshing::Prepare()
{
    if (cancelled)
        return false;
    if (inputMesh.Faces.empty()) {
        state = EmptyMesh;
        return false;
    }
    EnterStep(Preprocessing, 0.02f, 0.0f);
    if (!inputMesh.BuildTopology(true)) {
        state = NonManifoldMesh;
        return false;
    }
    stepProgress = 0.25f;
    // The face order's walk reads only the faces and the vertex-to-face
    // tables, which the feature chains and the density leave as they are
    // (the density writes only the vertices' own field): it runs on one
    // thread of the pool beside them, they on the others.
    std::vector<int> faceOrder;
    vexathread::MeshWorkers().ParallelFor(2, 1, [&](std::size_t task, std::size_t) {
        if (task == 0) {
            faceOrder = LocalityFaceOrder(inputMesh);
            return;
        }
        CollectFeatureChains();
        stepProgress = 0.5f;
        ComputeDensity();
    });
    stepProgress = 0.75f;
    // Faces only: vertices keep their numbers; the tables are rebuilt for the new order.
    if (!ReorderForLocality(inputMesh, faceOrder, true, false)) {
        state = NonManifoldMesh;
        return false;
    }
    stepProgress = 1.0f;
    if (cancelled)
        return false;
    state = Success;
    return true;
}

// Needs a successful Prepare, whose chains and densities it reads. An EmptyMesh or NonManifoldMesh
// state is final here, but InvalidVertexBudget and RemeshingFailed are not: the state is set back
// to Success, so a further call with another budget can go ahead.
bool FuhrmannRemeshing::Run(int vertexBudget)
{
    if (cancelled || state == EmptyMesh || state == NonManifoldMesh)
        return false;
    if (vertexBudget <= 0) {
        state = InvalidVertexBudget;
        return false;
    }
    state = Success;
    EnterStep(Building, 0.16f, 0.0f);
    const BudgetSplit split = SplitBudget(vertexBudget);
    bool built = split.ok;
    if (built && !cancelled) {
        stepProgress = 0.05f;
        // The sample ranges are indices into workingMesh.Vertices, so vertices left by an earlier
        // run have to go before the first sample is placed. Interior samples are appended first
        // and boundary samples after them.
        workingMesh.Clear();
        interiorSampleCount = 0;
        featureSampleCount = 0;
        inputEdgeToWorkingEdge.clear();
        workingMesh.Reserve(vertexBudget + static_cast<int>(inputMesh.Vertices.size()));
        built = DistributeInteriorSamples(split.interiorCount, split.weightedArea);
        if (built && !cancelled) {
            stepProgress = 0.10f;
            built = DistributeFeatureSamples(split.featureCount, split.weightedLength);
        }
        if (built && !cancelled) {
            stepProgress = 0.12f;
            built = BuildInitialMesh();
        }
    }
    // Tested before the cancel flag, so a stage that really failed is recorded as RemeshingFailed.
    // The distribution stages return true when cancelled, which keeps a cancel from being reported
    // as a failure.
    if (!built) {
        state = RemeshingFailed;
        return false;
    }
    if (cancelled)
        return false;
    workingMesh.Compact();
    workingMesh.BuildTopology();
    if (cancelled)
        return false;
    EnterStep(ImprovingGrid, 0.5f, 0.0f);
    if (!Relax()) {
        state = RemeshingFailed;
        return false;
    }
    if (cancelled)
        return false;
    workingMesh.Compact();
    if (cancelled)
        return false;
    bool result = true;
    if (settings.removeSelfIntersections) {
        EnterStep(Postprocessing, 0.85f, 0.0f);
        if (!RemoveSelfIntersections()) {
            // Remaining intersections make the result false but do not end the run early: the
            // Finished step is still announced and workingMesh holds what the remover produced.
            result = false;
            state = IntersectionsRemain;
        }
    }
    EnterStep(Finished, 1.0f, 0.0f);
    return result;
}

// Copies the mesh into the remover, lets it work there and rebuilds workingMesh from its points
// and faces. Only coordinates and corner indices make the trip back, so density, the feature flag
// and the position on the input surface are not carried over.
bool FuhrmannRemeshing::RemoveSelfIntersections()
{
    SelfIntersectionRemover remover;
    remover.SetIterationLimit(15);
    remover.ReservePoints(workingMesh.Vertices.size());
    for (const auto& v : workingMesh.Vertices)
        remover.AddPoint(v.x, v.y, v.z);
    remover.ReserveFaces(workingMesh.Faces.size());
    for (const auto& f : workingMesh.Faces) {
        remover.AddFace(f.vertex0, f.vertex1, f.vertex2); // computes the plane
    }
    const bool removed = remover.RemoveSelfIntersections();
    if (settings.log && *settings.log)
        (*settings.log)(removed ? QStringLiteral("Successfully removed all self-intersections")
                                : QStringLiteral("Some intersections could not be removed"));
    workingMesh.Clear();
    workingMesh.Reserve(remover.PointCount());
    // Points are copied back without skipping, even those whose faces are gone, because the corner
    // numbers in face.v refer to the remover's point order.
    for (int i = 0; i < remover.PointCount(); ++i) {
        const auto& p = remover.GetPoint(i);
        workingMesh.AddVertex(p.x, p.y, p.z);
    }
    // Faces the remover deleted stay out of the result.
    for (int f = 0; f < remover.FaceCount(); ++f) {
        if (remover.IsFaceDeleted(f))
            continue;
        const auto& face = remover.GetFace(f);
        workingMesh.AddFace(face.v[0], face.v[1], face.v[2], false);
    }
    return removed;
}

} // namespace fuhrmann_remeshing_property
