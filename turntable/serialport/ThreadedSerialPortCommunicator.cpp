/*
 * Implements the worker's Do* hooks on a QSerialPort that is used on the worker's thread. The base
 * class calls the hooks for each request, while data and errors the port raises by itself go out
 * directly as OnReply and OnError signals.
 */
#include "turntable/serialport/ThreadedSerialPortCommunicator.h"

#include <QSerialPortInfo>

namespace vserialport {

namespace {
constexpr qint64 kReadBufferBytes = 8388608;
}

ThreadedSerialPortCommunicator::ThreadedSerialPortCommunicator() : m_port(new QSerialPort(this))
{
    connect(m_port, &QSerialPort::errorOccurred, this, &ThreadedSerialPortCommunicator::OnPortError);
    connect(m_port, &QSerialPort::readyRead, this, &ThreadedSerialPortCommunicator::OnPortReadyRead);
}

ThreadedSerialPortCommunicator::~ThreadedSerialPortCommunicator()
{
    m_reportErrors = false;
    if (m_port->isOpen())
        m_port->close();
    // Deleting the child here also removes it from the parent's list, so QObject's destructor does
    // not delete it again.
    delete m_port;
}

bool ThreadedSerialPortCommunicator::DoConnect()
{
    if (!m_firstConnect) {
        m_reportErrors = false;
        if (m_port->isOpen())
            m_port->close();
    }
    m_reportErrors = true;
    m_firstConnect = false;
    m_port->setPortName(m_interfaceName);
    // Bounds what Qt buffers for unread input; without a limit the buffer could grow as long as
    // nobody reads.
    m_port->setReadBufferSize(kReadBufferBytes);
    m_port->open(QIODevice::ReadWrite);
    // The description is looked up only for an open port, so after a failed open the earlier one
    // stays in place.
    if (m_port->isOpen())
        m_interfaceDescription = QSerialPortInfo(*m_port).description();
    return m_port->isOpen();
}

bool ThreadedSerialPortCommunicator::DoDisconnect()
{
    m_reportErrors = false;
    const bool wasOpen = m_port->isOpen();
    if (wasOpen)
        m_port->close();
    // False when the port was already closed; the facade then tells its delegate nothing.
    return wasOpen;
}

QByteArray ThreadedSerialPortCommunicator::DoRead()
{
    if (!m_port->isReadable())
        return {};
    return m_port->read(m_maxReadSize);
}

bool ThreadedSerialPortCommunicator::DoWrite(const QByteArray& data)
{
    if (!m_port->isWritable())
        return false;
    const qint64 written = m_port->write(data);
    // Pushes out what the system will take now instead of waiting for the event loop to send it.
    m_port->flush();
    return written > 0;
}

void ThreadedSerialPortCommunicator::OnPortReadyRead()
{
    emit OnReply(m_port->isReadable() ? m_port->read(m_maxReadSize) : QByteArray());
}

void ThreadedSerialPortCommunicator::OnPortError(QSerialPort::SerialPortError error)
{
    // The flag stays raised and the port stays open, so repeated errors are each sent.
    if (m_reportErrors && error != QSerialPort::NoError)
        emit OnError(m_port->errorString());
}

} // namespace vserialport
