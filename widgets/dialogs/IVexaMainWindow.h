#pragma once

#include <QMainWindow>
#include <QTimer>

class QShowEvent;

// Base of the main window: starts maximised and, about 10 ms after its first
// show, runs one scaling pass (ApplyMainWindowScaling) and AfterShow.
class IVexaMainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit IVexaMainWindow(QWidget* parent = nullptr);

    // Called at every show, before the first-show timer is started.
    virtual void ShowEvent(QShowEvent* event);
    // Called by ApplyMainWindowScaling between the layout pass and the
    // style-sheet extension.
    virtual void ApplyScaling();
    // The last step of the one-time pass after the first show.
    virtual void AfterShow();

public slots:
    void OnShow();

protected:
    // QMainWindow's own show handling is not chained.
    void showEvent(QShowEvent* event) override;

private:
    QTimer m_timer;
    bool m_firstShow = true;
};

// Makes the margins and spacing the style supplies explicit on every layout
// of the window's tree (so they survive later style changes), runs the
// window's ApplyScaling, then appends the normal text size, the tool-button
// icon size and the push-button look with side paddings to its style sheet.
// A null window is ignored.
void ApplyMainWindowScaling(IVexaMainWindow* window);
