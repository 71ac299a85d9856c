#include "Sources/Device/NetDevice/RecOniNetDevice.h"

#include "Sources/Device/NetDevice/HolderLock.h"
#include "Sources/Device/NetDevice/NetCommands.h"
#include "Sources/Device/NetDevice/NetDeviceSupport.h"
#include "Sources/Utils/Network/Connection.h"

#include <thread>

namespace {

constexpr std::chrono::milliseconds kOpenPeriod(100);
constexpr std::chrono::milliseconds kClosedPeriod(1000);

} // namespace

std::chrono::milliseconds NetRawWorkerEmiters::Pass()
{
    return m_device.WorkerPass();
}

RecOniNetDevice::RecOniNetDevice(const std::string& serial, NetReceiveBuffer colour, NetReceiveBuffer depth,
                                 NetReceiveBuffer infrared, const RecFrameInfo& colourInfo,
                                 const RecFrameInfo& depthInfo, const RecFrameInfo& infraredInfo)
    : RecNetDepthDevice(serial, false)
    , m_info(serial, RecDeviceInfo::DeviceType::NetSensor)
    , m_colour(colour, netdevice::WithIdentifier(colourInfo, serial))
    , m_depth(depth, netdevice::WithIdentifier(depthInfo, serial))
    , m_infrared(infrared, netdevice::WithIdentifier(infraredInfo, serial))
{
    m_colorFrame.SetFormat(this, m_colour.Info());
    m_depthFrame.SetFormat(this, m_depth.Info());
    m_infraredFrame.SetFormat(this, m_infrared.Info());
    // The station has sent a first frame with its announcement.
    m_colour.CopyReceived(nullptr);
    m_depth.CopyReceived(nullptr);
    m_worker = std::make_unique<NetRawWorkerEmiters>(*this);
    m_worker->Restart();
}

RecOniNetDevice::~RecOniNetDevice()
{
    m_worker->StopAndWait();
    Close();
}

bool RecOniNetDevice::StartListen()
{
    if (!m_listening) {
        ConnectionLockGuard holder;
        Connection* connection = holder.Get();
        if (connection && connection->IsFrameSyncMode())
            connection->StartListen(m_info.Identifier());
    }
    m_listening = true;
    return true;
}

bool RecOniNetDevice::EndListen()
{
    if (m_listening) {
        ConnectionLockGuard holder;
        Connection* connection = holder.Get();
        if (connection && connection->IsFrameSyncMode())
            connection->EndListen(m_info.Identifier());
    }
    m_listening = false;
    return true;
}

RecFrame* RecOniNetDevice::GetFrame(int streamType)
{
    switch (streamType) {
    case InfraredStream: return &m_infraredFrame;
    case ColorStream: return &m_colorFrame;
    case DepthStream: return &m_depthFrame;
    default: return nullptr;
    }
}

bool RecOniNetDevice::OpenImpl(bool, bool, int colorResolution)
{
    m_worker->Wake();
    m_colorResolution = colorResolution;
    m_streams.Set(ColorStream, true);
    m_streams.Set(DepthStream, true);
    m_emitterEnabled = true;
    return true;
}

void RecOniNetDevice::CloseImpl()
{
    m_colorFrame.ClearListeners();
    m_depthFrame.ClearListeners();
    m_infraredFrame.ClearListeners();
}

bool RecOniNetDevice::CopyReceived()
{
    bool mismatch = false;
    bool any = false;
    if (m_streams.IsOn(ColorStream)) {
        m_colour.CopyReceived(&mismatch);
        any |= mismatch;
    } else if (m_streams.IsOn(InfraredStream)) {
        m_infrared.CopyReceived(&mismatch);
        any |= mismatch;
    }
    m_depth.CopyReceived(&mismatch);
    any |= mismatch;
    if (any)
        m_mismatchLog.Report(m_info.Identifier());
    return !any;
}

std::chrono::milliseconds RecOniNetDevice::WorkerPass()
{
    const std::chrono::milliseconds pause = IRecDeviceImpl::IsOpened() ? kOpenPeriod : kClosedPeriod;
    if (!m_colour.HasLocal() || !m_depth.HasLocal())
        return pause;
    std::lock_guard<std::mutex> lock(m_passMutex);
    bool whole = true;
    {
        HolderTryLock holder;
        Connection* connection = holder.Get();
        if (connection && !connection->IsShotInProgress() && !connection->IsFrameSyncMode() &&
            !connection->IsNetShotInProgress() && connection->GetDeviceState(m_info.Identifier()) == 0 &&
            connection->RequestNextFrame(m_info.Identifier(), false))
            whole = CopyReceived();
    }
    // A pass whose bytes did not arrive whole publishes nothing.
    if (!whole)
        return pause;
    if (m_streams.IsOn(ColorStream))
        m_colorFrame.SetData(m_colour.Local().data(), m_colour.ByteCount());
    else if (m_streams.IsOn(InfraredStream))
        m_infraredFrame.SetData(m_infrared.Local().data(), m_infrared.ByteCount());
    m_depthFrame.SetData(m_depth.Local().data(), m_depth.ByteCount());
    return pause;
}

void RecOniNetDevice::RequestNextFrame()
{
    std::lock_guard<std::mutex> lock(m_passMutex);
    ConnectionLockGuard holder;
    Connection* connection = holder.Get();
    if (!connection || !connection->IsFrameSyncMode() || !m_listening)
        return;
    // The station needs this long to have its frame ready.
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    if (!connection->RequestNextFrame(m_info.Identifier(), true) || !IRecDeviceImpl::IsOpened())
        return;
    if (!CopyReceived())
        return;
    if (m_streams.IsOn(ColorStream))
        m_colorFrame.ReplaceData(m_colour.Local().data(), m_colour.ByteCount());
    else if (m_streams.IsOn(InfraredStream))
        m_infraredFrame.ReplaceData(m_infrared.Local().data(), m_infrared.ByteCount());
    m_depthFrame.ReplaceData(m_depth.Local().data(), m_depth.ByteCount());
}
