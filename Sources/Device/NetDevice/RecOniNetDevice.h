#pragma once

#include "Sources/Device/DeviceWorker.h"
#include "Sources/Device/NetDevice/NetCommands.h"
#include "Sources/Device/NetDevice/NetStream.h"
#include "Sources/Device/NetDevice/RecNetDepthDevice.h"
#include "Sources/Device/RecFrame.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

class RecOniNetDevice;

// Requests and publishes a remote depth sensor's frames in one pass: every
// 100 ms while open, every 1000 ms while closed.
class NetRawWorkerEmiters : public DeviceWorker
{
public:
    explicit NetRawWorkerEmiters(RecOniNetDevice& device)
        : m_device(device)
    {
    }

protected:
    std::chrono::milliseconds Pass() override;

private:
    RecOniNetDevice& m_device;
};

// The depth sensor of a remote capture station (kind 3, NetSensor): colour,
// depth and infrared. The class leaves the parameter, intrinsic and
// distortion operations undefined, so no device of this kind is made; a
// subclass that defines them gets the worker and commands below.
class RecOniNetDevice : public RecNetDepthDevice
{
public:
    RecOniNetDevice(const std::string& serial, NetReceiveBuffer colour, NetReceiveBuffer depth,
                    NetReceiveBuffer infrared, const RecFrameInfo& colourInfo, const RecFrameInfo& depthInfo,
                    const RecFrameInfo& infraredInfo);
    ~RecOniNetDevice() override;

    bool StartListen() override;
    bool EndListen() override;
    RecFrame* GetColorFrame() override { return &m_colorFrame; }
    RecFrame* GetDepthFrame() override { return &m_depthFrame; }
    int GetColorResolution() override { return m_colorResolution; }
    const RecDeviceInfo* GetDeviceInfo() const override { return &m_info; }
    RecDeviceInfo* GetDeviceInfo() override { return &m_info; }
    bool IsListening() override { return m_listening; }
    RecFrame* GetFrame(int streamType) override;
    void RequestNextFrame() override;
    void SaveIntrinsicsToConfig() override {}
    void ClearListeningFlag() override { m_listening = false; }

protected:
    bool OpenImpl(bool flagA, bool flagB, int colorResolution) override;
    void CloseImpl() override;

private:
    friend class NetRawWorkerEmiters;
    std::chrono::milliseconds WorkerPass();
    bool CopyReceived();

    int m_colorResolution = 0;
    std::atomic<bool> m_listening{true};
    RecFrame m_colorFrame;
    RecFrame m_depthFrame;
    RecFrame m_infraredFrame;
    RecDeviceInfo m_info;
    NetStream m_colour;
    NetStream m_depth;
    NetStream m_infrared;
    // Serialises the worker's pass with RequestNextFrame.
    std::mutex m_passMutex;
    NetMismatchLog m_mismatchLog;
    std::unique_ptr<NetRawWorkerEmiters> m_worker;
};
