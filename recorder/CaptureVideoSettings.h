#pragma once

#include <QMetaType>

#include <cstdint>
#include <vector>

class DevicePairCalibration;
class IRecDevice;

// The settings of one video recording: how long, which streams and which
// devices. Its own header so the multi-device connection can carry it to
// the capture nodes without taking in the recorder engine.
struct CaptureVideoSettings
{
    // Frames a device records (the nodes' "MaxNumShots"); with
    // `byTime` the recording runs `durationSeconds` instead.
    std::int32_t framesPerDevice = 10;
    float durationSeconds = 10.0f;
    bool useDepthFrames = true;
    // Colour recorded too ("CaptureColor").
    bool openFlag = true;
    std::int32_t colorResolution = 2;
    std::vector<IRecDevice*> devices;
    // Devices listen one after another so their emitters do not blind
    // each other ("DampingSensors").
    bool stepMode = false;
    bool byTime = false;
    float pauseSeconds = 0.0f;
    DevicePairCalibration* calibration = nullptr;
};

Q_DECLARE_METATYPE(CaptureVideoSettings)
