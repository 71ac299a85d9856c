#pragma once

#include "GUI/ui/showview/VexaShowViewSettingsForm.h"

#include <QFrame>
#include <QIcon>
#include <QSize>
#include <QString>

#include <array>

class QPushButton;
class QResizeEvent;
class QShowEvent;

// The row of buttons under the 3D View player's picture: set the start
// frame, reset the view, and one button that zooms in or out. It turns
// clicks into signals; the player tells it whether the viewer is zoomed
// (from the viewer's zoom notifications, never from the clicks), and only
// then do the zoom button's text and icon change. The three buttons share
// the widest one's width; where the screen leaves too little room for that
// (a small window, a long translation) each keeps its own width and, when
// even that is too wide, their side padding narrows, so every text shows
// whole. GUI thread.
class VexaShowViewSettings : public QFrame
{
    Q_OBJECT
public:
    explicit VexaShowViewSettings(QWidget* parent = nullptr);

    void SetZoomed(bool zoomed);
    bool IsZoomed() const { return m_zoomed; }
    // Renews the texts after a language change, keeping the zoom state's.
    void Retranslate();
    const VexaShowViewSettingsForm& Form() const { return m_ui; }

signals:
    void SignalResetView();
    void SignalZoomIn();
    void SignalZoomOut();
    void SignalSetStartFrame();

public slots:
    void ZoomClicked();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowZoomIcon();
    void ResetWidthLimits();
    void SetZoomText();
    void EqualizeWidths();
    // The width the bar's owner gives it, -1 for a bar on its own.
    int Room() const;
    void SetSidePadding(int pixels);
    std::array<QPushButton*, 3> Buttons() const;

    bool m_zoomed = false;
    const int m_buttonHeight = 44;
    const QSize m_iconSize{27, 20};
    QIcon m_zoomInIcon;
    QIcon m_zoomOutIcon;
    int m_sidePadding = 0;
    // The form's gap between the buttons, kept while the room allows.
    int m_spacing = 0;
    bool m_fitting = false;
    // Each button's style sheet without its padding rule.
    std::array<QString, 3> m_baseSheets;
    VexaShowViewSettingsForm m_ui;
};
