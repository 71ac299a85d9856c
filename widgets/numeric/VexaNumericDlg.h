#pragma once

#include "widgets/dialogs/IVexaDialogWidget.h"

class QLabel;
class QPushButton;
class QSlider;

// A small modal dialog asking for one whole number, a percentage, with a
// slider: the mesh-result screens ask for the texture quality with it.
// Created on the caller's stack, configured, run once and read.
class VexaNumericDlg : public IVexaDialogWidget
{
    Q_OBJECT
public:
    explicit VexaNumericDlg(QWidget* parent = nullptr);

    void SetTitle(const QString& title);
    void SetRange(int minimum, int maximum);
    // Clamped by the slider to its range.
    void SetValue(int value);
    // Runs the dialog; the slider's position is kept whether it was
    // accepted or not. True when accepted.
    bool Exec();
    int GetValue() const { return m_value; }

    // The window title stays what the caller sets: the default title step
    // applies the style instead.
    void SetDefaultTitle() override;
    void ApplyStyle() override;

    QSlider* Slider() const { return m_slQuality; }
    QLabel* QualityLabel() const { return m_lblQuality; }
    QLabel* MinimumLabel() const { return m_lblMinQuality; }
    QLabel* MaximumLabel() const { return m_lblMaxQuality; }
    QPushButton* OkButton() const { return m_btnOk; }
    QPushButton* CancelButton() const { return m_btnCancel; }

public slots:
    void OnSliderMove(int value);

private:
    QWidget* BuildForm();
    void UpdateRangeLabels();

    QWidget* m_frMain = nullptr;
    QWidget* m_frButtons = nullptr;
    QLabel* m_lblTitle = nullptr;
    QLabel* m_lblQuality = nullptr;
    QSlider* m_slQuality = nullptr;
    QLabel* m_lblMinQuality = nullptr;
    QLabel* m_lblMaxQuality = nullptr;
    QPushButton* m_btnOk = nullptr;
    QPushButton* m_btnCancel = nullptr;
    bool m_styled = false;
    int m_value = 0;
};
