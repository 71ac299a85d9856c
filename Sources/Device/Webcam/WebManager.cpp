/*
 * Lists the cameras once at construction, keeps those whose name contains the configured text and
 * hands out devices for them. A temporary capture instance does the listing and each kept entry is
 * given one from a further makeCapture call, while devices made for the same index share one
 * entry.
 */
#include "Sources/Device/Webcam/WebManager.h"

#include "Sources/Device/Webcam/RecWebDevice.h"
#include "Sources/Device/Webcam/V4l2CaptureBackend.h"
#include "Sources/Device/Webcam/WebCameraEntry.h"
#include "Sources/Utils/SettingsGroups/Settings.h"

namespace devicecreator {

WebManager::WebManager()
    : WebManager([] { return std::make_unique<V4l2CaptureBackend>(); })
{
}

WebManager::WebManager(const CaptureBackendMaker& makeCapture)
{
    if (!makeCapture)
        return;
    std::vector<CaptureDeviceDescription> devices;
    if (std::unique_ptr<CaptureBackend> listing = makeCapture())
        devices = listing->ListDevices();
    if (devices.size() > std::size_t(CaptureBackend::kMaxDevices))
        devices.resize(std::size_t(CaptureBackend::kMaxDevices));

    const std::string wanted = Settings::ExternalColorCamera().NameOfColorCamera.toStdString();
    for (std::size_t i = 0; i < devices.size(); ++i) {
        const std::string name = WebcamNameFromListing(devices[i].name);
        // A case-sensitive substring match; an empty configured name would match every camera.
        if (name.find(wanted) == std::string::npos)
            continue;
        // The entry keeps the listing index, not its place in m_entries: if only the third camera
        // matches, entry 0 drives capture index 2.
        m_entries.push_back(std::make_shared<WebCameraEntry>(
            int(i), WebcamIdentifierFromDevicePath(devices[i].devicePath), name, makeCapture()));
    }
}

WebManager::~WebManager() = default;

int WebManager::Count()
{
    return int(m_entries.size());
}

std::shared_ptr<IRecDevice> WebManager::GetDevice(int index)
{
    if (index < 0 || index >= Count())
        return {};
    return std::make_shared<RecWebDevice>(m_entries[std::size_t(index)]);
}

} // namespace devicecreator
