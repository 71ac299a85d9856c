#pragma once

#include <cstdint>

namespace canon {

// The codes of the camera commands.
enum CommandType : int32_t
{
    kInitCameraModel = 0,
    kOpenSessionToCamera = 1,
    kOpenSessionToHost = 2,
    kCloseSession = 3,
    kGetProperty = 4,
    kGetPropertyDesc = 5,
    kNoCommand = 6,
    kSetProperty = 7,
    kTakePicture = 8,
    kDownloadPicture = 9,
    kDownloadPictureToFile = 10,
    kStartLiveView = 11,
    kStopLiveView = 12,
    kDownloadLiveViewImage = 13,
    kDriveLens = 14,
    kDoAutoFocus = 15,
    kStartRecording = 16,
    kStopRecording = 17,
    kDownloadVideo = 18,
    kPressShutterButton = 19,
};

// The name log lines give a command; "Unknown command" for 6, 10 and codes
// outside 0..19.
const char* CommandNameOf(int32_t type);

} // namespace canon
