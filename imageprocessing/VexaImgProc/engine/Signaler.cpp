/*
 * Connects its own signals to its own slots, which run the callbacks. With Qt's automatic
 * connection type, an emit from another thread is queued to this object's thread.
 */
#include "imageprocessing/VexaImgProc/engine/Signaler.h"

namespace VexaImgProc {

Signaler::Signaler(ImgProcLib* engine)
    : m_engine(engine)
    , m_progress([](int, float) {})
    , m_zoom([](bool) {})
{
    connect(this, SIGNAL(OnSignalProgress(int, float)), this, SLOT(OnProgress(int, float)));
    connect(this, SIGNAL(SignalZoomAction(bool)), this, SLOT(OnZoomAction(bool)));
}

void Signaler::SetProgressCallback(ProgressCallback callback)
{
    // Calling an empty std::function throws, so a null callback is replaced by one that does
    // nothing and the slots need no check.
    m_progress = callback ? std::move(callback) : ProgressCallback([](int, float) {});
}

void Signaler::SetZoomCallback(ZoomCallback callback)
{
    m_zoom = callback ? std::move(callback) : ZoomCallback([](bool) {});
}

void Signaler::ClearZoomCallback()
{
    m_zoom = [](bool) {};
}

void Signaler::OnProgress(int kind, float fraction)
{
    m_progress(kind, fraction);
}

void Signaler::OnZoomAction(bool zoomedIn)
{
    m_zoom(zoomedIn);
}

} // namespace VexaImgProc
