#pragma once

#include "Sources/Utils/BiVector/BiString.h"
#include "Sources/Utils/BiVector/BiVector.h"

#include <QMetaObject>

#include <QFile>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QIODevice;
class QTcpSocket;

// A device-info record as it arrives; cursor counts the values read.
struct DeviceInfoProgress
{
    std::int32_t count = -1;
    BiVector<std::int32_t> kinds;
    BiVector<std::int32_t> lengths;
    BiVector<BiString> serials;
    std::int32_t cursor = 0;
};

// One socket's receive state: the head of the packet in progress, the
// payload read so far and the socket's partial records.
struct ReadBlock
{
    QTcpSocket* socket = nullptr;
    QIODevice* device = nullptr;
    QMetaObject::Connection gone;

    // Head fields in wire order; headField is the next one to read (8 when
    // the head is whole).
    std::int32_t headField = 0;
    bool headComplete = false;
    std::int64_t sizeBlock = 0;
    std::int32_t netStatus = -1;
    std::int32_t lengthSN = -1;
    BiString serialNumber{65};
    std::string serialBytes;
    std::int32_t packet = -1;
    std::int64_t dataSize = -1;
    std::int32_t numberOfFrame = -1;
    std::int64_t totalSize = -1;

    // Bytes (or entries, or values) of the current payload read so far.
    std::int64_t received = 0;
    std::vector<std::uint8_t> payload;
    std::int32_t first = -1;
    std::int32_t second = -1;
    std::vector<std::int32_t> entries;

    DeviceInfoProgress deviceInfo;
    // Values of the video-settings record read so far.
    std::int32_t settingsCursor = 0;

    // The file being received.
    std::unique_ptr<QFile> file;
    bool receivingFile = false;
    bool fileWhole = true;
    std::int32_t extensionLength = -1;
    BiString extension;
    std::string extensionBytes;
    bool inExtensionPacket = false;
    QString partPath;
    QString finalPath;
    std::int64_t announcedSize = -1;
    std::int64_t writtenSize = 0;
    std::int64_t openedAtMs = 0;

    // Starts the next packet's head.
    void ResetHead()
    {
        headField = 0;
        headComplete = false;
        sizeBlock = 0;
        netStatus = -1;
        lengthSN = -1;
        serialNumber.SetLength(0);
        serialBytes.clear();
        packet = -1;
        dataSize = -1;
        numberOfFrame = -1;
        totalSize = -1;
        received = 0;
        first = -1;
        second = -1;
        entries.clear();
    }
};
