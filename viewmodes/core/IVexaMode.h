#pragma once

#include "viewmodes/core/ITransmittedContainer.h"

#include <QObject>

#include <memory>

class ISessionHandler;
class QEvent;

// A mode: the object through which the view-mode manager drives one screen
// of the main window. Created with its component, without a parent, and held
// by shared ownership.
class IVexaMode : public QObject
{
    Q_OBJECT
public:
    IVexaMode() = default;
    ~IVexaMode() override = default;

    // Creates the mode's screen once; a second call does nothing.
    virtual void Create() = 0;
    // Fits the screen to its page.
    virtual void Resize() = 0;
    // A change event of the main window (a language change, ...).
    virtual void ChangeEvent(QEvent* event) = 0;
    virtual void EnableButtons(bool enabled) = 0;

    // Transition hooks: on the mode left, at the start; on the target before
    // its page area is shown, and at the end.
    virtual void BeforeClose() = 0;
    virtual void BeforeOpen() = 0;
    virtual void AfterOpen() = 0;

    // Closes the screen; the mode is then neither opened, hidden nor opened
    // with session.
    virtual void Close(int viewId) = 0;
    // Opens the screen for the id; the mode is opened and not hidden.
    virtual void Open(int viewId, SharedTransmittedContainer data) = 0;
    // Opens the screen through the session route; also opened with session.
    virtual void OpenWithSession(int viewId, SharedTransmittedContainer data) = 0;
    // The leave question: false keeps the user on this mode.
    virtual bool CanSwitchTo(int targetViewId) = 0;
    // Hides the screen and keeps it open; the mode is hidden.
    virtual void Hide(int viewId) = 0;
    // Shows a hidden screen again; the mode is no longer hidden.
    virtual void Reshow(int viewId) = 0;
    virtual bool IsOpened() const = 0;
    virtual bool IsHidden() const = 0;

    // Opacity 1.0 (true) or 0.0 (false), at once.
    virtual void SetOpaque(bool opaque) = 0;
    // Shows or hides the mode's page area.
    virtual void SetAreaVisible(bool visible) = 0;
    // A session file is being opened.
    virtual void OnSessionOpened() = 0;
    // Shows the mode's page of the main window's page stack.
    virtual void ShowOwnPage() = 0;
    // The session the mode's screen holds; none for a screen without
    // sessions or before the screen exists.
    virtual std::shared_ptr<ISessionHandler> ScreenSession() const { return nullptr; }
};
