/*
 * Opens and closes the camera's session through the SDK. IOpenSession::Execute fixes the order of
 * the steps, and the camera and host variants supply the save target and the capacity report it
 * calls on the way. A failure to open or to set the save target ends the command with that step's
 * error code.
 */
#include "Sources/Device/Canon/Commands/Commands.h"

namespace canon {

namespace {
constexpr int32_t kSaveToCamera = 1;
constexpr int32_t kSaveToHost = 2;
} // namespace

sdk::EdsError InitCameraModel::Execute(CameraModel&) { return sdk::code::kOk; }

sdk::EdsError IOpenSession::Execute(CameraModel& model)
{
    sdk::IEds& eds = model.Eds();
    sdk::EdsError code = eds.OpenSession(model.Camera());
    if (code == sdk::code::kOk)
        code = SetSaveTo(model);
    if (code != sdk::code::kOk) {
        // Also runs when OpenSession itself failed. Its own result is dropped, so the caller sees
        // the error of the step that failed.
        eds.CloseSession(model.Camera());
        return code;
    }
    // The UI lock is a courtesy: the session stands without it.
    if (eds.SendStatusCommand(model.Camera(), 0, 0) == sdk::code::kOk) {
        // Sent only between a successful status command 0 and the closing status command 1; a
        // refused capacity does not fail the open.
        SetHostCapacity(model);
        eds.SendStatusCommand(model.Camera(), 1, 0);
    }
    return sdk::code::kOk;
}

sdk::EdsError OpenSessionToCamera::SetSaveTo(CameraModel& model)
{
    const int32_t value = kSaveToCamera;
    return model.Eds().SetPropertyData(model.Camera(), sdk::prop::kSaveTo, 0, sizeof value, &value);
}

sdk::EdsError OpenSessionToCamera::SetHostCapacity(CameraModel&) { return sdk::code::kOk; }

sdk::EdsError OpenSessionToHost::SetSaveTo(CameraModel& model)
{
    const int32_t value = kSaveToHost;
    return model.Eds().SetPropertyData(model.Camera(), sdk::prop::kSaveTo, 0, sizeof value, &value);
}

sdk::EdsError OpenSessionToHost::SetHostCapacity(CameraModel& model)
{
    return model.Eds().SetCapacity(model.Camera(), sdk::EdsCapacity{0x7FFFFFFF, 4096, 1});
}

sdk::EdsError CloseSession::Execute(CameraModel& model) { return model.Eds().CloseSession(model.Camera()); }

} // namespace canon
