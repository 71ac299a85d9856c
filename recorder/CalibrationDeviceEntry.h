#pragma once

#include "recorder/RecPointCloud.h"

#include "Sources/Device/RecDeviceInfo.h"

#include <vector>

class RecFrameSet;

// One device of a calibration run: its calibrated pose, the points it
// contributes and the frame set it currently shows. Transforms are 4 x 4
// floats row by row (translation at 3, 7, 11); `transform` maps the device's
// camera space into the space of the run's base device.
struct CalibrationDeviceEntry
{
    CalibrationDeviceEntry();
    CalibrationDeviceEntry(const RecDeviceInfo& deviceInfo, int entryNumber);

    float transform[16];
    float initialTransform[16];
    RecPointCloud pointCloud;
    RecFrameSet* frames = nullptr; // borrowed
    int number = 0;
    RecDeviceInfo device;

    // "DEPTH_HORIZONTAL_FOV" / "DEPTH_VERTICAL_FOV" of the depth part of the
    // frame set, or the defaults of the sensors when either is unknown.
    float HorizontalFov() const;
    float VerticalFov() const;
    // Replaces the cloud's points by a copy of `points` on a width x height
    // grid (points outside it stay in the list without a cell).
    void SetPoints(const std::vector<RecPoint>& points, int width, int height);

    static constexpr float kDefaultHorizontalFov = 1.1053606271743774f;
    static constexpr float kDefaultVerticalFov = 0.7781009674072266f;
};
