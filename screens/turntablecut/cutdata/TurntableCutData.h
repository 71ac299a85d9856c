#pragma once

#include <memory>

class OrbFusion;
class ScanSettings;

// The turntable scan the cut screen opens next: the scan's fusion and its
// options, owned by the scan session. The mesh result screen fills it before
// it switches to the cut screen; the cut screen copies the fusion and writes
// the saved cut height (CutHeight) into the options. GUI thread.
struct TurntableCutData
{
    std::shared_ptr<OrbFusion> fusion;
    ScanSettings* options = nullptr;

    static TurntableCutData& Instance();
};
