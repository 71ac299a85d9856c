#pragma once

#include "screens/mainwindow/splash/SloganForm.h"

#include <QPointer>
#include <QWidget>

// The process-wide splash: a frameless white plate with the maker's logo
// that start-up shows while the initializer runs and that device set-ups
// show around long operations. GUI thread only.
class VexaSlogan
{
public:
    // Made on first use, kept until the process ends.
    static VexaSlogan& Instance();

    // Deletes an existing splash widget and builds a new one, not shown:
    // 400 x 207, the logo alone at 95 x 95.
    static void Create();
    // Deletes the splash widget; harmless when there is none.
    static void Destroy();

    // Null before Create and after Destroy.
    QWidget* Widget() const { return m_widget.data(); }
    const SloganForm& Form() const { return m_form; }
    // Set by ShowSplash, cleared by HideSplash, with or without a widget.
    bool IsShown() const { return m_shown; }

private:
    friend void ShowSplash();
    friend void HideSplash();

    VexaSlogan() = default;

    QPointer<QWidget> m_widget;
    SloganForm m_form;
    bool m_shown = false;
};

// Centres the splash on the primary screen's available area and shows it
// when it exists; marks the splash as shown in any case.
void ShowSplash();
// Hides the splash when it exists; marks it as not shown.
void HideSplash();
