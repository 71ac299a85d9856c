#pragma once

#include "Sources/Device/CoordinateMapping/IntelCalibrationConversion.h"
#include "Sources/Device/RealSense/Samples/IntelSampleBuffers.h"

// What the coordinate mapper needs of an Intel device, live (kind 9) or
// recorded (kind 11): its camera session's projection, maps and
// calibration. The Intel devices implement it beside IRecDevice.
class IIntelMappingSource
{
public:
    virtual ~IIntelMappingSource() = default;

    // Colour width x height pairs of floats (the normalised depth position
    // of each colour pixel), or null while there is none. A live camera
    // holds its projection lock until UnlockInverseUVMap, also after null.
    virtual const float* LockInverseUVMap() = 0;
    virtual void UnlockInverseUVMap() = 0;
    virtual bool HasNewUVMap() = 0;

    // The single-point request: the session maps the pending colour pixel on
    // its next depth sample and tells the target (with -1, -1 on failure).
    virtual void SetColorPointMappingTarget(IColorPointMappingTarget* target) = 0;
    virtual void RequestColorPointMapping(float x, float y) = 0;

    // Calibration of stream 1 (colour) or 2 (depth); false without a
    // projection.
    virtual bool QueryStreamCalibration(int streamType, IntelStreamCalibration& out) = 0;
    virtual void GetColorToDepthTransform(float translation[3], float rotation[9]) = 0;
    // Coefficient 0..4 (k1, k2, p1, p2, k3) of the depth stream, 0 when
    // the camera has none.
    virtual float GetDistortionCoefficient(int index) = 0;
    virtual void GetFrameSizes(int& colorWidth, int& colorHeight, int& depthWidth, int& depthHeight) = 0;

    // The projection's point calls; they answer the SDK status (0 and 105
    // are success), or -1 without a projection.
    virtual int ProjectCameraToColor(int count, const float* points, float* pixels) = 0;
    virtual int ProjectColorToCamera(int count, const float* triples, float* points) = 0;
    virtual int MapDepthToColor(int count, const float* depthTriples, float* pixels) = 0;
};
