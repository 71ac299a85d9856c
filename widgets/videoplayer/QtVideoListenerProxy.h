#pragma once

#include "video/engine/VideoListeners.h"
#include "widgets/videoplayer/VideoMetaTypes.h"

#include <QObject>

#include <memory>

namespace vexawidgets {

// Re-emits the video engine's loading and player callbacks as Qt signals.
// The frame, fragment, start-over and end signals are emitted on this
// object's own thread (a queued call from the player's threads, each once,
// in order, with what the player made handed over); the loading signals on
// the calling (worker) thread, where consumers that touch widgets connect
// with queued delivery. Held by shared pointer; players keep only a weak
// one, and calls still queued when it goes are dropped with it.
class QtVideoListenerProxy : public QObject, public vvideo::LoadingListener, public vvideo::PlayerListener
{
    Q_OBJECT
public:
    QtVideoListenerProxy();

    void ReportProgress(double fraction) override;
    void LoadingComplete(int status) override;
    void FrameChangedDuringPlay(vvideo::SharedVideoFrame frame) override;
    void FrameChangedDuringSeek(vvideo::SharedVideoFrame frame) override;
    void StartedOver() override;
    void PlaybackHasFinished() override;
    void SwitchedToAnotherVideo(vvideo::SharedVideoFragment fragment) override;

signals:
    void SignalReportProgress(double value);
    void SignalLoadingComplete(bool result);
    void SignalFrameChangedDuringPlay(vvideo::SharedVideoFrame frame);
    void SignalFrameChangedDuringSeek(vvideo::SharedVideoFrame frame);
    void SignalStartedOver();
    void SignalPlaybackHasFinished();
    void SignalSwitchedToAnotherVideo(vvideo::SharedVideoFragment videoFragment);
};

std::shared_ptr<QtVideoListenerProxy> CreateQtVideoListenerProxy();

} // namespace vexawidgets
