#include "widgets/videoplayer/QtVideoListenerProxy.h"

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
    emit SignalFrameChangedDuringPlay(std::move(frame));
}

void QtVideoListenerProxy::FrameChangedDuringSeek(vvideo::SharedVideoFrame frame)
{
    emit SignalFrameChangedDuringSeek(std::move(frame));
}

void QtVideoListenerProxy::StartedOver()
{
    emit SignalStartedOver();
}

void QtVideoListenerProxy::PlaybackHasFinished()
{
    emit SignalPlaybackHasFinished();
}

void QtVideoListenerProxy::SwitchedToAnotherVideo(vvideo::SharedVideoFragment fragment)
{
    emit SignalSwitchedToAnotherVideo(std::move(fragment));
}

std::shared_ptr<QtVideoListenerProxy> CreateQtVideoListenerProxy()
{
    return std::make_shared<QtVideoListenerProxy>();
}

} // namespace vexawidgets
