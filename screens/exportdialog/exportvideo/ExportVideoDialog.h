#pragma once

#include "screens/exportdialog/exportvideo/VideoExportSettings.h"
#include "widgets/dialogs/IVexaDialogWidget.h"

#include <QSize>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;
class ToggleButton;
class VexaDimensionsWidget;

// Asks how a 3D View becomes a video: the frame size (a preset or a custom
// size), the direction, boomerang, the logo and the playback duration.
// Callers propose a duration and the logo, run it modally and, when it was
// accepted (only through Export), read GetVideoSettings. The size in the
// fields at Export is remembered ("VideoCustomWidth", "VideoCustomHeight")
// as the next run's "Custom" size; nothing else is stored.
class ExportVideoDialog : public IVexaDialogWidget
{
    Q_OBJECT
public:
    static constexpr int kMinDuration = 2;
    static constexpr int kMaxDuration = 60;
    static constexpr int kDefaultDuration = 10;

    explicit ExportVideoDialog(QWidget* parent = nullptr);
    ~ExportVideoDialog() override;

    // Clamped to 2..60; the base that boomerang doubles until the user
    // moves the slider.
    void SetDuration(int seconds);
    void SetLogoChecked(bool checked);

    VideoExportSettings GetVideoSettings() const;
    bool IsLogoChecked() const;
    int GetDuration() const;
    QSize GetVideoSize() const;

    void SetDefaultTitle() override;

    VexaDimensionsWidget* Dimensions() const { return m_dimensions; }
    ToggleButton* LogoToggle() const { return m_logo; }
    QSlider* DurationSlider() const { return m_slDuration; }
    QLabel* DurationLabel() const { return m_lblDuration; }
    QCheckBox* BoomerangBox() const { return m_cbBoomerang; }
    QRadioButton* RotateRightButton() const { return m_rbRotateRight; }
    QPushButton* ExportButton() const { return m_btnSave; }
    QPushButton* CancelButton() const { return m_btnCancel; }

public slots:
    void OnSliderMove();
    void OnBoomerangChecked(bool checked);
    void OnClickExport();
    void OnClickCancel();
    void OnDimensionsChanged(bool isValidInput);

private:
    QFrame* BuildForm();
    void SetupDimensions();
    void UpdateDurationLabel(int seconds);
    // Moves the slider without the move counting as the user's choice.
    void SetSliderValue(int seconds);

    int m_baseDuration = kDefaultDuration;
    bool m_programmaticChange = false;
    bool m_handChosen = false;

    ToggleButton* m_logo = nullptr;
    VexaDimensionsWidget* m_dimensions = nullptr;
    QFrame* m_frMain = nullptr;
    QFrame* m_frButtons = nullptr;
    QFrame* m_frDimensions = nullptr;
    QFrame* m_frToggleBtn = nullptr;
    QLabel* m_lblTitle = nullptr;
    QLabel* m_lblDuration = nullptr;
    QLabel* m_lblMinDuration = nullptr;
    QLabel* m_lblMaxDuration = nullptr;
    QSlider* m_slDuration = nullptr;
    QRadioButton* m_rbRotateLeft = nullptr;
    QRadioButton* m_rbRotateRight = nullptr;
    QCheckBox* m_cbBoomerang = nullptr;
    QPushButton* m_btnSave = nullptr;
    QPushButton* m_btnCancel = nullptr;
};
