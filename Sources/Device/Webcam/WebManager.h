#pragma once

#include "Sources/Device/IDeviceManager.h"
#include "Sources/Device/Webcam/CaptureBackend.h"

#include <memory>
#include <vector>

class WebCameraEntry;

namespace devicecreator {

// The webcam manager: lists the cameras once, when made, and keeps one
// probed entry per camera whose name contains "NameOfColorCamera"
// (case-sensitive; empty matches every camera). Each GetDevice makes a new
// RecWebDevice on an entry; devices made for one entry share its camera
// and keep the entry alive.
class WebManager : public IDeviceManager
{
public:
    // The cameras of the V4L2 capture layer.
    WebManager();
    // Every entry and the listing get their own instance from the maker.
    explicit WebManager(const CaptureBackendMaker& makeCapture);
    ~WebManager() override;

    int Count() override;
    std::shared_ptr<IRecDevice> GetDevice(int index) override;

private:
    std::vector<std::shared_ptr<WebCameraEntry>> m_entries;
};

} // namespace devicecreator
