#pragma once

#include "Sources/Mesh/Fusion/OrbFusion.h"

// A fusion restored from a scan session file: its meshes, shots, calibration,
// volume and preset are the base's, filled by the reader; it has no input.
class OrbStoredFusion : public OrbFusion
{
public:
    Kind GetKind() const override { return kStored; }
    bool OpenInput() override { return false; }
    bool CloseInput() override { return false; }
    int GetDeviceCount() const override { return 0; }
    int32_t GetDeviceKind(int) const override { return -1; }
};
