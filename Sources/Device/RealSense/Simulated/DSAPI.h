#pragma once

#include <cstdint>

// The DS-class camera library as the program calls it: open a camera,
// check it, and read or write its stereo matcher's depth-control record.
// Served by the simulated cameras; camera number -1 opens the default one,
// the first R200 on the desk.

enum DSPlatform : int { DS_DS4_PLATFORM = 0 };

struct DSDepthControlParameters
{
    int32_t leadA = 0; // two leading values the program always sends as 5
    int32_t leadB = 0;
    int32_t medianThreshold = 0;
    int32_t scoreMinimumThreshold = 0;
    int32_t scoreMaximumThreshold = 0;
    int32_t textureCountThreshold = 0;
    int32_t textureDifferenceThreshold = 0;
    int32_t secondPeakThreshold = 0;
    int32_t neighborThreshold = 0;
    int32_t lrThreshold = 0;
};

class DSHardware
{
public:
    virtual ~DSHardware() = default;
    virtual bool setDepthControlParameters(const DSDepthControlParameters& parameters) = 0;
    virtual bool getDepthControlParameters(DSDepthControlParameters& parameters) = 0;
};

class DSAPI
{
public:
    virtual ~DSAPI() = default;
    // -1: the default camera.
    virtual bool openDevice(int cameraNumber) = 0;
    virtual bool probeConfiguration() = 0;
    // Whether the opened camera is calibrated and ready for its hardware.
    virtual bool isCalibrationValid() = 0;
    // Null until a camera is open.
    virtual DSHardware* accessHardware() = 0;
    virtual bool closeDevice() = 0;
};

DSAPI* DSCreate(DSPlatform platform);
void DSDestroy(DSAPI* ds);
