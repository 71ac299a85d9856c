#pragma once

#include "Sources/Device/CoordinateMapping/Mapper/IIntelMappingSource.h"
#include "tests/Sources/Device/FakeDevice.h"

namespace velmoratest {

// An Intel camera (kind 9) whose projection is a pinhole colour camera
// without distortion: pixel = (fx x / z + cx, fy y / z + cy). A batch with a
// point at z <= 0 keeps that point's pixel and fails, as the SDK reports it.
class PinholeIntelDevice : public FakeDevice, public IIntelMappingSource
{
public:
    PinholeIntelDevice(float fx, float fy, float cx, float cy, int kind = 9)
        : FakeDevice("pinhole", kind)
        , m_fx(fx)
        , m_fy(fy)
        , m_cx(cx)
        , m_cy(cy)
    {}

    const float* LockInverseUVMap() override { return nullptr; }
    void UnlockInverseUVMap() override {}
    bool HasNewUVMap() override { return false; }
    void SetColorPointMappingTarget(IColorPointMappingTarget*) override {}
    void RequestColorPointMapping(float, float) override {}
    bool QueryStreamCalibration(int, IntelStreamCalibration&) override { return false; }
    void GetColorToDepthTransform(float[3], float[9]) override {}
    float GetDistortionCoefficient(int) override { return 0.0f; }
    void GetFrameSizes(int&, int&, int&, int&) override {}
    int ProjectCameraToColor(int count, const float* points, float* pixels) override
    {
        int status = 0;
        for (int i = 0; i < count; ++i) {
            const float* p = points + 3 * i;
            if (!(p[2] > 0.0f)) {
                status = -1;
                continue;
            }
            pixels[2 * i] = m_fx * p[0] / p[2] + m_cx;
            pixels[2 * i + 1] = m_fy * p[1] / p[2] + m_cy;
        }
        return status;
    }
    int ProjectColorToCamera(int, const float*, float*) override { return -1; }
    int MapDepthToColor(int, const float*, float*) override { return -1; }

private:
    float m_fx;
    float m_fy;
    float m_cx;
    float m_cy;
};

} // namespace velmoratest
