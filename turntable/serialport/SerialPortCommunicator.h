#pragma once

#include "turntable/serialport/IDeviceCommunicator.h"

#include <QObject>
#include <QSerialPort>

namespace vserialport {

// A serial port on the creating thread, which must run a Qt event loop.
// The first port error closes the port and is reported once; later ones
// stay quiet until the next Connect.
class SerialPortCommunicator : public QObject, public IDeviceCommunicator
{
    Q_OBJECT
public:
    SerialPortCommunicator();
    ~SerialPortCommunicator() override;

    bool Connect(const ConnectionInfo& connection) override;
    void Disconnect() override;
    std::string Read() override;
    bool Write(const std::string& text) override;
    void SetDelegate(std::weak_ptr<IDeviceCommunicatorDelegate> delegate) override;
    ConnectionInfo GetConnectionInfo() override;
    bool IsConnected() override;

private slots:
    void OnPortReadyRead();
    void OnPortError(QSerialPort::SerialPortError error);

private:
    QSerialPort* m_port;
    std::weak_ptr<IDeviceCommunicatorDelegate> m_delegate;
    const qint64 m_maxReadSize = 99999;
    bool m_reportErrors = true;
};

} // namespace vserialport
