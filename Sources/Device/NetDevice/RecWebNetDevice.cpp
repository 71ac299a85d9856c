#include "Sources/Device/NetDevice/RecWebNetDevice.h"

#include "Sources/Device/NetDevice/HolderLock.h"
#include "Sources/Device/NetDevice/NetDeviceSupport.h"
#include "Sources/Utils/Network/Connection.h"

namespace {

constexpr std::chrono::milliseconds kOpenPeriod(100);
constexpr std::chrono::milliseconds kClosedPeriod(1000);

} // namespace

std::chrono::milliseconds NetWebWorkerEmiters::Pass()
{
    return m_device.WorkerPass();
}

RecWebNetDevice::RecWebNetDevice(const std::string& serial, NetReceiveBuffer colour, const RecFrameInfo& colourInfo)
    : m_info(serial, RecDeviceInfo::DeviceType::NetWeb)
    , m_colour(colour, [&] {
        RecFrameInfo info = netdevice::WithIdentifier(colourInfo, serial);
        info.SetDefaultFov();
        return info;
    }())
{
    m_colorFrame.SetFormat(this, m_colour.Info());
    m_colour.CopyReceived(nullptr);
    m_worker = std::make_unique<NetWebWorkerEmiters>(*this);
    m_worker->Restart();
}

RecWebNetDevice::~RecWebNetDevice()
{
    m_worker->StopAndWait();
    Close();
}

RecFrame* RecWebNetDevice::GetFrame(int streamType)
{
    if (streamType == ColorStream)
        return &m_colorFrame;
    if (streamType == DepthStream)
        return &m_depthFrame;
    return nullptr;
}

bool RecWebNetDevice::StartStream(int streamType)
{
    if (streamType == ColorStream)
        m_colorOn = true;
    return true;
}

bool RecWebNetDevice::StopStream(int streamType)
{
    if (streamType == ColorStream)
        m_colorOn = false;
    return true;
}

bool RecWebNetDevice::OpenImpl(bool, bool, int colorResolution)
{
    m_worker->Wake();
    m_colorResolution = colorResolution;
    m_colorOn = true;
    return true;
}

void RecWebNetDevice::CloseImpl()
{
    m_colorFrame.ClearListeners();
}

bool RecWebNetDevice::MayRequest(Connection& connection)
{
    return !connection.IsShotInProgress() && !connection.IsFrameSyncMode() &&
           connection.GetDeviceState(m_info.Identifier()) == 0;
}

std::chrono::milliseconds RecWebNetDevice::WorkerPass()
{
    const std::chrono::milliseconds pause = IRecDeviceImpl::IsOpened() ? kOpenPeriod : kClosedPeriod;
    if (!m_colour.HasLocal())
        return pause;
    std::lock_guard<std::mutex> lock(m_lock);
    bool whole = true;
    {
        HolderTryLock holder;
        Connection* connection = holder.Get();
        if (connection && MayRequest(*connection) && !connection->IsNetShotInProgress() &&
            connection->RequestNextFrame(m_info.Identifier(), false) && IRecDeviceImpl::IsOpened() && m_colour.HasReceived()) {
            bool mismatch = false;
            m_colour.CopyReceived(&mismatch);
            if (mismatch) {
                m_mismatchLog.Report(m_info.Identifier());
                whole = false;
            }
        }
    }
    if (whole)
        m_colorFrame.SetData(m_colour.Local().data(), m_colour.ByteCount());
    return pause;
}

void RecWebNetDevice::RequestNextFrame()
{
    std::lock_guard<std::mutex> lock(m_lock);
    ConnectionLockGuard holder;
    Connection* connection = holder.Get();
    if (!connection || !MayRequest(*connection) || !connection->RequestNextFrame(m_info.Identifier(), true) ||
        !IRecDeviceImpl::IsOpened() || !m_colour.HasReceived())
        return;
    bool mismatch = false;
    if (m_colour.CopyReceived(&mismatch))
        m_colorFrame.ReplaceData(m_colour.Local().data(), m_colour.ByteCount());
    else if (mismatch)
        m_mismatchLog.Report(m_info.Identifier());
}
