#pragma once

#include "Sources/Device/RecFrameInfo.h"

#include <QMetaType>
#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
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

// A listener of the connection's events, called on the connection's
// threads. Implementations emit the signals so that their owner receives
// the event queued on its own thread.
class INetworkListener : public QObject
{
    Q_OBJECT
public:
    // A remote station's device as the server learnt it: the receive
    // buffers are the connection's (not owned; null for a stream the
    // station does not send), the frame infos are copies.
    struct DeviceProperties
    {
        std::string serial;
        const std::vector<std::uint8_t>* colourData = nullptr;
        const std::vector<std::uint8_t>* depthData = nullptr;
        const std::vector<std::uint8_t>* infraredData = nullptr;
        const std::vector<std::uint8_t>* pointCloudData = nullptr;
        RecFrameInfo colourInfo;
        RecFrameInfo depthInfo;
        RecFrameInfo infraredInfo;
        RecFrameInfo pointCloudInfo;
        // The colour picture's byte count of a photo camera; 0 otherwise.
        std::uint64_t byteCount = 0;
        // Keeps the buffers above alive for as long as a copy of these
        // properties is held, whatever the connection does with its table.
        std::shared_ptr<const void> buffersHold;
    };

    using QObject::QObject;

    // Server: a client was lost. Client: the server asks to restart, to
    // reopen and announce the devices, or to show the main window.
    virtual void OnStartAll() {}
    virtual void OnRestartDevices() {}
    virtual void OnStopAll() {}
    virtual void OnInitDevices() {}
    // Server: a remote station's device sent its first complete frame.
    virtual void OnAddNewNetDevice(int kind, DeviceProperties properties)
    {
        (void)kind;
        (void)properties;
    }
    virtual void OnShowMainWindow() {}
    virtual void OnStopLiveView() {}
    virtual void OnStartLiveView() {}

    // A client station's listener for the server's file-writing commands.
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
    void StartAll();
    void RestartDevices();
    void InitDevices();
    void StopAll();
    void Disconnected();
    void StartRecordVideo();
    void RestartRecordTimer();
    void AddNewNetDevice(int kind, INetworkListener::DeviceProperties properties);
    void ShowMainWindow();
};

Q_DECLARE_METATYPE(INetworkListener::DeviceProperties)
