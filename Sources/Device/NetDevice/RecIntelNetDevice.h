#pragma once

#include "Sources/Device/DeviceWorker.h"
#include "Sources/Device/NetDevice/NetCommands.h"
#include "Sources/Device/NetDevice/NetStream.h"
#include "Sources/Device/NetDevice/RecNetDepthDevice.h"
#include "Sources/Device/RecFrame.h"
#include "Sources/Utils/Network/NetListeners.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

class RecIntelNetDevice;

// Asks the connection for the next frame of a remote Intel camera, one
// request outstanding at a time, every 33 ms while the device is open.
class NetIntelWorkerEmiters : public DeviceWorker
{
public:
    explicit NetIntelWorkerEmiters(RecIntelNetDevice& device)
        : m_device(device)
    {
    }

protected:
    std::chrono::milliseconds Pass() override;

private:
    RecIntelNetDevice& m_device;
};

// Publishes a frame of its device when the connection reports it complete.
class IntelDeviceNetworkListener : public INetDeviceListener
{
public:
    explicit IntelDeviceNetworkListener(RecIntelNetDevice& device)
        : m_device(device)
    {
    }
    void OnFrameReceived(const std::string& serial) override;
    void OnDeviceClosed(const std::string& serial) override;

private:
    RecIntelNetDevice& m_device;
};

// The Intel camera of a remote capture station (kind 10, NetIntel): colour,
// depth, infrared and point-cloud frames filled from the connection's
// receive buffers. Commands go to the remote device through the process's
// multi-device connection, under the holder's lock; without a connection
// they are skipped.
class RecIntelNetDevice : public RecNetDepthDevice
{
public:
    // An outstanding frame request counts as lost after this long.
    static constexpr std::int64_t kLostRequestMs = 2000;

    RecIntelNetDevice(const std::string& serial, NetReceiveBuffer colour, NetReceiveBuffer depth,
                      NetReceiveBuffer infrared, NetReceiveBuffer pointCloud, const RecFrameInfo& colourInfo,
                      const RecFrameInfo& depthInfo, const RecFrameInfo& infraredInfo,
                      const RecFrameInfo& pointCloudInfo);
    ~RecIntelNetDevice() override;

    // The millisecond clock that times outstanding requests (a steady clock
    // unless replaced); replace it only while the device is closed.
    void SetClock(std::function<std::int64_t()> nowMs);

    bool StartListen() override;
    bool EndListen() override;
    RecFrame* GetColorFrame() override { return &m_colorFrame; }
    RecFrame* GetDepthFrame() override { return &m_depthFrame; }
    int GetColorResolution() override { return m_colorResolution; }
    const RecDeviceInfo* GetDeviceInfo() const override { return &m_info; }
    RecDeviceInfo* GetDeviceInfo() override { return &m_info; }
    bool IsListening() override { return m_listening; }
    RecFrame* GetFrame(int streamType) override;
    // Frame-sync mode: asks for the next frame and leaves the bytes received
    // for the previous request in the frames, without telling listeners.
    void RequestNextFrame() override;
    // Ids 0-3 are kept for GetParameter; every pair goes to the remote
    // device as the custom buffer "SensorSpecificParameter".
    bool SetParameter(int id, int value) override;
    bool SetParameterTransient(int id, int value) override { return SetParameter(id, value); }
    void GetIntrinsic(int, float*) override {}
    int GetParameter(int id) override;
    void SaveIntrinsicsToConfig() override {}
    bool IsDistortionCorrectionOn() override { return false; }
    void ClearListeningFlag() override { m_listening = false; }

protected:
    bool OpenImpl(bool flagA, bool flagB, int colorResolution) override;
    void CloseImpl() override;

private:
    friend class NetIntelWorkerEmiters;
    friend class IntelDeviceNetworkListener;

    std::chrono::milliseconds WorkerPass();
    void PublishReceived();
    void RequestEnded() { m_awaitingFrame = false; }
    // Copies the received streams the flags select into the local buffers;
    // the streams copied are marked. Under the buffer mutex.
    void CopySelectedStreams(bool& colour, bool& infrared, bool& depth, bool& pointCloud);

    int m_colorResolution = 0;
    std::atomic<bool> m_listening{true};
    RecFrame m_colorFrame;
    RecFrame m_depthFrame;
    RecFrame m_infraredFrame;
    RecFrame m_pointCloudFrame;
    RecDeviceInfo m_info;
    NetStream m_colour;
    NetStream m_depth;
    NetStream m_infrared;
    NetStream m_pointCloud;
    std::atomic<int> m_parameters[4] = {{16}, {1}, {7}, {100}};
    std::atomic<bool> m_awaitingFrame{false};
    std::atomic<std::int64_t> m_requestSentAt{0};
    std::function<std::int64_t()> m_nowMs;
    // The receiving thread and RequestNextFrame both write the local buffers.
    std::mutex m_bufferMutex;
    NetMismatchLog m_mismatchLog;
    std::unique_ptr<IntelDeviceNetworkListener> m_listener;
    std::unique_ptr<NetIntelWorkerEmiters> m_worker;
};
