#pragma once

#include "Sources/Device/RecFrameInfo.h"
#include "recorder/CaptureVideoSettings.h"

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

    // Callbacks, called on the connection's threads while it holds its
    // listener list; none may register or remove listeners of the same
    // connection, nor wait for the GUI thread.
    //
    // Server: a client was lost, or the connection starts.
    virtual void OnStartAll() {}
    virtual void OnRestartDevices() {}
    // Client: the server was lost.
    virtual void OnStopAll() {}
    // Server: the devices of a node that went away.
    virtual void OnDisconnected(const std::vector<std::string>& serials) { (void)serials; }
    // Client: the server went away.
    virtual void OnDisconnected() {}
    // Client: the server asks to reopen and announce the devices.
    virtual void OnInitDevices() {}
    virtual void OnSetSwitchDevice(int type) { (void)type; }
    virtual void OnMakeShot(bool first, bool second, bool third, bool fourth)
    {
        (void)first;
        (void)second;
        (void)third;
        (void)fourth;
    }
    // Client: the server starts a recording of these local devices (those
    // of its settings this station has, never none).
    virtual void OnStartRecordVideo(CaptureVideoSettings settings) { (void)settings; }
    virtual void OnRestartRecordTimer() {}
    // Server: a remote station's device sent its first complete frame.
    virtual void OnAddNewNetDevice(int kind, DeviceProperties properties)
    {
        (void)kind;
        (void)properties;
    }
    // Client: the server's file-writing commands.
    virtual void OnWriteFile() {}
    virtual void OnStopWriteFile() {}
    virtual void OnStopWriteFileMode() {}
    // Both sides: a transferred file was closed (its local path and the
    // sender's serial).
    virtual void OnFileReceived(const QString& path, const std::string& serial)
    {
        (void)path;
        (void)serial;
    }
    virtual void OnStopLiveView() {}
    virtual void OnStartLiveView() {}
    // Client: the remote fusion steps the server drives.
    virtual void OnInitRemoteClientFusion() {}
    virtual void OnRunRemoteClientFusion() {}
    virtual void OnStopRemoteClientFusion() {}
    virtual void OnRetrieveVolumeAndShotDataFromClient() {}
    // The custom buffers of the remote fusion; the bytes are the
    // connection's and valid only during the call.
    virtual void OnServerGetVolumeAndShotData(int size, const void* data)
    {
        (void)size;
        (void)data;
    }
    virtual void OnClientGetVolumeAndCalibData(int size, const void* data)
    {
        (void)size;
        (void)data;
    }
    virtual void OnShowMainWindow() {}
    // Server: a node lost its tracking.
    virtual void OnTrackingLost() {}

signals:
    void StartAll();
    void RestartDevices();
    void InitDevices();
    void StopAll();
    void Disconnected(std::vector<std::string> serials);
    void Disconnected();
    void MakeShot(bool first, bool second, int third, int fourth);
    void StartRecordVideo(CaptureVideoSettings settings);
    void SetSwitchDevice(int type);
    void RestartRecordTimer();
    void AddNewNetDevice(int kind, INetworkListener::DeviceProperties properties);
    void WriteFile();
    void StopWriteFile();
    void StopWriteFileMode();
    void InitRemoteClientFusion();
    void RunRemoteClientFusion();
    void StopRemoteClientFusion();
    void RetrieveVolumeAndShotDataFromClient();
    void ServerGetVolumeAndShotData(int size, const void* data);
    void ClientGetVolumeAndCalibData(int size, const void* data);
    void ShowMainWindow();
    void TrackingLost();
};

Q_DECLARE_METATYPE(INetworkListener::DeviceProperties)
