/*
 * Stands in for capture hardware with cameras described as plain data. Each backend instance keeps
 * its own size, open flag and frame number per camera, while counters and last settings live in
 * one shared ScriptedCameras object that a test can read from outside. A camera delivers frames
 * only between a successful SetupDevice and StopDevice.
 */
#pragma once

#include "Sources/Device/Webcam/CaptureBackend.h"

#include <opencv2/core.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace velmoratest {

// The cameras every ScriptedCaptureBackend instance drives. A camera
// accepts a set-up at its own size (0 x 0: set-up fails) and delivers a
// moving pattern, bottom-up as DirectShow hands rows out: the delivered
// pixel of column x in delivered row i is B = x, G = i, R = the camera's
// frame number.
struct ScriptedCamera
{
    std::string name;
    std::string devicePath;
    int width = 8;
    int height = 4;
    // After the probe, set-ups report this size instead (0: the same).
    int widthAfterProbe = 0;
};

class ScriptedCameras
{
public:
    explicit ScriptedCameras(std::vector<ScriptedCamera> cameras)
        : cameras(std::move(cameras))
    {
    }

    // Const, so threads may read it without the lock, and the state vector sized from it stays in
    // step.
    const std::vector<ScriptedCamera> cameras;
    std::atomic<int> setups{0};
    std::atomic<int> stops{0};
    std::atomic<int> idealRate{0};
    // Stays -1 until a focus value is set.
    std::atomic<long> focusValue{-1};
    std::atomic<long> focusFlags{-1};

    void CountGrab()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_grabs;
        }
        m_grabbed.notify_all();
    }
    // Waits for `count` grabs in all (a generous safety limit).
    bool WaitForGrabs(int count)
    {
        // The count runs from the creation of this object, not from this call, so a number already
        // reached returns at once. False means the time ran out.
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_grabbed.wait_for(lock, std::chrono::seconds(20), [&] { return m_grabs >= count; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_grabbed;
    int m_grabs = 0;
};

class ScriptedCaptureBackend : public CaptureBackend
{
public:
    // m_state is sized through the member, since the parameter has already been moved from; this
    // relies on m_cameras being declared first.
    explicit ScriptedCaptureBackend(std::shared_ptr<ScriptedCameras> cameras)
        : m_cameras(std::move(cameras))
        , m_state(m_cameras->cameras.size())
    {
    }

    // Each call makes a backend with fresh state, while the captured pointer keeps the shared
    // cameras alive.
    static CaptureBackendMaker Maker(const std::shared_ptr<ScriptedCameras>& cameras)
    {
        return [cameras] { return std::make_unique<ScriptedCaptureBackend>(cameras); };
    }

    std::vector<CaptureDeviceDescription> ListDevices() override
    {
        std::vector<CaptureDeviceDescription> list;
        for (const ScriptedCamera& camera : m_cameras->cameras)
            list.push_back({camera.name, camera.devicePath});
        return list;
    }
    void SetIdealFrameRate(int, int rate) override { m_cameras->idealRate = rate; }
    bool SetupDevice(int index, int, int, int) override
    {
        const ScriptedCamera& camera = m_cameras->cameras.at(std::size_t(index));
        State& state = m_state.at(std::size_t(index));
        // The number of set-ups is shared by all cameras and backends: only the very first one
        // counts as the probe. With width 8 and widthAfterProbe 16, the first gives 8 and the next
        // 16.
        const bool afterProbe = m_cameras->setups.fetch_add(1) > 0 && camera.widthAfterProbe > 0;
        state.width = afterProbe ? camera.widthAfterProbe : camera.width;
        state.height = camera.height;
        state.open = state.width > 0 && state.height > 0;
        return state.open;
    }
    bool SetCameraControl(int, int property, long value, long flags, bool) override
    {
        if (property == kFocusProperty) {
            m_cameras->focusValue = value;
            m_cameras->focusFlags = flags;
        }
        return true;
    }
    int Width(int index) const override { return m_state.at(std::size_t(index)).width; }
    int Height(int index) const override { return m_state.at(std::size_t(index)).height; }
    bool IsFrameNew(int index) override
    {
        // Counted before the open check, so polling a closed camera is a grab too.
        m_cameras->CountGrab();
        State& state = m_state.at(std::size_t(index));
        if (!state.open)
            return false;
        ++state.frameNumber;
        return true;
    }
    bool Retrieve(int index, cv::Mat& bgr, RowOrder& order) override
    {
        const State& state = m_state.at(std::size_t(index));
        if (!state.open)
            return false;
        bgr.create(state.height, state.width, CV_8UC3);
        // Each value is cut to a byte: frame 256 gives R = 0.
        for (int row = 0; row < state.height; ++row) {
            for (int x = 0; x < state.width; ++x)
                bgr.at<cv::Vec3b>(row, x) = cv::Vec3b(std::uint8_t(x), std::uint8_t(row), std::uint8_t(state.frameNumber));
        }
        order = RowOrder::BottomUp;
        return true;
    }
    void StopDevice(int index) override
    {
        // Counts every call, even for a camera that is not open.
        ++m_cameras->stops;
        m_state.at(std::size_t(index)).open = false;
    }

private:
    struct State
    {
        int width = 0;
        int height = 0;
        bool open = false;
        int frameNumber = 0;
    };
    std::shared_ptr<ScriptedCameras> m_cameras;
    std::vector<State> m_state;
};

} // namespace velmoratest
