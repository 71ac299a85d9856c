#pragma once

#include <QString>

#include <memory>

// The main window's status-bar progress, as the progress dialog holder
// drives it when a progress is shown without a dialog. The main window
// installs its thread-safe status-bar front here when it is prepared and
// removes it at clean-up; until then, and after, every call does nothing.
class IStatusBarProgress
{
public:
    virtual ~IStatusBarProgress() = default;
    virtual void SetRange(int minimum, int maximum) = 0;
    virtual void SetValue(int value) = 0;
    virtual void SetLabel(const QString& text) = 0;
    virtual void SetVisible(bool visible) = 0;
};

// Any thread. Null removes the installed one.
void SetStatusBarProgress(std::shared_ptr<IStatusBarProgress> statusBar);
// The installed one; empty when none is installed.
std::shared_ptr<IStatusBarProgress> GetStatusBarProgress();
