/*
 * Declares a dialog whose values live mostly in its widgets; just the rotation time and two
 * visibility flags are stored beside them. Setters and getters come in pairs, and the getters with
 * a reference parameter fill a record owned by the caller. The private methods other than
 * OnSliderMoved, UpdateTimeLabel and EmphasizeMaskSource serve construction alone.
 */
#pragma once

#include "Module/Cloud/Common/CloudUtils/UploadDialogOptions.h"
#include "widgets/dialogs/IVexaDialogWidget.h"

// Pointers are all this header needs of these classes; code that uses the controls must include
// their own headers.
class ColorWidget;
class QFrame;
class QLabel;
class QPushButton;
class QWidget;
class ToggleButton;
class VexaSlider;
namespace vexawidgets {
class ComboBox;
}

// The 3D View upload's advanced options: rotation mode and time of a full
// turn, the AR hologram, the background fill and where the masks come from.
// It keeps no record: its presenter sets the controls before each run and
// reads them back.
class AdvancedUploadOptionsView : public IVexaDialogWidget
{
    Q_OBJECT
public:
    explicit AdvancedUploadOptionsView(QWidget* parent = nullptr);
    ~AdvancedUploadOptionsView() override;

    void ApplyStyle() override;

    void SetRotation(const UploadPlayerSettings& player);
    // Writes the time and the mode; the other fields stay.
    void GetRotation(UploadPlayerSettings& player) const;
    void SetARHologramChecked(bool checked);
    bool IsARHologramChecked() const;
    void SetFillColor(const UploadFillColor& color);
    void GetFillColor(UploadFillColor& color) const;
    void SetFillBackground(bool on);
    bool IsFillBackground() const;
    // Call SetARHologramAvailable first when both change, since SetFillBackground reads the flag
    // it sets.
    void SetARContentAvailable(bool available);
    void SetARHologramAvailable(bool available);
    void SetMaskSource(int source);
    int GetMaskSource() const;

    // These accessors lend the controls; the dialog keeps ownership, so callers must not delete
    // them.
    VexaSlider* TimeSlider() const { return m_slider; }
    QLabel* TimeLabel() const { return m_timeValue; }
    vexawidgets::ComboBox* RotationModes() const { return m_modes; }
    ToggleButton* FillSwitch() const { return m_fill; }
    ColorWidget* ColorRow() const { return m_colorRow; }
    QWidget* MasksRow() const { return m_masksRow; }
    QPushButton* SaveButton() const { return m_save; }
    QPushButton* CancelButton() const { return m_cancel; }

private:
    void BuildForm();
    void FillRotationModes();
    void ConfigureTimeSlider();
    void ConnectSignals();
    void OnSliderMoved(int value);
    void UpdateTimeLabel(bool moveSlider);
    void EmphasizeMaskSource(bool userMasks);

    // Seconds. The slider range, the limit labels and the clamping in SetRotation derive from
    // these three values.
    const double m_minTime = 2.0;
    const double m_maxTime = 60.0;
    const double m_timeStep = 0.1;
    // Holds the exact time, which can lie between two slider steps. It is outside the valid range
    // until SetRotation or a slider move sets it.
    double m_time = 0.0;
    bool m_hologramRowShown = false;
    bool m_arContent = false;

    // Null only until BuildForm has run in the constructor.
    QFrame* m_main = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_modeTitle = nullptr;
    vexawidgets::ComboBox* m_modes = nullptr;
    QLabel* m_timeTitle = nullptr;
    QLabel* m_timeValue = nullptr;
    VexaSlider* m_slider = nullptr;
    QLabel* m_minLabel = nullptr;
    QLabel* m_maxLabel = nullptr;
    QFrame* m_divider = nullptr;
    QFrame* m_hologramRow = nullptr;
    ToggleButton* m_hologram = nullptr;
    QLabel* m_hologramLabel = nullptr;
    ToggleButton* m_fill = nullptr;
    QLabel* m_fillLabel = nullptr;
    ColorWidget* m_colorRow = nullptr;
    QWidget* m_masksRow = nullptr;
    QLabel* m_sourceMasks = nullptr;
    ToggleButton* m_userMasks = nullptr;
    QLabel* m_userMasksLabel = nullptr;
    QFrame* m_buttons = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
};
