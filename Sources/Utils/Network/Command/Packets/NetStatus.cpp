/*
 * Turns a status number into its log name by using the wire value as an index into a fixed table.
 * Gaps in the table and numbers outside it give the same "NULL" text, so the result can be printed
 * without a null check.
 */
#include "Sources/Utils/Network/Command/Packets/NetStatus.h"

namespace {

const char* const kNull = "NULL";

// Position is the status value: entry 5 is a gap, so entry 6 is still "FrameData". Removing a gap
// would shift every later name.
const char* const kNames[] = {
    "NoneNetStatus", "DeviceInfo", "FrameColorInfo", "FrameDepthInfo", "FrameIRInfo", kNull, "FrameData",
    "VideoData", "Command", "Message", "NextFrame", "StartShot", "ShotCompleted", "ColorShotCompleted",
    "CommandIsReceived", "StartListen", "EndListen", "NoDevices", "SetEmitterEnable", "SetEmitterDisable",
    "AllowUseEmitter", "DisallowUseEmitter", "StartColorStream", "StartDepthStream", "StartIRStream", kNull,
    "StopColorStream", "StopDepthStream", "StopIRStream", kNull, "NextStep", "StartRecordVideo",
    "StopRecordVideo", "RestartRecordTimer", "StartSendTimeLine", "SendTimeLineInfo", "SendTimeLin", kNull,
    kNull, kNull, "CustomBufferReceived", "SendOnDevice", "DeviceType", "ByteBuffer", "WriteFile",
    "StopWriteFile", kNull, kNull, kNull, "SendFile", "SendCloseFile", kNull, "StopLiveView", "StartLiveView",
    kNull, "InitRemoteClientFusion", "RunRemoteClientFusion", "StopRemoteClientFusion",
    "RetrieveVolumeAndShotData", "ReturnToMainWindow", "TrackingLost", "Test1", "Test2",
};

// Catches a missing or extra entry, but not two swapped ones.
static_assert(sizeof(kNames) / sizeof(kNames[0]) == 63, "one name per status 0..62");

} // namespace

const char* NetStatusName(std::int32_t value)
{
    if (value < 0 || value > static_cast<std::int32_t>(NetStatus::Test2))
        return kNull;
    return kNames[value];
}
