#include "Sources/Mesh/MeshPatch/RoundPatchFunctions.h"

std::unique_ptr<RoundMeshPatch> MakeRoundPatch(const MeshPatch::MeshType* adapter)
{
    auto patch = std::make_unique<RoundMeshPatch>(adapter);
    patch->BuildFromAllFaces();
    return patch;
}

bool ParametrizeRoundPatch(RoundMeshPatch& patch)
{
    // Parametrize expects a disc; on any other status it would read a
    // boundary loop that was never extracted.
    if (patch.GetStatus() == RoundMeshPatch::Ok && patch.Parametrize())
        return true;
    patch.MutableUV().clear();
    return false;
}
