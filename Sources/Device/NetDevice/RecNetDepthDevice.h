#pragma once

#include "Sources/Device/IRecDeviceImpl.h"
#include "Sources/Device/NetDevice/NetCommands.h"

#include <atomic>
#include <string>

// What the remote depth devices (NetIntel, the remote sensor) share: their
// stream switches and emitter flags, whose changes are sent to the station
// under the device's serial.
class RecNetDepthDevice : public IRecDeviceImpl
{
public:
    bool StartStream(int streamType) override;
    bool IsStreamStarted(int streamType) override { return m_streams.IsOn(streamType); }
    bool StopStream(int streamType) override;
    void SetEmitterEnabled(bool enabled) override;
    bool IsEmitterEnabled() override { return m_emitterEnabled; }
    void SetEmitterAllowed(bool allowed) override;
    bool IsEmitterAllowed() override { return m_emitterAllowed; }

protected:
    RecNetDepthDevice(const std::string& serial, bool hasPointCloud) : m_streams(hasPointCloud), m_serial(serial) {}

    netdevice::StreamSwitches m_streams;
    std::atomic<bool> m_emitterAllowed{true};
    std::atomic<bool> m_emitterEnabled{false};

private:
    const std::string m_serial;
};
