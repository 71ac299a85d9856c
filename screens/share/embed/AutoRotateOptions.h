#pragma once

#include "widgets/dialogs/IVexaDialogWidget.h"

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QToolButton;
class QWidget;

// How the embedded player turns the model by itself.
struct AutoRotateSettings
{
    float turnAroundTime = 10.0f;
    float lagTime = 2.0f;
    bool clockwise = true;
};

// Edits the turn-around time, lag time and direction of the player's own
// rotation. Cancel is the default button, so Enter keeps the old values.
class AutoRotateOptions : public IVexaDialogWidget
{
    Q_OBJECT
public:
    explicit AutoRotateOptions(QWidget* parent = nullptr);

    void SetValues(const AutoRotateSettings& settings);
    AutoRotateSettings GetValues() const { return m_settings; }
    // Modal; the controls' values are read back whatever the answer, and
    // true means saved.
    bool Run();

    void ApplyStyle() override;
    // Adjusts to the content, then takes a 5 : 3 shape where the screen
    // is wide enough for it.
    void FitToScreen() override;
    // The width FitToScreen gives a dialog of that height on a screen of
    // that width.
    static int FittedWidth(int width, int height, int screenWidth);

public slots:
    void SetDefaults();

private:
    QWidget* BuildForm();
    void UpdateControls();

    AutoRotateSettings m_settings;
    QWidget* m_frMain = nullptr;
    QWidget* m_frButtons = nullptr;
    QLabel* m_lblTitle = nullptr;
    QLabel* m_lblARTime = nullptr;
    QLabel* m_lblARDelay = nullptr;
    QLabel* m_lblARDir = nullptr;
    QDoubleSpinBox* m_spinTime = nullptr;
    QDoubleSpinBox* m_spinDelay = nullptr;
    QComboBox* m_cmbARDir = nullptr;
    QToolButton* m_toolBtnImage = nullptr;
    QToolButton* m_toolBtnReset = nullptr;
    QPushButton* m_btnSave = nullptr;
    QPushButton* m_btnCancel = nullptr;
};
