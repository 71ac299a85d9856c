#pragma once

#include "Sources/Utils/Network/NetReceiver.h"

#include <functional>
#include <string>

class INetworkListener;
class NetworkListenerList;
class RecDeviceManager;
struct ClientState;

// What a capture node does with the commands its server sends: it starts,
// stops and sets its own devices, tells its hub listeners, and answers.
// Runs on the thread that owns the socket, called by the packet reader;
// every answer goes out through `Replies`, which the connection queues so
// that it is written after the current reading pass.
class ClientReceiver : public NetReceiver
{
    Q_OBJECT
public:
    struct Replies
    {
        std::function<void(NetStatus command, const std::string& serial, int parameter)> sendCommand;
        std::function<void(const std::string& serial, int streamType)> sendFrameInfo;
        std::function<void(const std::string& serial)> sendFrame;
        std::function<void()> sendVideo;
        std::function<void(const QString& path, const std::string& serial)> sendFile;
        // The server took the last custom buffer.
        std::function<void()> customBufferAcknowledged;
        std::function<void(const std::string& serial, int state)> setDeviceState;
    };

    // `listenWaitMs` bounds how long StartListen and EndListen wait for a
    // device to get there.
    ClientReceiver(NetworkListenerList& listeners, ClientState& state, RecDeviceManager& devices, Replies replies,
                   int listenWaitMs = kListenWaitMs);

    static constexpr int kListenWaitMs = 10000;

    void SetListener(QObject* listener) override { m_listener = listener; }
    void ReadyRead(QTcpSocket*) override {}
    void CommandReceived(QTcpSocket* socket, NetStatus command, BiString serial, int parameter) override;
    void FileReceived(std::wstring path, BiString serial) override;

private:
    void Ack();
    void Hub(const std::function<void(INetworkListener&)>& event);
    void Send(NetStatus command, const std::string& serial, int parameter);
    void StartShot(int parameter);
    void StartListen(const std::string& serial);
    void EndListen(const std::string& serial);
    // Waits until the device reports `listening`; false (and a log line)
    // when it does not within the bound.
    bool WaitForListening(const std::string& serial, bool listening);
    void StartSendFile();
    void Confirmed(const std::string& serial);
    int DeviceTypeAnswer() const;

    NetworkListenerList& m_listeners;
    ClientState& m_state;
    RecDeviceManager& m_devices;
    Replies m_replies;
    const int m_listenWaitMs;
    QObject* m_listener = nullptr;
};
