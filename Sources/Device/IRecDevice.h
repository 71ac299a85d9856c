#pragma once

#include "Sources/Device/RecDeviceInfo.h"

#include <memory>

class QWidget;
class RecFrame;
class IComplexFrameListener;

// Every capture source (depth sensor, recorded depth stream, webcam, Canon
// camera, device of a remote station) behind one interface. Screens, the
// recorder, calibration and the registry reach devices only through it.
//
// Stream types of GetFrame/StartStream: 1 infrared, 2 colour (GetColorFrame),
// 3 depth (GetDepthFrame), 5 point cloud, 6 segmented colour (Intel, start
// only). A type the device lacks gives null.
class IRecDevice
{
public:
    enum StreamKind : int
    {
        InfraredStream = 1,
        ColorStream = 2,
        DepthStream = 3,
        PointCloudStream = 5,
        SegmentedColorStream = 6,
    };

    virtual ~IRecDevice() = default;

    // The two flags are passed on and ignored; colorResolution is kept and
    // returned by GetColorResolution.
    virtual bool Open(bool flagA, bool flagB, int colorResolution) = 0;
    virtual bool IsOpened() = 0;
    virtual void Close() = 0;
    virtual bool StartListen() = 0;
    virtual bool EndListen() = 0;
    // Owned by the device for its whole life; never null.
    virtual RecFrame* GetColorFrame() = 0;
    virtual RecFrame* GetDepthFrame() = 0;
    virtual int GetColorResolution() = 0;
    virtual const RecDeviceInfo* GetDeviceInfo() const = 0;
    virtual RecDeviceInfo* GetDeviceInfo() = 0;
    virtual bool IsListening() = 0;
    virtual RecFrame* GetFrame(int streamType) = 0;
    virtual bool StartStream(int streamType) = 0;
    virtual bool IsStreamStarted(int streamType) = 0;
    virtual bool StopStream(int streamType) = 0;
    virtual void SetEmitterEnabled(bool enabled) = 0;
    virtual bool IsEmitterEnabled() = 0;
    virtual void SetEmitterAllowed(bool allowed) = 0;
    virtual bool IsEmitterAllowed() = 0;
    virtual void RequestNextFrame() = 0;
    virtual bool SetParameter(int id, int value) = 0;
    virtual bool SetParameterTransient(int id, int value) = 0;
    // Codes 42-45 depth fx, fy, cx, cy; 46-49 colour; others leave *out.
    virtual void GetIntrinsic(int code, float* out) = 0;
    virtual int GetParameter(int id) = 0;
    virtual void SaveIntrinsicsToConfig() = 0;
    virtual bool ApplyStoredParameters() { return false; }
    virtual bool ApplyStoredParametersForMode() { return false; }
    // Mode bits: 1 face tracking, 2 3D segmentation, 4 background replacement.
    virtual void EnableModes(int) {}
    virtual void DisableModes(int) {}
    virtual bool IsModeEnabled(int) { return false; }
    // The colour stream's mode flags are the mode bits above: switching one
    // on restarts the device with re-made colour frames (EnableModes).
    bool HasColorMode(int flags) { return IsModeEnabled(flags); }
    void SetColorMode(int flags) { EnableModes(flags); }
    // Intel cameras: 0 F200, 1 R200, 2 SR300, 3 other; every other device 3.
    virtual int GetCameraModel() const { return 3; }
    // append false puts the listener first; listeners are not owned.
    virtual void AddComplexFrameListener(IComplexFrameListener*, bool /*append*/) {}
    virtual void RemoveComplexFrameListener(IComplexFrameListener*) {}
    virtual void ClearComplexFrameListeners() {}
    virtual void SetColorToDepthMapping(bool) {}
    virtual bool IsDistortionCorrectionOn() = 0;
    virtual void SetPreviewWidget(std::shared_ptr<QWidget>) {}

    // Devices of remote stations: forget that the station is listening
    // without telling it (the server has just told every station to stop).
    // Local devices: no effect.
    virtual void ClearListeningFlag() {}
};
