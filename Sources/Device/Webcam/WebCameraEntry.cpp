/*
 * Holds one camera from probe to shutdown and turns its images into RGB bytes in a buffer of fixed
 * size. The constructor measures the size the camera accepts; Start reopens it at that size,
 * GrabFrame refills the buffer while started, and Stop frees the camera. One mutex serialises
 * these calls, since a device's worker thread grabs while other threads may start or stop the
 * entry.
 */
#include "Sources/Device/Webcam/WebCameraEntry.h"

#include "Sources/Utils/SettingsGroups/Settings.h"

#include <algorithm>

namespace {

constexpr std::size_t kMaxListedText = 253;
constexpr int kIdealFrameRate = 30;

} // namespace

// For example, usb#vid_1a2b&pid_0c3d#5&ab#video0 gives 5ab; a path with fewer than two separators
// gives an empty identifier.
std::string WebcamIdentifierFromDevicePath(const std::string& devicePath)
{
    const std::string path = devicePath.substr(0, kMaxListedText);
    std::string identifier;
    int separators = 0;
    for (char c : path) {
        if (c == '#') {
            if (++separators == 3)
                break;
            continue;
        }
        if (separators == 2 && c != '&')
            identifier.push_back(c);
    }
    return identifier;
}

std::string WebcamNameFromListing(const std::string& name)
{
    return name.substr(0, kMaxListedText);
}

WebCameraEntry::WebCameraEntry(int index, std::string identifier, std::string name,
                               std::unique_ptr<CaptureBackend> capture)
    : m_index(index)
    , m_identifier(std::move(identifier))
    , m_name(std::move(name))
    , m_capture(std::move(capture))
{
    if (!m_capture)
        return;
    const ExternalColorCameraParams& settings = Settings::ExternalColorCamera();
    std::lock_guard<std::mutex> lock(m_mutex);
    // The rate goes first because V4l2CaptureBackend applies it only inside SetupDevice.
    m_capture->SetIdealFrameRate(m_index, kIdealFrameRate);
    m_capture->SetupDevice(m_index, settings.ColorCameraWidth, settings.ColorCameraHeight, 0);
    m_capture->SetCameraControl(m_index, CaptureBackend::kFocusProperty, 0, CaptureBackend::kManualControl, false);
    m_width = std::max(0, m_capture->Width(m_index));
    m_height = std::max(0, m_capture->Height(m_index));
    // A 640 x 480 camera gets 921600 bytes. The clamps above keep a negative size from becoming a
    // huge unsigned one here.
    m_frame.resize(std::size_t(m_width) * std::size_t(m_height) * 3);
    m_capture->StopDevice(m_index);
}

WebCameraEntry::~WebCameraEntry()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_capture)
        m_capture->StopDevice(m_index);
}

void WebCameraEntry::Start()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_started = true;
    if (m_capture)
        m_capture->SetupDevice(m_index, m_width, m_height, 0);
}

void WebCameraEntry::Stop()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_started = false;
    if (m_capture)
        m_capture->StopDevice(m_index);
}

bool WebCameraEntry::IsStarted()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_started;
}

const std::uint8_t* WebCameraEntry::GrabFrame()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // IsFrameNew is tested last because it may take a frame from the camera, which must not happen
    // while stopped.
    if (!m_started || !m_capture || !m_capture->IsFrameNew(m_index))
        return nullptr;
    // A camera probed at 0 x 0 has no buffer to fill.
    if (m_frame.empty())
        return nullptr;
    const ExternalColorCameraParams& settings = Settings::ExternalColorCamera();
    if (!m_capture->GetPixels(m_index, m_frame.data(), int(m_frame.size()), true, settings.FlipImage,
                              settings.MirrorImage))
        return nullptr;
    // The pointer outlives the lock: the buffer is not resized after construction, so its address
    // holds, but the next grab may overwrite the pixels.
    return m_frame.data();
}

int WebCameraEntry::GetFrameSize()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return int(m_frame.size());
}
