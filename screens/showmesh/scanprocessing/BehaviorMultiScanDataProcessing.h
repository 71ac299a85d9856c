#pragma once

#include "screens/showmesh/scanprocessing/BehaviorScanDataProcessing.h"

// A capture of several devices; leaving its result asks to scan again.
class BehaviorMultiScanDataProcessing : public BehaviorScanDataProcessing
{
    Q_OBJECT
public:
    BehaviorMultiScanDataProcessing() = default;

    int GetResultKind() override { return 2; }
    int GetSessionFileKind() override { return 3; }
    int GetUploadKind() override { return 2; }
    bool AsksScanAgain() override { return true; }
};
