/*
 * Finds the fusion behind a set of mesh operations by a runtime cast of their owner, so any other
 * owner yields 0.
 */
#include "Sources/Mesh/Fusion/MeshOpsCutOption.h"

#include "Sources/Calibration/MultiFusion/MultiFusionCalibration.h"
#include "Sources/Mesh/Fusion/OrbFusion.h"

namespace MeshOps {

uint8_t GetCutOption(const OrbMeshOperations& operations)
{
    const auto* fusion = dynamic_cast<const OrbFusion*>(operations.GetOwner());
    const CutData* cut = fusion ? fusion->GetSelectedCutData() : nullptr;
    return cut && cut->UseCutCylinder != 0 ? 1 : 0;
}

} // namespace MeshOps
