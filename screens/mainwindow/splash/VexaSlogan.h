#pragma once

#include <QPointer>
#include <QWidget>


// The process-wide holder of the splash widget shown while the program
// starts and while a mode sets up its devices. GUI thread only.
class VexaSlogan
{
public:
    static VexaSlogan& Instance();

    QWidget* Widget() const { return m_widget.data(); }
    bool IsShown() const { return m_shown; }

private:
    friend void CreateSplash();
    friend void ShowSplash();
    friend void HideSplash();
    friend void DestroySplash();

    VexaSlogan() = default;

    QPointer<QWidget> m_widget;
    bool m_shown = false;
};

// Destroys an existing splash widget and makes a new one, not shown.
void CreateSplash();
// Centres the splash on the primary screen's available area and shows it
// when it exists; marks the splash as shown in any case.
void ShowSplash();
// Hides the splash when it exists; marks it as not shown.
void HideSplash();
bool IsSplashShown();
// Deletes the splash widget when it exists.
void DestroySplash();
