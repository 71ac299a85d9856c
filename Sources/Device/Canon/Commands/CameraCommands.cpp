/*
 * Carries out camera commands through the SDK layer of the model they are given. Each Execute
 * sends a command or writes a property and returns an SDK error code; the live view pair first
 * looks at the model's property values to decide what to write.
 */
#include "Sources/Device/Canon/Commands/Commands.h"

#include <chrono>
#include <thread>

namespace canon {

namespace {
constexpr int32_t kShutterFull = 3;
constexpr int32_t kShutterOff = 0;
constexpr int32_t kEvfOutputToHost = 2;
constexpr int32_t kRecordStart = 4;
constexpr int32_t kRecordStop = 0;

sdk::EdsError SetInt(CameraModel& model, uint32_t id, int32_t value)
{
    return model.Eds().SetPropertyData(model.Camera(), id, 0, sizeof value, &value);
}
} // namespace

sdk::EdsError TakePicture::Execute(CameraModel& model)
{
    sdk::IEds& eds = model.Eds();
    // Only the result of the press is returned; that of the release is dropped.
    const sdk::EdsError pressed = eds.SendCommand(model.Camera(), sdk::command::kTakePicture, kShutterFull);
    // Released also after a failed press, so the button is never left down.
    eds.SendCommand(model.Camera(), sdk::command::kTakePicture, kShutterOff);
    return pressed;
}

sdk::EdsError StartLiveView::Execute(CameraModel& model)
{
    // If switching the mode on fails, the output device is left untouched.
    if (model.Value(sdk::prop::kEvfMode) == 0) {
        const sdk::EdsError code = SetInt(model, sdk::prop::kEvfMode, 1);
        if (code != sdk::code::kOk)
            return code;
    }
    // Adds the host bit and keeps the other outputs: 1 becomes 3, and 2 stays 2.
    return SetInt(model, sdk::prop::kEvfOutputDevice, model.Value(sdk::prop::kEvfOutputDevice) | kEvfOutputToHost);
}

sdk::EdsError StopLiveView::Execute(CameraModel& model)
{
    // Taken before the preview is switched off, so the final write starts from the outputs as they
    // were on entry.
    const int32_t output = model.Value(sdk::prop::kEvfOutputDevice);
    if (model.Value(sdk::prop::kEvfDepthOfFieldPreview) != 0) {
        const sdk::EdsError code = SetInt(model, sdk::prop::kEvfDepthOfFieldPreview, 0);
        if (code != sdk::code::kOk)
            return code;
        // Blocks the calling thread for half a second before the output changes.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    // Clears the host bit alone: 3 becomes 1, and 2 becomes 0.
    return SetInt(model, sdk::prop::kEvfOutputDevice, output & ~kEvfOutputToHost);
}

sdk::EdsError DriveLens::Execute(CameraModel& model)
{
    return model.Eds().SendCommand(model.Camera(), sdk::command::kDriveLens, static_cast<int32_t>(m_parameter));
}

sdk::EdsError DoAutoFocus::Execute(CameraModel& model)
{
    return model.Eds().SendCommand(model.Camera(), sdk::command::kAutoFocus, static_cast<int32_t>(m_parameter));
}

// Sends a single button state, unlike TakePicture, so a caller that presses must also send the
// release.
sdk::EdsError PressShutterButton::Execute(CameraModel& model)
{
    return model.Eds().SendCommand(model.Camera(), sdk::command::kTakePicture, static_cast<int32_t>(m_parameter));
}

sdk::EdsError StartRecording::Execute(CameraModel& model) { return SetInt(model, sdk::prop::kRecord, kRecordStart); }

sdk::EdsError StopRecording::Execute(CameraModel& model) { return SetInt(model, sdk::prop::kRecord, kRecordStop); }

} // namespace canon
