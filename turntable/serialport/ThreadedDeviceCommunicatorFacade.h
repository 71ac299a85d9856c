#pragma once

#include "turntable/serialport/IDeviceCommunicator.h"

#include <QByteArray>
#include <QObject>
#include <QString>

namespace vserialport {

class ThreadedDeviceCommunicator;

// The main-thread face of a threaded worker: every request is a queued
// signal and returns at once; outcomes come back through the slots.
class ThreadedDeviceCommunicatorFacade : public QObject, public IDeviceCommunicator
{
    Q_OBJECT
public:
    ThreadedDeviceCommunicatorFacade() = default;
    // Releases the worker: it closes a connected port and deletes itself.
    ~ThreadedDeviceCommunicatorFacade() override;

    // The worker this face speaks for; released when the face goes.
    void AttachWorker(ThreadedDeviceCommunicator* worker) { m_worker = worker; }

    bool Connect(const ConnectionInfo& connection) override;
    void Disconnect() override;
    std::string Read() override;
    bool Write(const std::string& text) override;
    void SetDelegate(std::weak_ptr<IDeviceCommunicatorDelegate> delegate) override;
    ConnectionInfo GetConnectionInfo() override;
    bool IsConnected() override;

signals:
    void RequestConnect(QString interfaceName);
    void RequestDisconnect();
    void RequestRead();
    void RequestWrite(QByteArray data);

public slots:
    void OnConnect(bool isConnected, QString interfaceName, QString interfaceDescription);
    void OnDisconnect(bool isDisconnected);
    void OnReply(QString text);
    void OnError(QString text);

private:
    std::string m_interfaceName;
    std::string m_interfaceDescription;
    std::weak_ptr<IDeviceCommunicatorDelegate> m_delegate;
    ThreadedDeviceCommunicator* m_worker = nullptr;
    bool m_connected = false;
};

} // namespace vserialport
