#pragma once

#include "viewmodes/dialogs/ModeDialogDelegate.h"

class VideoShiftPresenter;

// Passes the shift view's Continue, Back and the main window's close to the
// presenter; nothing once the presenter is gone (null).
class VideoShiftDelegate : public ModeDialogDelegate
{
public:
    explicit VideoShiftDelegate(VideoShiftPresenter* presenter);

    void OnClose() override;

private:
    VideoShiftPresenter* m_presenter;
};
