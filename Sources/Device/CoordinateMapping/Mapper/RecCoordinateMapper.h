#pragma once

#include "Sources/Device/CoordinateMapping/Mapper/IIntelMappingSource.h"
#include "Sources/Device/CoordinateMapping/StreamCameraParams.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

class IRecDevice;

// Answers a device's questions between depth pixels, camera points and
// colour pixels. Intel devices answer through their camera session; other
// kinds get neutral answers. A plain value: it does not keep the device
// alive, and a copy shares nothing but the device.
class RecCoordinateMapper : public IColorPointMappingTarget
{
public:
    static constexpr int kKinectKind = 7;
    static constexpr int kIntelKind = 9;
    static constexpr int kIntelFileKind = 11;
    // How long a single-point request waits for the camera's next depth
    // sample before it gives up.
    static constexpr int kSinglePointWaitMs = 1000;

    // The single-point mode from General "IntelCoordinateMapperOption".
    explicit RecCoordinateMapper(IRecDevice* device);
    // singlePointMode true: ask the camera for each point; false: look it
    // up in the inverse UV map.
    RecCoordinateMapper(IRecDevice* device, bool singlePointMode);
    RecCoordinateMapper(const RecCoordinateMapper& other);
    RecCoordinateMapper& operator=(const RecCoordinateMapper&) = delete;

    // The camera session's answer to a single-point request.
    void SetMappedPoint(float u, float v);
    void OnColorPointMapped(float depthX, float depthY) override { SetMappedPoint(depthX, depthY); }

    bool MapColorPointToDepth(float x, float y, int colorWidth, int colorHeight, int depthWidth, int depthHeight,
                              float out[2]);
    void GetCalibration(StreamCameraParams& color, StreamCameraParams& depth);
    void GetColorStreamTransform(float out[16]);
    const float* LockInverseUVMap();
    void UnlockInverseUVMap();
    bool HasNewUVMap();
    bool ProjectPointsToColor(const float* points, int count, float* pixels);
    bool ColorPixelsToCameraPoints(const uint16_t* depth, int depthWidth, int depthHeight, int colorWidth,
                                   int colorHeight, float* out);
    bool MapDepthPointsToColor(int count, const float* in, float* out);
    void UnprojectPoints(const float* in, int count, float* out, const StreamCameraParams& depth);
    void UnprojectToUnitDepth(const float* in, int count, float* out, const StreamCameraParams& depth);
    void MapDepthPixelsToColor(const float* in, int count, float* out);

private:
    int Kind() const;
    IIntelMappingSource* Intel() const;
    void Coefficients(float c[5]) const;

    IRecDevice* m_device;
    bool m_singlePointMode;
    std::mutex m_mailboxMutex;
    std::condition_variable m_mailboxFilled;
    bool m_done = false;
    float m_mappedU = -1.0f;
    float m_mappedV = -1.0f;
};
