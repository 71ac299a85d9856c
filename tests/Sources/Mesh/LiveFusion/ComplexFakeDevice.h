/*
 * Stands in for a depth camera whose frames a test pushes by hand. A test fills a FrameBytes,
 * takes a ComplexFrame from View and passes it to Deliver, which calls the registered listeners
 * before it returns. One mutex guards the listener list, and the switches a test flips while other
 * threads read them are atomic.
 */
#pragma once

// The device core's FakeDevice with what live fusion and the face
// processor ask of a depth camera: frame sizes, depth intrinsics, the
// complex-frame listener list, the face module switch and a scripted face.
#include "Sources/Device/ComplexFrame.h"
#include "Sources/Device/ComplexFrameListeners.h"
#include "Sources/Mesh/LiveFusion/FaceTracking.h"
#include "tests/Sources/Device/FakeDevice.h"

#include <array>
#include <atomic>
#include <mutex>
#include <vector>

namespace livetest {

class ComplexFakeDevice : public velmoratest::FakeDevice, public IFaceTrackingSource
{
public:
    ComplexFakeDevice(const std::string& serial, int colourWidth, int colourHeight, int depthWidth, int depthHeight,
                      std::array<float, 4> intrinsics = {1, 1, 0, 0}, std::int32_t kind = 9)
        : velmoratest::FakeDevice(serial, kind)
        , m_intrinsics(intrinsics)
    {
        // Both frames get their format here, so their sizes are known before any data arrives.
        RecFrameInfo colour;
        colour.Init(serial, colourWidth, colourHeight, RecFrameInfo::Rgb24, RecFrameInfo::ColorStream);
        GetColorFrame()->SetFormat(this, colour);
        RecFrameInfo depth;
        depth.Init(serial, depthWidth, depthHeight, RecFrameInfo::Depth16, RecFrameInfo::DepthStream);
        GetDepthFrame()->SetFormat(this, depth);
    }

    void GetIntrinsic(int code, float* out) override
    {
        // Codes 42 to 45 pick elements 0 to 3, so code 44 reads m_intrinsics[2]. Any other code
        // leaves *out as the caller set it.
        if (code >= 42 && code <= 45)
            *out = m_intrinsics[size_t(code - 42)];
    }
    void AddComplexFrameListener(IComplexFrameListener* listener, bool append) override
    {
        std::lock_guard<std::mutex> hold(m_lock);
        complexframes::AddListener(m_listeners, listener, append);
    }
    void RemoveComplexFrameListener(IComplexFrameListener* listener) override
    {
        std::lock_guard<std::mutex> hold(m_lock);
        complexframes::RemoveListener(m_listeners, listener);
    }
    size_t ListenerCount()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_listeners.size();
    }
    // Calls every listener in list order on this thread, as a stream
    // thread does.
    void Deliver(const ComplexFrame& frame)
    {
        // The lock is held during the callbacks, so a removal on another thread waits until the
        // delivery ends. A listener must not add or remove listeners on this device from inside
        // its callback, as the mutex is not recursive.
        std::lock_guard<std::mutex> hold(m_lock);
        for (IComplexFrameListener* listener : m_listeners)
            listener->OnComplexFrame(&frame);
    }

    bool IsDistortionCorrectionOn() override { return distortionCorrection; }
    // True only if all asked bits are set: with modes 5, bits 4 gives true and bits 6 gives false.
    // Asking for 0 is true.
    bool IsModeEnabled(int bits) override { return (bits & ~modes.load()) == 0; }
    bool HasFace() override { return faceFound; }
    bool IsFaceCentered() override { return faceCentred; }
    void GetFaceRect(float topLeft[2], float bottomRight[2]) override
    {
        topLeft[0] = faceRect[0];
        topLeft[1] = faceRect[1];
        bottomRight[0] = faceRect[2];
        bottomRight[1] = faceRect[3];
    }

    std::atomic<int> modes{0};
    std::atomic<bool> distortionCorrection{false};
    std::atomic<bool> faceFound{false};
    std::atomic<bool> faceCentred{false};
    // Top left pair, then bottom right pair. Unlike the switches above it is not atomic, so set it
    // while no other thread reads it.
    std::array<float, 4> faceRect{0, 0, 0, 0};

private:
    std::array<float, 4> m_intrinsics;
    std::mutex m_lock;
    // Not owned: a listener must be removed before it is destroyed.
    std::vector<IComplexFrameListener*> m_listeners;
};

// A frame of the device's sizes: colour RGB bytes, depth millimetres.
struct FrameBytes
{
    int colourWidth = 0, colourHeight = 0, depthWidth = 0, depthHeight = 0;
    std::vector<std::uint8_t> colour;
    std::vector<std::uint16_t> depth;
    std::vector<float> colourToDepth; // normalised (column, row) per colour pixel
    // The frame borrows the vectors' memory, so it is valid only until they are resized or
    // destroyed. Byte counts come from the vectors and not from the sizes: 8 depth values give 16
    // bytes. An empty vector gives a null pointer and 0 bytes.
    ComplexFrame View()
    {
        ComplexFrame frame;
        frame.colourWidth = colourWidth;
        frame.colourHeight = colourHeight;
        frame.depthWidth = depthWidth;
        frame.depthHeight = depthHeight;
        frame.colour = colour.empty() ? nullptr : colour.data();
        frame.colourBytes = std::int32_t(colour.size());
        frame.depth = depth.empty() ? nullptr : depth.data();
        frame.depthBytes = std::int32_t(depth.size() * 2);
        frame.inverseUVMap = colourToDepth.empty() ? nullptr : colourToDepth.data();
        frame.inverseUVBytes = std::int32_t(colourToDepth.size() * 4);
        return frame;
    }
};

} // namespace livetest
