/*
 * Hands the presenter to the base class and keeps a typed pointer of its own for forwarding the
 * close.
 */
#include "screens/videoshift/VideoShiftDelegate.h"

#include "screens/videoshift/VideoShiftPresenter.h"

VideoShiftDelegate::VideoShiftDelegate(VideoShiftPresenter* presenter)
    : ModeDialogDelegate(presenter)
    , m_presenter(presenter)
{
}

void VideoShiftDelegate::OnClose()
{
    if (m_presenter)
        m_presenter->OnClose();
}
