#include "Sources/Device/NetDevice/NetCommands.h"

#include "Sources/Device/IRecDevice.h"
#include "Sources/Utils/Network/Connection.h"
#include "Sources/Utils/Network/MultiDeviceConnection.h"

namespace netdevice {

void ChangeEmitterEnabled(std::atomic<bool>& current, bool enabled, const std::string& serial)
{
    if (enabled != current) {
        ConnectionLockGuard holder;
        if (Connection* connection = holder.Get()) {
            if (enabled)
                connection->SetEmitterEnable(serial);
            else
                connection->SetEmitterDisable(serial);
        }
    }
    current = enabled;
}

void ChangeEmitterAllowed(std::atomic<bool>& current, bool allowed, const std::string& serial)
{
    if (allowed != current) {
        ConnectionLockGuard holder;
        if (Connection* connection = holder.Get()) {
            if (allowed)
                connection->AllowUseEmitter(serial);
            else
                connection->DisallowUseEmitter(serial);
        }
    }
    current = allowed;
}

bool SendStreamCommand(int streamType, bool start, const std::string& serial)
{
    using Send = void (Connection::*)(const std::string&);
    Send send = nullptr;
    switch (streamType) {
    case IRecDevice::ColorStream: send = start ? &Connection::StartColorStream : &Connection::StopColorStream; break;
    case IRecDevice::DepthStream: send = start ? &Connection::StartDepthStream : &Connection::StopDepthStream; break;
    case IRecDevice::InfraredStream: send = start ? &Connection::StartIRStream : &Connection::StopIRStream; break;
    case IRecDevice::PointCloudStream:
        send = start ? &Connection::StartPointCloudStream : &Connection::StopPointCloudStream;
        break;
    default: return false;
    }
    ConnectionLockGuard holder;
    Connection* connection = holder.Get();
    if (!connection)
        return false;
    (connection->*send)(serial);
    return true;
}

std::atomic<bool>* StreamSwitches::Flag(int streamType)
{
    switch (streamType) {
    case IRecDevice::InfraredStream: return &m_infrared;
    case IRecDevice::ColorStream: return &m_colour;
    case IRecDevice::DepthStream: return &m_depth;
    case IRecDevice::PointCloudStream: return m_hasPointCloud ? &m_pointCloud : nullptr;
    default: return nullptr;
    }
}

void StreamSwitches::Start(int streamType, const std::string& serial)
{
    std::atomic<bool>* flag = Flag(streamType);
    if (flag && SendStreamCommand(streamType, true, serial))
        *flag = true;
}

void StreamSwitches::Stop(int streamType, const std::string& serial)
{
    std::atomic<bool>* flag = Flag(streamType);
    if (flag && SendStreamCommand(streamType, false, serial))
        *flag = false;
}

bool StreamSwitches::IsOn(int streamType) const
{
    const std::atomic<bool>* flag = Flag(streamType);
    return flag && *flag;
}

void StreamSwitches::Set(int streamType, bool on)
{
    if (std::atomic<bool>* flag = Flag(streamType))
        *flag = on;
}

} // namespace netdevice
