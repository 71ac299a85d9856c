#pragma once

// A fake Intel camera for the feeder and view tests: it keeps complex-frame
// listeners like the real one and announces complex frames to them under
// the list's lock; and the buffers of one such frame.
#include "Sources/Device/ComplexFrame.h"
#include "Sources/Device/ComplexFrameListeners.h"
#include "tests/Sources/Device/FakeDevice.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace feedertest {

class ComplexDevice : public velmoratest::FakeDevice
{
public:
    // Camera model as RecIntelDevice reports it (3: not an Intel model).
    ComplexDevice(const std::string& identifier, int kind, int cameraModel = 3)
        : FakeDevice(identifier, kind)
        , m_model(cameraModel)
    {
    }

    int GetCameraModel() const override { return m_model; }
    void AddComplexFrameListener(IComplexFrameListener* listener, bool append) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        complexframes::AddListener(m_listeners, listener, append);
    }
    void RemoveComplexFrameListener(IComplexFrameListener* listener) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        complexframes::RemoveListener(m_listeners, listener);
    }
    void Announce(const ComplexFrame& frame)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (IComplexFrameListener* listener : m_listeners)
            listener->OnComplexFrame(&frame);
    }
    std::size_t ListenerCount()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_listeners.size();
    }

private:
    int m_model;
    std::mutex m_mutex;
    std::vector<IComplexFrameListener*> m_listeners;
};

// One complex frame of a live camera: colour RGB, depth in millimetres, the
// colour-to-depth map in depth-texture coordinates, each filled with one
// value for the test to change as it likes.
struct ComplexBuffers
{
    ComplexBuffers(int cw, int ch, int dw, int dh, std::uint8_t colourByte = 9, std::uint16_t depthMm = 700)
        : colour(std::size_t(cw) * ch * 3, colourByte)
        , depth(std::size_t(dw) * dh, depthMm)
        , map(std::size_t(cw) * ch * 2, 0.5f)
    {
        frame.colour = colour.data();
        frame.depth = depth.data();
        frame.inverseUVMap = map.data();
        frame.colourWidth = cw;
        frame.colourHeight = ch;
        frame.colourBytes = cw * ch * 3;
        frame.depthWidth = dw;
        frame.depthHeight = dh;
        frame.depthBytes = dw * dh * 2;
        frame.inverseUVBytes = cw * ch * 8;
    }
    void FillColour(std::uint8_t r, std::uint8_t g, std::uint8_t b)
    {
        for (std::size_t i = 0; i + 2 < colour.size(); i += 3) {
            colour[i] = r;
            colour[i + 1] = g;
            colour[i + 2] = b;
        }
    }
    std::vector<std::uint8_t> colour;
    std::vector<std::uint16_t> depth;
    std::vector<float> map;
    ComplexFrame frame;
};

} // namespace feedertest
