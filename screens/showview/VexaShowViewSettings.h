#pragma once

#include "GUI/ui/showview/VexaShowViewSettingsForm.h"

#include <QFrame>
#include <QIcon>
#include <QSize>

class QShowEvent;

// The row of buttons under the 3D View player's picture: set the start
// frame, reset the view, and one button that zooms in or out. It turns
// clicks into signals; the player tells it whether the viewer is zoomed
// (from the viewer's zoom notifications, never from the clicks), and only
// then do the zoom button's text and icon change. GUI thread.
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

private:
    void ShowZoomIcon();
    void ResetWidthLimits();
    void SetZoomText();
    void EqualizeWidths();

    bool m_zoomed = false;
    const int m_buttonHeight = 44;
    const QSize m_iconSize{27, 20};
    QIcon m_zoomInIcon;
    QIcon m_zoomOutIcon;
    VexaShowViewSettingsForm m_ui;
};
