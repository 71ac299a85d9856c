#include "widgets/videoplayer/QtVideoListenerProxy.h"

#include "Sources/Utils/Threads/QueuedCall.h"

#include <utility>

namespace vexawidgets {

void RegisterVideoMetaTypes()
{
    qRegisterMetaType<vvideo::SharedVideoFrame>("vvideo::SharedVideoFrame");
    // Without it a queued SignalSwitchedToAnotherVideo would be dropped.
    qRegisterMetaType<vvideo::SharedVideoFragment>("vvideo::SharedVideoFragment");
}

QtVideoListenerProxy::QtVideoListenerProxy()
{
    RegisterVideoMetaTypes();
}

void QtVideoListenerProxy::ReportProgress(double fraction)
{
    emit SignalReportProgress(fraction);
}

void QtVideoListenerProxy::LoadingComplete(int status)
{
    emit SignalLoadingComplete(status == 0);
}

void QtVideoListenerProxy::FrameChangedDuringPlay(vvideo::SharedVideoFrame frame)
{
    vexathread::PostCall(this, [this, frame = std::move(frame)] { emit SignalFrameChangedDuringPlay(frame); });
}

void QtVideoListenerProxy::FrameChangedDuringSeek(vvideo::SharedVideoFrame frame)
{
    vexathread::PostCall(this, [this, frame = std::move(frame)] { emit SignalFrameChangedDuringSeek(frame); });
}

void QtVideoListenerProxy::StartedOver()
{
    vexathread::PostCall(this, [this] { emit SignalStartedOver(); });
}

void QtVideoListenerProxy::PlaybackHasFinished()
{
    vexathread::PostCall(this, [this] { emit SignalPlaybackHasFinished(); });
}

void QtVideoListenerProxy::SwitchedToAnotherVideo(vvideo::SharedVideoFragment fragment)
{
    vexathread::PostCall(this,
                         [this, fragment = std::move(fragment)] { emit SignalSwitchedToAnotherVideo(fragment); });
}

std::shared_ptr<QtVideoListenerProxy> CreateQtVideoListenerProxy()
{
    return std::make_shared<QtVideoListenerProxy>();
}

} // namespace vexawidgets
