#include "Sources/Device/NetDevice/RecCanonNetDevice.h"

#include "Sources/Device/NetDevice/HolderLock.h"
#include "Sources/Device/NetDevice/NetDeviceSupport.h"
#include "Sources/Utils/Network/Connection.h"

namespace {

// The transfer state that marks a picture taken over from the connection.
constexpr int kPictureTakenState = 10;

} // namespace

std::chrono::milliseconds CanonNetTakeShotThread::Pass()
{
    m_device.TakeShotPass();
    return m_period;
}

RecCanonNetDevice::RecCanonNetDevice(const std::string& serial, const std::uint8_t* picture,
                                     const RecFrameInfo& colourInfo, std::size_t byteCount,
                                     std::chrono::milliseconds period)
    : m_info(serial, RecDeviceInfo::DeviceType::NetCanon)
    , m_picture(picture)
    , m_pictureBytes(picture ? byteCount : 0)
{
    RecFrameInfo info = netdevice::WithIdentifier(colourInfo, serial);
    info.SetDefaultFov();
    m_colorFrame.SetFormat(this, info);
    m_thread = std::make_unique<CanonNetTakeShotThread>(*this, period);
    m_threadRunning = m_thread->Restart();
}

RecCanonNetDevice::~RecCanonNetDevice()
{
    m_thread->StopAndWait();
    Close();
}

void RecCanonNetDevice::SetReceivedPicture(const std::uint8_t* picture, std::size_t byteCount)
{
    std::lock_guard<std::mutex> lock(m_pictureMutex);
    m_picture = picture;
    m_pictureBytes = picture ? byteCount : 0;
    m_newPicture = true;
}

RecFrame* RecCanonNetDevice::GetFrame(int streamType)
{
    if (streamType == ColorStream)
        return &m_colorFrame;
    if (streamType == DepthStream)
        return &m_depthFrame;
    return nullptr;
}

bool RecCanonNetDevice::StartStream(int streamType)
{
    if (streamType != ColorStream)
        return true;
    m_colorOn = true;
    std::lock_guard<std::mutex> lock(m_threadMutex);
    if (!m_threadRunning)
        m_threadRunning = m_thread->Restart();
    return true;
}

bool RecCanonNetDevice::StopStream(int streamType)
{
    if (streamType != ColorStream)
        return true;
    m_colorOn = false;
    std::lock_guard<std::mutex> lock(m_threadMutex);
    m_thread->StopAndWait();
    m_threadRunning = false;
    return true;
}

bool RecCanonNetDevice::OpenImpl(bool, bool, int colorResolution)
{
    m_colorResolution = colorResolution;
    m_colorOn = true;
    return true;
}

void RecCanonNetDevice::CloseImpl()
{
    m_colorFrame.ClearListeners();
}

void RecCanonNetDevice::TakeOverPicture()
{
    std::lock_guard<std::mutex> lock(m_pictureMutex);
    m_newPicture = false;
    if (m_picture)
        m_shot.assign(m_picture, m_picture + m_pictureBytes);
    else
        m_shot.clear();
}

void RecCanonNetDevice::TakeShotPass()
{
    std::lock_guard<std::mutex> shotLock(m_shotMutex);
    {
        HolderTryLock holder;
        Connection* connection = holder.Get();
        bool fresh = false;
        {
            std::lock_guard<std::mutex> lock(m_pictureMutex);
            fresh = m_newPicture && m_picture;
        }
        if (connection && fresh && IRecDeviceImpl::IsOpened() && !connection->IsFrameSyncMode() &&
            !connection->IsNetShotInProgress() && connection->GetDeviceState(m_info.Identifier()) == 0) {
            connection->SetDeviceState(m_info.Identifier(), kPictureTakenState);
            TakeOverPicture();
        }
    }
    if (!m_shot.empty())
        m_colorFrame.SetData(m_shot.data(), int(m_shot.size()));
}

void RecCanonNetDevice::RequestNextFrame()
{
    std::lock_guard<std::mutex> shotLock(m_shotMutex);
    ConnectionLockGuard holder;
    Connection* connection = holder.Get();
    if (!connection || !connection->IsFrameSyncMode() || !connection->RequestNextFrame(m_info.Identifier(), true))
        return;
    TakeOverPicture();
    m_colorFrame.ReplaceData(m_shot.data(), int(m_shot.size()));
}
