/*
 * Collects the form's control pointers into one record and tells whether all are present. The
 * pointers are copied as they are at the call, so the form must have built its controls before.
 */
#include "Sources/Device/Dialogs/CameraSettingsWidgets.h"

#include "GUI/ui/RevidovuzClass.h"

#include <QToolButton>

CameraSettingsWidgets CameraSettingsWidgets::FromForm(const RevidovuzClass& form)
{
    CameraSettingsWidgets widgets;
    widgets.whiteBalanceSlider = form.sldrColorWhiteBalance;
    widgets.sharpnessSlider = form.sliderSharpness;
    widgets.exposureSlider = form.sliderColorExposure;
    widgets.sensorRangeSlider = form.sliderMotionRangeTradeOff;
    widgets.whiteBalanceGroup = form.grbColorWhiteBalance;
    widgets.exposureGroup = form.grbColorExposure;
    widgets.sharpnessGroup = form.grbSharpness;
    widgets.sensorRangeGroup = form.grbMotionRangeTradeOff;
    widgets.filterGroup = form.groupBoxFilter;
    widgets.autoWhiteBalance = form.chkColorAutoWhiteBalance;
    widgets.autoExposure = form.chkColorAutoExposure;
    widgets.filterOption = form.comboFilterOption;
    widgets.restore = form.btnRestoreSettings;
    return widgets;
}

// One null pointer makes the whole panel inert, so its code can use the controls unchecked. A
// control added to the record needs a line both here and in FromForm.
bool CameraSettingsWidgets::IsComplete() const
{
    return whiteBalanceSlider && sharpnessSlider && exposureSlider && sensorRangeSlider && whiteBalanceGroup &&
           exposureGroup && sharpnessGroup && sensorRangeGroup && filterGroup && autoWhiteBalance && autoExposure &&
           filterOption && restore;
}
