#pragma once

#include "turntable/serialport/IDeviceCommunicator.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

namespace vserialport {

class ThreadedDeviceCommunicator;

// The main-thread face of a threaded worker: every request is a queued
// signal and returns at once; outcomes come back through the slots, on the
// face's own thread. The turntable search asks from a thread of its own
// (its writes, the delegate it sets), so what the slots record is guarded.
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
    std::shared_ptr<IDeviceCommunicatorDelegate> Delegate() const;

    mutable std::mutex m_stateMutex;
    std::string m_interfaceName;
    std::string m_interfaceDescription;
    std::weak_ptr<IDeviceCommunicatorDelegate> m_delegate;
    ThreadedDeviceCommunicator* m_worker = nullptr;
    std::atomic<bool> m_connected{false};
};

} // namespace vserialport
