/*
 * Keeps one replaceable handler under a mutex and runs a copy of it, or ReportCameraNotFound when
 * none is set.
 */
#include "Sources/Device/CameraNotFound.h"

#include "Sources/Utils/WebLinks/LinkMessages.h"

#include <mutex>

namespace devicemessages {

namespace {
std::mutex g_mutex;
CameraNotFoundPresenter g_presenter;
} // namespace

void SetCameraNotFoundPresenter(CameraNotFoundPresenter presenter)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_presenter = std::move(presenter);
}

void PresentCameraNotFound()
{
    CameraNotFoundPresenter presenter;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        // Copied so the presenter runs unlocked and may itself call SetCameraNotFoundPresenter.
        presenter = g_presenter;
    }
    if (presenter)
        presenter();
    else
        ReportCameraNotFound();
}

} // namespace devicemessages
