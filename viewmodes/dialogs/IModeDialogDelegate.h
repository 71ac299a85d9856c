#pragma once

// The channel through which a view reports user actions to its presenter.
// Views hold it weakly and call it only while it is alive.
class IModeDialogDelegate
{
public:
    virtual ~IModeDialogDelegate() = default;
    // The continue button.
    virtual void OnContinue() = 0;
    // The back button.
    virtual void OnBack() = 0;
    // The main window is about to close.
    virtual void OnClose() = 0;
};
