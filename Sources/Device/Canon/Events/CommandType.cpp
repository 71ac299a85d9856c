/*
 * Turns a command code into its log name by using it as an index, so the table's order must follow
 * the CommandType values.
 */
#include "Sources/Device/Canon/Events/CommandType.h"

namespace canon {

const char* CommandNameOf(int32_t type)
{
    static const char* const kNames[] = {
        "InitCameraModel", "OpenSessionToCamera", "OpenSessionToHost", "CloseSession", "GetProperty",
        "GetPropertyDesc", "Unknown command", "SetProperty", "TakePicture", "DownloadPicture",
        "Unknown command", "StarLiveView", "StopLiveView", "DownloadLiveViewImage", "DriveLens",
        "DoAutoFocus", "StartRecording", "StopRecording", "DownloadVideo", "PressShutterButton",
    };
    // Checked before indexing, since type may hold any int32_t: 19 still reads the last name,
    // while -1 and 20 fall back.
    if (type < 0 || type >= static_cast<int32_t>(sizeof kNames / sizeof kNames[0]))
        return "Unknown command";
    return kNames[type];
}

} // namespace canon
