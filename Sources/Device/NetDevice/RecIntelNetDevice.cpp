#include "Sources/Device/NetDevice/RecIntelNetDevice.h"

#include "Sources/Device/NetDevice/HolderLock.h"
#include "Sources/Device/NetDevice/NetCommands.h"
#include "Sources/Device/NetDevice/NetDeviceSupport.h"
#include "Sources/Utils/Network/Connection.h"

#include <cstring>

using netdevice::WithIdentifier;

namespace {

constexpr std::chrono::milliseconds kOpenPeriod(33);
constexpr std::chrono::milliseconds kClosedPeriod(1000);
const char* const kParameterBufferName = "SensorSpecificParameter";

void AppendInt32LittleEndian(std::vector<std::uint8_t>& out, std::int32_t value)
{
    const std::uint32_t bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(bits >> shift));
}

} // namespace

std::chrono::milliseconds NetIntelWorkerEmiters::Pass()
{
    return m_device.WorkerPass();
}

void IntelDeviceNetworkListener::OnFrameReceived(const std::string& serial)
{
    if (serial == m_device.m_info.Identifier())
        m_device.PublishReceived();
}

void IntelDeviceNetworkListener::OnDeviceClosed(const std::string& serial)
{
    if (serial == m_device.m_info.Identifier())
        m_device.RequestEnded();
}

RecIntelNetDevice::RecIntelNetDevice(const std::string& serial, NetReceiveBuffer colour, NetReceiveBuffer depth,
                                     NetReceiveBuffer infrared, NetReceiveBuffer pointCloud,
                                     const RecFrameInfo& colourInfo, const RecFrameInfo& depthInfo,
                                     const RecFrameInfo& infraredInfo, const RecFrameInfo& pointCloudInfo)
    : RecNetDepthDevice(serial, true)
    , m_info(serial, RecDeviceInfo::DeviceType::NetIntel)
    , m_colour(colour, WithIdentifier(colourInfo, serial))
    , m_depth(depth, WithIdentifier(depthInfo, serial))
    , m_infrared(infrared, WithIdentifier(infraredInfo, serial))
    , m_pointCloud(pointCloud, WithIdentifier(pointCloudInfo, serial))
    , m_nowMs(&netdevice::SteadyNowMs)
{
    m_colorFrame.SetFormat(this, m_colour.Info());
    m_depthFrame.SetFormat(this, m_depth.Info());
    m_infraredFrame.SetFormat(this, m_infrared.Info());
    m_pointCloudFrame.SetFormat(this, m_pointCloud.Info());
    m_listener = std::make_unique<IntelDeviceNetworkListener>(*this);
    {
        ConnectionLockGuard holder;
        if (Connection* connection = holder.Get())
            connection->AddNetDevice(m_listener.get());
    }
    m_worker = std::make_unique<NetIntelWorkerEmiters>(*this);
    m_worker->Restart();
}

RecIntelNetDevice::~RecIntelNetDevice()
{
    {
        ConnectionLockGuard holder;
        if (Connection* connection = holder.Get())
            connection->RemoveNetDevice(m_listener.get());
    }
    m_worker->StopAndWait();
    Close();
}

void RecIntelNetDevice::SetClock(std::function<std::int64_t()> nowMs)
{
    m_nowMs = nowMs ? std::move(nowMs) : std::function<std::int64_t()>(&netdevice::SteadyNowMs);
}

bool RecIntelNetDevice::StartListen()
{
    if (!m_listening) {
        ConnectionLockGuard holder;
        if (Connection* connection = holder.Get())
            connection->StartListen(m_info.Identifier());
    }
    m_listening = true;
    return true;
}

bool RecIntelNetDevice::EndListen()
{
    if (m_listening) {
        ConnectionLockGuard holder;
        if (Connection* connection = holder.Get())
            connection->EndListen(m_info.Identifier());
    }
    m_listening = false;
    return true;
}

RecFrame* RecIntelNetDevice::GetFrame(int streamType)
{
    switch (streamType) {
    case InfraredStream: return &m_infraredFrame;
    case ColorStream: return &m_colorFrame;
    case DepthStream: return &m_depthFrame;
    case PointCloudStream: return &m_pointCloudFrame;
    default: return nullptr;
    }
}

bool RecIntelNetDevice::SetParameter(int id, int value)
{
    if (id >= 0 && id < 4)
        m_parameters[id] = value;
    ConnectionLockGuard holder;
    if (Connection* connection = holder.Get()) {
        std::vector<std::uint8_t>& buffer = connection->GetCustomBuffer(m_info.Identifier());
        buffer.clear();
        AppendInt32LittleEndian(buffer, id);
        AppendInt32LittleEndian(buffer, value);
        connection->WriteCustomBuffer(kParameterBufferName, m_info.Identifier());
    }
    return true;
}

