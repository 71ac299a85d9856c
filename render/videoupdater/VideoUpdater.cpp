#include "render/videoupdater/VideoUpdater.h"

VideoUpdater::VideoUpdater(QObject* parent)
    : QObject(parent)
{
}

VideoUpdater::~VideoUpdater() = default;

bool VideoUpdater::Open(const QString&)
{
    SetState(Stopped);
    return false;
}

// Nothing is open without a decoder: playing and pausing keep the stopped
// state.
void VideoUpdater::Play() { SetState(Stopped); }
void VideoUpdater::Pause() { SetState(Stopped); }
void VideoUpdater::Stop() { SetState(Stopped); }
void VideoUpdater::Close() { SetState(Stopped); }

void VideoUpdater::SetState(int state)
{
    m_state = state;
    emit StateChanged();
}
