/*
 * Searches for the field of view at which a detected chessboard measures a given width or height,
 * and passes a device entry's angles on to its point cloud. Each trial changes the board itself,
 * which is then recomputed and measured, so a board must not be used elsewhere during a search.
 */
#include "Sources/Calibration/Sensor/FovEstimation.h"

#include "Sources/Calibration/Sensor/RecChessboard.h"
#include "Sources/Calibration/Sensor/SensorCalibration.h"
#include "recorder/CalibrationDeviceEntry.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <QString>

#include <cmath>

namespace {

// 15 degrees as the float the search starts from.
constexpr float kQuarterSpan = 0.2617993950843811f;

enum class Axis { Horizontal, Vertical };

// The order matters: positions depend on the angles, and the measured size depends on the
// positions.
void SetAxisFov(RecChessboard& board, Axis axis, float value, double otherValue)
{
    if (axis == Axis::Horizontal)
        board.SetFov(value, otherValue);
    else
        board.SetFov(otherValue, value);
    board.RecomputePoints();
    board.Measure();
}

float Measured(const RecChessboard& board, Axis axis)
{
    return axis == Axis::Horizontal ? board.BoardWidth() : board.BoardHeight();
}

float EstimateFov(RecChessboard& board, float target, Axis axis, const char* format)
{
    const float start = axis == Axis::Horizontal ? board.HorizontalFov() : board.VerticalFov();
    const double other = axis == Axis::Horizontal ? double(board.VerticalFov()) : double(board.HorizontalFov());
    float step = (float(start + kQuarterSpan) - float(start - kQuarterSpan)) * 0.25f;
    float value = start;
    int iterations = 0;
    while (step > 0.000001f && iterations < 1000) {
        SetAxisFov(board, axis, value + step, other);
        // Must be taken before the next SetAxisFov, which overwrites the board's measurements.
        const float above = std::fabs(Measured(board, axis) - target);
        SetAxisFov(board, axis, value - step, other);
        const float below = std::fabs(Measured(board, axis) - target);
        // Each round moves by the full step to whichever side measured closer, and a tie goes
        // down. From 1.0 the first trials are 1.1309 and 0.8691; the next step is half as long.
        value = above < below ? value + step : value - step;
        ++iterations;
        step *= 0.5f;
    }
    // Puts the starting angle back and remeasures; the estimate is only returned, not applied.
    SetAxisFov(board, axis, start, other);
    // format must take a double and then an int, in that order.
    LogHub::Log(QString::asprintf(format, double(value), iterations), false);
    return value;
}

} // namespace

float EstimateHorizontalFov(RecChessboard& board, float targetWidth)
{
    return EstimateFov(board, targetWidth, Axis::Horizontal, "Calculated HFov = %f, num iteration: %d");
}

float EstimateVerticalFov(RecChessboard& board, float targetHeight)
{
    return EstimateFov(board, targetHeight, Axis::Vertical, "Calculated VFov = %f, num iteration: %d");
}

bool SensorCalibration::RecalculatePointCloudFov(int index)
{
    CalibrationDeviceEntry* entry = GetSphereSet(index).source;
    // A set without a device entry has no cloud to update and counts as success.
    if (entry == nullptr)
        return true;
    const float horizontal = entry->HorizontalFov();
    const float vertical = entry->VerticalFov();
    LogHub::Log(QString::asprintf("Recalculate point cloud with HFov = %f, VFov = %f", double(horizontal),
                                  double(vertical)),
                false);
    entry->pointCloud.SetFov(horizontal, vertical);
    return true;
}