int RecIntelNetDevice::GetParameter(int id)
{
    return id >= 0 && id < 4 ? m_parameters[id].load() : 0;
}

bool RecIntelNetDevice::OpenImpl(bool, bool, int colorResolution)
{
    m_worker->Wake();
    m_colorResolution = colorResolution;
    m_streams.Set(ColorStream, true);
    m_streams.Set(DepthStream, true);
    m_emitterEnabled = true;
    return true;
}

void RecIntelNetDevice::CloseImpl()
{
    m_colorFrame.ClearListeners();
    m_depthFrame.ClearListeners();
    m_infraredFrame.ClearListeners();
    m_pointCloudFrame.ClearListeners();
}

std::chrono::milliseconds RecIntelNetDevice::WorkerPass()
{
    if (!IRecDeviceImpl::IsOpened())
        return kClosedPeriod;
    if (m_awaitingFrame) {
        // A frame that never comes (a lost packet, a station gone quiet)
        // must not stop the stream for good.
        if (m_nowMs() - m_requestSentAt < kLostRequestMs)
            return kOpenPeriod;
        m_awaitingFrame = false;
    }
    if (!m_colour.HasLocal() || !m_depth.HasLocal())
        return kOpenPeriod;
    HolderTryLock holder;
    Connection* connection = holder.Get();
    if (!connection || connection->IsLiveViewStopped() || connection->IsShotInProgress() ||
        connection->IsFrameSyncMode() || connection->IsNetShotInProgress() ||
        connection->GetDeviceState(m_info.Identifier()) != 0)
        return kOpenPeriod;
    // Marked before sending: the frame may complete before the call returns.
    m_requestSentAt = m_nowMs();
    m_awaitingFrame = true;
    if (!connection->RequestNextFrame(m_info.Identifier(), false))
        m_awaitingFrame = false;
    return kOpenPeriod;
}

void RecIntelNetDevice::CopySelectedStreams(bool& colour, bool& infrared, bool& depth, bool& pointCloud)
{
    colour = infrared = depth = pointCloud = false;
    bool mismatch = false;
    bool any = false;
    if (m_colour.HasReceived() && m_depth.HasReceived() && m_streams.IsOn(ColorStream)) {
        colour = m_colour.CopyReceived(&mismatch);
        any |= mismatch;
        depth = m_depth.CopyReceived(&mismatch);
        any |= mismatch;
    } else if (m_infrared.HasReceived() && m_depth.HasReceived() && m_streams.IsOn(InfraredStream)) {
        infrared = m_infrared.CopyReceived(&mismatch);
        any |= mismatch;
        depth = m_depth.CopyReceived(&mismatch);
        any |= mismatch;
    }
    if (m_pointCloud.HasReceived() && m_streams.IsOn(PointCloudStream)) {
        pointCloud = m_pointCloud.CopyReceived(&mismatch);
        any |= mismatch;
    }
    if (any)
        m_mismatchLog.Report(m_info.Identifier());
}

void RecIntelNetDevice::PublishReceived()
{
    if (IRecDeviceImpl::IsOpened()) {
        std::lock_guard<std::mutex> lock(m_bufferMutex);
        bool colour, infrared, depth, pointCloud;
        CopySelectedStreams(colour, infrared, depth, pointCloud);
        // Only what was copied in this pass is published: a stream whose
        // bytes did not arrive whole is never shown.
        if (colour)
            m_colorFrame.SetData(m_colour.Local().data(), m_colour.ByteCount());
        else if (infrared)
            m_infraredFrame.SetData(m_infrared.Local().data(), m_infrared.ByteCount());
        if (depth)
            m_depthFrame.SetData(m_depth.Local().data(), m_depth.ByteCount());
        if (pointCloud)
            m_pointCloudFrame.SetData(m_pointCloud.Local().data(), m_pointCloud.ByteCount());
    }
    m_awaitingFrame = false;
}

void RecIntelNetDevice::RequestNextFrame()
{
    ConnectionLockGuard holder;
    Connection* connection = holder.Get();
    if (!connection || !connection->IsFrameSyncMode() || !m_listening ||
        !connection->RequestNextFrame(m_info.Identifier(), true))
        return;
    if (!IRecDeviceImpl::IsOpened())
        return;
    std::lock_guard<std::mutex> lock(m_bufferMutex);
    bool colour, infrared, depth, pointCloud;
    CopySelectedStreams(colour, infrared, depth, pointCloud);
    if (colour)
        m_colorFrame.ReplaceData(m_colour.Local().data(), m_colour.ByteCount());
    else if (infrared)
        m_infraredFrame.ReplaceData(m_infrared.Local().data(), m_infrared.ByteCount());
    if (depth)
        m_depthFrame.ReplaceData(m_depth.Local().data(), m_depth.ByteCount());
    if (pointCloud)
        m_pointCloudFrame.ReplaceData(m_pointCloud.Local().data(), m_pointCloud.ByteCount());
}
