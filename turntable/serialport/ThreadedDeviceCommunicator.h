#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

namespace vserialport {

// The worker side of a threaded communicator: lives on the communicator
// thread, carries out the facade's requests and reports by signals.
class ThreadedDeviceCommunicator : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void OnConnect(bool isConnected, QString interfaceName, QString interfaceDescription);
    void OnDisconnect(bool isDisconnected);
    void OnReply(QByteArray reply);
    void OnError(QString error);

public slots:
    void RequestConnect(QString interfaceName);
    void RequestDisconnect();
    void RequestRead();
    void RequestWrite(QByteArray data);
    // Closes a connected line and deletes this object on its own thread.
    void Release();

protected:
    virtual bool DoConnect() = 0;
    virtual bool DoDisconnect() = 0;
    virtual QByteArray DoRead() = 0;
    virtual bool DoWrite(const QByteArray& data) = 0;

    bool m_connected = false;
    QString m_interfaceName;
    QString m_interfaceDescription;
};

} // namespace vserialport
