#pragma once

#include "screens/showmesh/scanprocessing/BehaviorScanDataProcessing.h"

// A free (hand-held) scan.
class BehaviorFreeScanDataProcessing : public BehaviorScanDataProcessing
{
    Q_OBJECT
public:
    BehaviorFreeScanDataProcessing() = default;

    int GetResultKind() override { return 1; }
    int GetSessionFileKind() override { return 2; }
    int GetUploadKind() override { return 1; }
};
