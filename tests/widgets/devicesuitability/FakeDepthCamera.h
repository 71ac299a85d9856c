#pragma once

#include "tests/Sources/Device/FakeDevice.h"

#include <atomic>

namespace velmoratest {

// A depth camera of any kind that answers a chosen Intel camera model and
// keeps its colour-mode bits; counts the mode switches.
class FakeDepthCamera : public FakeDevice
{
public:
    FakeDepthCamera(const std::string& identifier, std::int32_t kind, int cameraModel = 3)
        : FakeDevice(identifier, kind)
        , m_cameraModel(cameraModel)
    {
    }

    int GetCameraModel() const override { return m_cameraModel; }
    void EnableModes(int bits) override
    {
        ++enableModesCalls;
        modeBits |= bits;
    }
    void DisableModes(int bits) override { modeBits &= ~bits; }
    bool IsModeEnabled(int bits) override { return (modeBits & bits) == bits; }

    std::atomic<int> modeBits{0};
    std::atomic<int> enableModesCalls{0};

private:
    int m_cameraModel;
};

} // namespace velmoratest
