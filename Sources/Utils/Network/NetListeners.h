#pragma once

#include <QObject>
#include <QString>

#include <string>
#include <vector>

// The server's listener for the devices of remote stations, called on its
// receiving thread.
class INetDeviceListener : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // All data of one frame (or picture) of the serial has arrived.
    virtual void OnFrameReceived(const std::string& serial) { (void)serial; }
    // The station reported the device closed.
    virtual void OnDeviceClosed(const std::string& serial) { (void)serial; }
};

// A client station's listener for the server's file-writing commands.
class INetworkListener : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void WriteFile() {}
    virtual void StopWriteFile() {}
    virtual void StopWriteFileMode() {}
    // Server side, on the connection's thread: devices dropped off, and a
    // node's recording arrived (its local path and the sender's serial).
    virtual void OnDisconnected(const std::vector<std::string>& serials) { (void)serials; }
    virtual void OnFileReceived(const QString& path, const std::string& serial)
    {
        (void)path;
        (void)serial;
    }

signals:
    void Disconnected();
    void StartRecordVideo();
    void RestartRecordTimer();
};
