#pragma once

#include "Sources/Device/DeviceWorker.h"
#include "Sources/Device/IRecDeviceImpl.h"
#include "Sources/Device/RecFrame.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class RecCanonNetDevice;

// Takes over each new picture of a remote Canon camera and publishes the
// last one taken over at every pass (every 2000 ms).
class CanonNetTakeShotThread : public DeviceWorker
{
public:
    CanonNetTakeShotThread(RecCanonNetDevice& device, std::chrono::milliseconds period)
        : m_device(device)
        , m_period(period)
    {
    }

protected:
    std::chrono::milliseconds Pass() override;

private:
    RecCanonNetDevice& m_device;
    const std::chrono::milliseconds m_period;
};

// The Canon camera of a remote capture station (kind 5, NetCanon): photos
// (the picture file bytes) on the colour frame; the depth frame stays empty.
class RecCanonNetDevice : public IRecDeviceImpl
{
public:
    // picture: the connection's picture buffer (not owned) holding byteCount
    // bytes, or null. period: the take-shot thread's pause.
    RecCanonNetDevice(const std::string& serial, const std::uint8_t* picture, const RecFrameInfo& colourInfo,
                      std::size_t byteCount, std::chrono::milliseconds period = std::chrono::milliseconds(2000));
    ~RecCanonNetDevice() override;

    // The connection's receiving thread: a complete new picture has arrived.
    void SetReceivedPicture(const std::uint8_t* picture, std::size_t byteCount);

    bool StartListen() override
    {
        m_listening = true;
        return true;
    }
    bool EndListen() override
    {
        m_listening = false;
        return true;
    }
    RecFrame* GetColorFrame() override { return &m_colorFrame; }
    RecFrame* GetDepthFrame() override { return &m_depthFrame; }
    int GetColorResolution() override { return m_colorResolution; }
    const RecDeviceInfo* GetDeviceInfo() const override { return &m_info; }
    RecDeviceInfo* GetDeviceInfo() override { return &m_info; }
    bool IsListening() override { return m_listening; }
    RecFrame* GetFrame(int streamType) override;
    bool StartStream(int streamType) override;
    bool IsStreamStarted(int streamType) override { return streamType == ColorStream && m_colorOn; }
    bool StopStream(int streamType) override;
    void SetEmitterEnabled(bool) override {}
    bool IsEmitterEnabled() override { return false; }
    void SetEmitterAllowed(bool) override {}
    bool IsEmitterAllowed() override { return false; }
    void RequestNextFrame() override;
    bool SetParameter(int, int) override { return true; }
    bool SetParameterTransient(int, int) override { return true; }
    void GetIntrinsic(int, float*) override {}
    int GetParameter(int) override { return 0; }
    void SaveIntrinsicsToConfig() override {}
    bool IsDistortionCorrectionOn() override { return false; }
    void ClearListeningFlag() override { m_listening = false; }

protected:
    bool OpenImpl(bool flagA, bool flagB, int colorResolution) override;
    void CloseImpl() override;

private:
    friend class CanonNetTakeShotThread;
    void TakeShotPass();
    // Copies the handed-over picture into the shot buffer and clears the
    // new-picture flag. Under the shot mutex.
    void TakeOverPicture();

    int m_colorResolution = 0;
    std::atomic<bool> m_listening{true};
    RecFrame m_colorFrame;
    RecFrame m_depthFrame;
    RecDeviceInfo m_info;
    std::atomic<bool> m_colorOn{false};
    // The handover from the receiving thread.
    std::mutex m_pictureMutex;
    const std::uint8_t* m_picture = nullptr;
    std::size_t m_pictureBytes = 0;
    bool m_newPicture = true;
    // Keeps the take-shot thread and RequestNextFrame apart.
    std::mutex m_shotMutex;
    std::vector<std::uint8_t> m_shot;
    std::mutex m_threadMutex;
    bool m_threadRunning = false;
    std::unique_ptr<CanonNetTakeShotThread> m_thread;
};
