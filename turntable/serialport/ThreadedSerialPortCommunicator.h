#pragma once

#include "turntable/serialport/ThreadedDeviceCommunicator.h"

#include <QSerialPort>

namespace vserialport {

// The serial-port worker. Unlike the plain communicator it reports every
// port error and leaves closing the line to the delegate's reaction.
class ThreadedSerialPortCommunicator : public ThreadedDeviceCommunicator
{
    Q_OBJECT
public:
    ThreadedSerialPortCommunicator();
    ~ThreadedSerialPortCommunicator() override;

protected:
    bool DoConnect() override;
    bool DoDisconnect() override;
    QByteArray DoRead() override;
    bool DoWrite(const QByteArray& data) override;

private slots:
    void OnPortReadyRead();
    void OnPortError(QSerialPort::SerialPortError error);

private:
    QSerialPort* m_port; // child, so it moves between threads with the worker
    const qint64 m_maxReadSize = 99999;
    bool m_reportErrors = true;
    bool m_firstConnect = true;
};

} // namespace vserialport
