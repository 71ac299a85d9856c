#pragma once

#include "GUI/ui/turntable/TurntableDialogForm.h"
#include "turntable/panel/ITurntableViewDelegate.h"

#include <QWidget>

#include <memory>

// The floating turntable panel over its parent widget; dragged by its handle
// and kept inside the parent. Reports the operator's input to its delegate.
class TurntableView : public QWidget
{
    Q_OBJECT
public:
    explicit TurntableView(QWidget* parent, Qt::WindowFlags flags = Qt::WindowFlags());

    void SetDelegate(std::weak_ptr<ITurntableViewDelegate> delegate) { m_delegate = std::move(delegate); }
    // Slider range and value, then the check box (the widgets' change signals
    // come back through the delegate when a value changes).
    void SetRange(int minimum, int maximum, int value, bool continuous);
    void SetTurnTimeLabel(unsigned seconds);
    // Slider, check box and time label; the button stays enabled.
    void SetControlsEnabled(bool enabled);
    void SetStopped(bool stopped);

    const TurntableDialogForm& Form() const { return m_form; }

signals:
    void SignalUpdateSize();

private slots:
    void OnSliderValue(int value);
    void OnContinuousRotation(bool on);
    void OnStartStopButtonClick();
    void UpdateSize();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString StartStopText() const;

    TurntableDialogForm m_form;
    std::weak_ptr<ITurntableViewDelegate> m_delegate;
    bool m_stopped = true;
    const bool m_globalDragBounds = false;
};
