#pragma once

#include "Sources/Mesh/Poisson/PoissonBackend.h"
#include "Sources/Mesh/Poisson/PoissonData.h"
#include "Sources/Mesh/Poisson/PoissonParams.h"

#include <vector>

class OrbMesh;

namespace vpoisson {

// Runs the solver steps on the stream into meshData, one run at a time in
// the process. A MaxSolveDepth below 1 is replaced by Depth in params.
// centre and scale receive the mapping of the output to input coordinates,
// which is the identity. Returns 1.
int RunPoissonReconstruction(PoissonParams& params, PointStream<float>& stream,
                             CoredMeshData<PVertex<float>>& meshData, float centre[3], float& scale,
                             PoissonBackend& backend);

// Turns the oriented points into a closed surface appended to mesh, with
// progress on the log hub and face-based vertex normals. Runs never overlap
// (the solver's node allocator is process-wide). Empty input or a run out of
// memory leaves nothing appended and shows an error line; nothing is thrown.
void ReconstructPoissonMesh(const std::vector<OrientedPoint>& points, OrbMesh& mesh, int depth,
                            int solverDivide, float samplesPerNode);
// The same with the given solver, for tests and comparisons.
void ReconstructPoissonMesh(const std::vector<OrientedPoint>& points, OrbMesh& mesh, int depth,
                            int solverDivide, float samplesPerNode, PoissonBackend& backend);
// The record the entry runs with.
PoissonParams EntryPoissonParams(int depth, int solverDivide, float samplesPerNode);

} // namespace vpoisson
