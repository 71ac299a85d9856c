#pragma once

#include "Sources/Utils/BiVector/BiString.h"
#include "Sources/Utils/Network/Command/Packets/ClientDeviceList.h"
#include "Sources/Utils/Network/NetListeners.h"

#include <cstdint>
#include <functional>
#include <vector>

class QTcpSocket;

// What the packet reader calls beyond its receiver: the client's or the
// server's own operations. A hook left empty is an operation this side does
// not have; the reader then goes on as if it had done nothing.
struct CommandReadHooks
{
    // Both sides.
    std::function<bool()> isRecordingVideo;
    std::function<void(const BiString& serial)> customBufferReceived;
    // Custom buffers by name; counts are already checked against the bytes.
    std::function<void(const BiString& serial, std::int32_t width, std::int32_t height)> requestChessboardCorners;
    std::function<void(const BiString& serial, std::int32_t count, const std::vector<float>& xyz)> chessboardCorners;
    std::function<void(const BiString& serial, std::int32_t count, const std::vector<float>& xyz)> pointsToUV;
    std::function<void(const BiString& serial, std::int32_t id, std::int32_t value)> sensorParameter;
    std::function<void(const BiString& serial, const std::vector<std::uint8_t>& bytes)> volumeAndShots;
    std::function<void(const BiString& serial, const std::vector<std::uint8_t>& bytes)> volumeAndCalib;

    // Client side.
    std::function<void(std::int32_t type)> switchDeviceReceived;
    std::function<void()> startRecordVideoFromSettings;

    // Server side: a node's device sent its first whole frame; a frame (or
    // picture) of a device is complete; a photo camera's picture arrived
    // (its bytes and byte count).
    std::function<void(std::int32_t kind, const INetworkListener::DeviceProperties& properties)> announceNetDevice;
    std::function<void(const BiString& serial)> notifyFrameArrived;
    std::function<void(const BiString& serial, const PartBuffer& picture, std::int64_t bytes)> canonPicture;
    // Whether the socket may send a file now, or a custom buffer; without
    // the hook every socket may.
    std::function<bool(QTcpSocket* socket)> acceptFile;
    std::function<bool(QTcpSocket* socket)> acceptCustomBuffer;
};
