#pragma once

#include "Sources/Device/IColorDeviceObservable.h"

#include <QString>

#include <memory>

namespace mode3dview {

// A recording screen's camera observer. The camera calls it on its own
// threads; every event becomes one of the screen's signals, whose receivers
// run on the GUI thread. Events that arrive after the screen has gone are
// dropped.
template <typename Screen>
class CanonVideoObservable : public IColorDeviceObservable
{
public:
    explicit CanonVideoObservable(std::weak_ptr<Screen> screen)
        : m_screen(std::move(screen))
    {
    }

    // Widgets belong to the GUI thread: the shutdown travels there first.
    void OnShutdown() override
    {
        if (std::shared_ptr<Screen> screen = m_screen.lock())
            emit screen->SignalCameraShutdown();
    }
    void OnRecordingFailed() override
    {
        if (std::shared_ptr<Screen> screen = m_screen.lock())
            emit screen->SignalRecordingVideoFailed();
    }
    void OnDownloadStarted() override
    {
        if (std::shared_ptr<Screen> screen = m_screen.lock())
            emit screen->SignalDownloadStart();
    }
    void OnDownloadProgress(int percent) override
    {
        if (std::shared_ptr<Screen> screen = m_screen.lock())
            emit screen->SignalUpdateProgress(static_cast<unsigned long>(percent < 0 ? 0 : percent));
    }
    void OnFileReceived(QString path) override
    {
        if (std::shared_ptr<Screen> screen = m_screen.lock())
            emit screen->SignalReceiveFileName(path);
    }
    void OnFileReceiveFailed() override
    {
        if (std::shared_ptr<Screen> screen = m_screen.lock())
            emit screen->SignalRecordingVideoFailed();
    }

private:
    std::weak_ptr<Screen> m_screen;
};

} // namespace mode3dview
