/*
 * Turns a webcam, or the first frame set of a recorded timeline, into a stream of colour frames.
 * The constructor fixes the source and colour format and starts a worker, whose passes call back
 * into the device and hand bytes to the colour frame while the device is open. Opening and closing
 * start and stop the shared camera entry. The destructor closes the device and then waits for the
 * worker, since its passes use the device's members.
 */
#include "Sources/Device/Webcam/RecWebDevice.h"

#include "Sources/Device/Webcam/WebCameraEntry.h"
#include "Sources/Utils/LogHub/LogErrorWithArg.h"
#include "Sources/Utils/LogHub/LogTranslatedError.h"
#include "recorder/RecTimeline.h"

#include <QString>

namespace {

// Gives about 33 passes a second when a pass is short, slightly more than the 30 frames per second
// WebCameraEntry asks of the camera.
constexpr std::chrono::milliseconds kPollPeriod(30);

RecFrameInfo ColourInfo(const std::string& identifier, int width, int height)
{
    RecFrameInfo info;
    info.Init(identifier, width, height, RecFrameInfo::Rgb24, RecFrameInfo::ColorStream);
    info.SetDefaultFov();
    return info;
}

} // namespace

std::chrono::milliseconds WebWorkerEmiters::Pass()
{
    m_device.PublishOnce();
    return kPollPeriod;
}

RecWebDevice::RecWebDevice(std::shared_ptr<WebCameraEntry> entry)
    : m_info(RecDeviceInfo::DeviceType::Web)
    , m_entry(std::move(entry))
{
    if (const WebCameraEntry* entry = m_entry.get()) {
        m_info.SetIdentifier(entry->Identifier());
        m_info.SetModelName(entry->Name());
        m_colorFrame.SetFormat(this, ColourInfo(entry->Identifier(), entry->GetWidth(), entry->GetHeight()));
    }
    // Started last, because passes may begin at once on the other thread and read the members set
    // above.
    m_worker = std::make_unique<WebWorkerEmiters>(*this);
    m_worker->Restart();
}

RecWebDevice::RecWebDevice(const RecTimeline* timeline, const RecDeviceInfo& info, int width, int height)
    : m_info(info)
    , m_recorded(timeline)
{
    // Without a usable timeline the constructor leaves before making a worker, so m_worker stays
    // null, which is why the destructor tests it.
    if (!timeline || timeline->FrameSetCount() < 1) {
        m_recorded = nullptr;
        LogErrorWithArg(QStringLiteral("Couldn't create RAW device from %s, should >0 frames"),
                        m_info.Identifier().c_str());
        return;
    }
    if (timeline->GetFrameSet(0)->HasColor())
        m_colorFrame.SetFormat(this, ColourInfo(m_info.Identifier(), width, height));
    m_worker = std::make_unique<WebWorkerEmiters>(*this);
    m_worker->Restart();
}

RecWebDevice::~RecWebDevice()
{
    Close();
    if (m_worker)
        m_worker->StopAndWait();
    m_worker.reset();
}

bool RecWebDevice::StartListen()
{
    if (!IsOpened()) {
        LogTranslatedError(QStringLiteral("StartListen: Device not opened"));
        return false;
    }
    m_listening = true;
    return true;
}

bool RecWebDevice::EndListen()
{
    if (!IsOpened()) {
        LogTranslatedError(QStringLiteral("EndListen: Device not opened"));
        return false;
    }
    m_listening = false;
    return true;
}

RecFrame* RecWebDevice::GetFrame(int streamType)
{
    if (streamType == ColorStream)
        return &m_colorFrame;
    if (streamType == DepthStream)
        return &m_depthFrame;
    return nullptr;
}

bool RecWebDevice::StartStream(int streamType)
{
    if (streamType == ColorStream)
        m_colorOn = true;
    return true;
}

bool RecWebDevice::IsStreamStarted(int streamType)
{
    return streamType == ColorStream && m_colorOn;
}

bool RecWebDevice::StopStream(int streamType)
{
    if (streamType == ColorStream)
        m_colorOn = false;
    return true;
}

bool RecWebDevice::OpenImpl(bool, bool, int)
{
    if (m_entry)
        m_entry->Start();
    m_colorOn = true;
    return true;
}

void RecWebDevice::CloseImpl()
{
    {
        // Listeners are dropped under the mutex so that a camera publication in progress finishes
        // first; the entry is stopped after the lock is released.
        std::lock_guard<std::mutex> lock(m_frameMutex);
        m_colorFrame.ClearListeners();
    }
    if (m_entry)
        m_entry->Stop();
}

void RecWebDevice::PublishOnce()
{
    if (!IRecDeviceImpl::IsOpened())
        return;
    if (m_entry) {
        // A pass that finds CloseImpl holding the mutex gives up at once instead of waiting, and
        // the worker tries again on its next pass.
        std::unique_lock<std::mutex> lock(m_frameMutex, std::try_to_lock);
        if (!lock.owns_lock())
            return;
        // Null means there is no new image to hand over, so the colour frame keeps its previous
        // content.
        if (const std::uint8_t* bytes = m_entry->GrabFrame())
            m_colorFrame.SetData(bytes, m_entry->GetFrameSize());
    } else if (m_recorded) {
        // A frame set without colour has no picture to show; an empty one
        // would reach listeners that read the frame's size.
        const std::vector<std::uint8_t>& colour = m_recorded->GetFrameSet(0)->color.bytes;
        if (!colour.empty())
            m_colorFrame.SetData(colour.data(), int(colour.size()));
    }
}
