#pragma once

#include <cstdint>

class OrbMeshOperations;

namespace MeshOps {

// The cut option of the cut settings a fusion's mesh operations work with:
// non-zero when the fusion's selected cut-data entry cuts by its cylinder.
// 0 for a record without a fusion, calibration or selected entry.
uint8_t GetCutOption(const OrbMeshOperations& operations);

} // namespace MeshOps
