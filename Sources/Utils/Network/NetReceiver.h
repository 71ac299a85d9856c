#pragma once

#include "Sources/Utils/BiVector/BiString.h"
#include "Sources/Utils/BiVector/BiVector.h"
#include "Sources/Utils/Network/Command/Packets/NetStatus.h"

#include <QObject>

#include <cstdint>
#include <string>

class QTcpSocket;

// What a connection side does with the records its packet reader parses.
// Called on the thread that owns the sockets, synchronously from the
// reader.
class NetReceiver : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // The object that owns the sockets (the listener thread's object).
    virtual void SetListener(QObject* listener) = 0;
    // Data is waiting on the socket.
    virtual void ReadyRead(QTcpSocket* socket) = 0;
    virtual void CommandReceived(QTcpSocket* socket, NetStatus command, BiString serial, int parameter) = 0;
    // A received file was closed; path is where it now lies.
    virtual void FileReceived(std::wstring path, BiString serial) = 0;
    virtual void DeviceInfoReceived(QTcpSocket* socket, const BiVector<std::int32_t>& kinds,
                                    const BiVector<BiString>& serials)
    {
        (void)socket;
        (void)kinds;
        (void)serials;
    }
    virtual void FrameInfoReceived(QTcpSocket* socket, int frameInfoType, const BiString& serial)
    {
        (void)socket;
        (void)frameInfoType;
        (void)serial;
    }
};
