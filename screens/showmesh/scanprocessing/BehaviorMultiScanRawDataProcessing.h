#pragma once

#include "screens/showmesh/scanprocessing/BehaviorMultiScanDataProcessing.h"

// A booth capture of several devices, straight from the multi-device
// fusion: once after opening it saves the scan into the Scans folder under
// the signed-in user's name and uploads it to the cloud account without
// operator action.
class BehaviorMultiScanRawDataProcessing : public BehaviorMultiScanDataProcessing
{
    Q_OBJECT
public:
    BehaviorMultiScanRawDataProcessing() = default;

    void OnNewResult() override;
    void AfterOpen() override;

    static constexpr const char* kUploadTitle = kUntitledModel;
    static constexpr const char* kUploadDescription = "Check out my 3D model! Scanned with Orbiquant Vexa 3D Booth";

    // The booth session file's name for a user: the user's first and last
    // names (letters, digits, "_" and "-" only) + "_" + the stamp + ".vxm".
    static QString BoothFileName(const QString& firstName, const QString& lastName, const QString& stamp);

public slots:
    void AutoUploadMF();
};
