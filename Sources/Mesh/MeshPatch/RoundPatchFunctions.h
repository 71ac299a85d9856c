#pragma once

#include "Sources/Mesh/MeshPatch/RoundMeshPatch.h"

#include <memory>

// A round patch built from every face of the mesh the adapter reads that is
// not deleted. Never empty: the caller checks the patch's status (a closed
// mesh reads NoBoundary) and drops the patch when it is not Ok.
std::unique_ptr<RoundMeshPatch> MakeRoundPatch(const MeshPatch::MeshType* adapter);

// The patch's circle parametrization. A failure empties the uv array, so the
// patch no longer counts as parametrized and keeps no half-written chart.
bool ParametrizeRoundPatch(RoundMeshPatch& patch);
