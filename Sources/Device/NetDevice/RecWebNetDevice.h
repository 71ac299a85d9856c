#pragma once

#include "Sources/Device/DeviceWorker.h"
#include "Sources/Device/IRecDeviceImpl.h"
#include "Sources/Device/NetDevice/NetStream.h"
#include "Sources/Device/RecFrame.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

class Connection;
class RecWebNetDevice;

// Requests and publishes a remote webcam's pictures in one pass: every
// 100 ms while open, every 1000 ms while closed.
class NetWebWorkerEmiters : public DeviceWorker
{
public:
    explicit NetWebWorkerEmiters(RecWebNetDevice& device)
        : m_device(device)
    {
    }

protected:
    std::chrono::milliseconds Pass() override;

private:
    RecWebNetDevice& m_device;
};

// The webcam of a remote capture station (kind 4, NetWeb): colour only. Like
// the remote sensor it leaves the parameter, intrinsic and distortion
// operations undefined, so no device of this kind is made.
class RecWebNetDevice : public IRecDeviceImpl
{
public:
    RecWebNetDevice(const std::string& serial, NetReceiveBuffer colour, const RecFrameInfo& colourInfo);
    ~RecWebNetDevice() override;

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
    void SaveIntrinsicsToConfig() override {}
    void ClearListeningFlag() override { m_listening = false; }

protected:
    bool OpenImpl(bool flagA, bool flagB, int colorResolution) override;
    void CloseImpl() override;

private:
    friend class NetWebWorkerEmiters;
    std::chrono::milliseconds WorkerPass();
    // Whether the connection may be asked for a picture now.
    bool MayRequest(Connection& connection);

    int m_colorResolution = 0;
    std::atomic<bool> m_listening{true};
    RecFrame m_colorFrame;
    RecFrame m_depthFrame;
    RecDeviceInfo m_info;
    NetStream m_colour;
    std::atomic<bool> m_colorOn{false};
    std::mutex m_lock;
    NetMismatchLog m_mismatchLog;
    std::unique_ptr<NetWebWorkerEmiters> m_worker;
};
