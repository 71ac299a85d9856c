#pragma once

class QAbstractButton;
class QCheckBox;
class QGroupBox;
class QSlider;
class RevidovuzClass;

namespace vexawidgets {
class ComboBox;
}

// The depth camera controls of the main window form that the camera
// settings panel drives. Non-owning: the form's Qt tree owns the widgets.
struct CameraSettingsWidgets
{
    QSlider* whiteBalanceSlider = nullptr;
    QSlider* sharpnessSlider = nullptr;
    QSlider* exposureSlider = nullptr;
    QSlider* sensorRangeSlider = nullptr;
    QGroupBox* whiteBalanceGroup = nullptr;
    QGroupBox* exposureGroup = nullptr;
    QGroupBox* sharpnessGroup = nullptr;
    QGroupBox* sensorRangeGroup = nullptr;
    QGroupBox* filterGroup = nullptr;
    QCheckBox* autoWhiteBalance = nullptr;
    QCheckBox* autoExposure = nullptr;
    vexawidgets::ComboBox* filterOption = nullptr;
    QAbstractButton* restore = nullptr;

    // The thirteen controls of a built form.
    static CameraSettingsWidgets FromForm(const RevidovuzClass& form);
    // No pointer is empty.
    bool IsComplete() const;
};
