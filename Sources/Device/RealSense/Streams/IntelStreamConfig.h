#pragma once

#include "Sources/Device/RealSense/Simulated/PXCCapture.h"

class PXCSenseManager;

// Picks, for a camera and the mode bits (1 face tracking, 2 segmentation),
// the 30 frames-per-second colour profile of the configured size in RGB32
// and the depth profile of the configured size. False, with a log line,
// when either is missing.
bool SelectStreamProfiles(PXCCapture::Device* device, const int* modeBits, PXCCapture::StreamProfileSet* out);

// The face frame of the selfie settings from a colour profile: half its
// width, four fifths of its height.
void SetFaceFrameFromProfile(const PXCCapture::StreamProfile* colour);

// Enables the chosen streams on the sense manager when the camera connects:
// an R200 gets one call per stream, other models one call for all of them
// with strong synchronisation (option 2).
class InitHandler
{
public:
    InitHandler(int allowProfileChange, PXCSenseManager* senseManager, PXCCapture::StreamProfileSet* profiles,
                const PXCCapture::DeviceInfo* info);
    // Always 0.
    pxcStatus OnConnect(PXCCapture::Device* device, bool connected);

private:
    int m_allowProfileChange = 0;
    PXCSenseManager* m_senseManager = nullptr;
    PXCCapture::StreamProfileSet* m_profiles = nullptr;
    PXCCapture::DeviceInfo m_info;
};
