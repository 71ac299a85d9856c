#pragma once

#include <cstdint>

// What a packet carries (its head's status) and, inside a Command record,
// the command code. The numbers are the wire values.
enum class NetStatus : std::int32_t
{
    NoneNetStatus = 0,
    DeviceInfo = 1,
    FrameColorInfo = 2,
    FrameDepthInfo = 3,
    FrameIRInfo = 4,
    FramePointCloudInfo = 5,
    FrameData = 6,
    VideoData = 7,
    Command = 8,
    Message = 9,
    NextFrame = 10,
    StartShot = 11,
    ShotCompleted = 12,
    ColorShotCompleted = 13,
    CommandIsReceived = 14,
    StartListen = 15,
    EndListen = 16,
    NoDevices = 17,
    SetEmitterEnable = 18,
    SetEmitterDisable = 19,
    AllowUseEmitter = 20,
    DisallowUseEmitter = 21,
    StartColorStream = 22,
    StartDepthStream = 23,
    StartIRStream = 24,
    StartPointCloudStream = 25,
    StopColorStream = 26,
    StopDepthStream = 27,
    StopIRStream = 28,
    StopPointCloudStream = 29,
    NextStep = 30,
    StartRecordVideo = 31,
    StopRecordVideo = 32,
    RestartRecordTimer = 33,
    StartSendTimeLine = 34,
    SendTimeLineInfo = 35,
    SendTimeLineEnd = 36,
    CustomBufferBegin = 37,
    CustomBufferChunk = 38,
    CustomBufferEnd = 39,
    CustomBufferReceived = 40,
    SendOnDevice = 41,
    DeviceType = 42,
    ByteBuffer = 43,
    WriteFile = 44,
    StopWriteFile = 45,
    StopWriteFileMode = 46,
    FileReady = 47,
    StartSendFile = 48,
    SendFile = 49,
    SendCloseFile = 50,
    CantOpenFile = 51,
    StopLiveView = 52,
    StartLiveView = 53,
    DeviceIsClosed = 54,
    InitRemoteClientFusion = 55,
    RunRemoteClientFusion = 56,
    StopRemoteClientFusion = 57,
    RetrieveVolumeAndShotData = 58,
    ReturnToMainWindow = 59,
    TrackingLost = 60,
    Test1 = 61,
    Test2 = 62,
};

// The log name of a status value; "NULL" for the values that have none
// (point-cloud info and streams, the custom-buffer parts, the file-mode
// and device-closed codes) and for every value outside 0..62. Value 36's
// name is cut short as peers have always logged it.
const char* NetStatusName(std::int32_t value);
inline const char* NetStatusName(NetStatus value)
{
    return NetStatusName(static_cast<std::int32_t>(value));
}
