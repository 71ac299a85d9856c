/*
 * Runs a QSerialPort directly on the thread that created it, with requests as plain calls and
 * incoming bytes pushed to a weakly held delegate. Qt's signals lead into OnPortReadyRead and
 * OnPortError. The flag m_reportErrors decides whether a port error reaches the delegate: Connect
 * raises it, while Disconnect, the destructor and the first reported error lower it.
 */
#include "turntable/serialport/SerialPortCommunicator.h"

#include "turntable/serialport/PortText.h"

#include <QSerialPortInfo>

namespace vserialport {

SerialPortCommunicator::SerialPortCommunicator() : m_port(new QSerialPort)
{
    connect(m_port, &QSerialPort::errorOccurred, this, &SerialPortCommunicator::OnPortError);
    connect(m_port, &QSerialPort::readyRead, this, &SerialPortCommunicator::OnPortReadyRead);
}

SerialPortCommunicator::~SerialPortCommunicator()
{
    // Lowered before closing, so an error raised during the close cannot call the delegate from a
    // half-finished destructor.
    m_reportErrors = false;
    if (m_port->isOpen())
        m_port->close();
    delete m_port;
}

bool SerialPortCommunicator::Connect(const ConnectionInfo& connection)
{
    m_reportErrors = false;
    if (m_port->isOpen())
        m_port->close();
    // Raised before open, so a failed open also reaches the delegate through OnPortError, besides
    // the false returned here.
    m_reportErrors = true;
    m_port->setPortName(QString::fromStdString(connection.interfaceName));
    return m_port->open(QIODevice::ReadWrite);
}

void SerialPortCommunicator::Disconnect()
{
    m_reportErrors = false;
    if (m_port->isOpen())
        m_port->close();
}

std::string SerialPortCommunicator::Read()
{
    if (!m_port->isReadable())
        return {};
    // Takes at most m_maxReadSize bytes. Text stops at the first NUL, and whatever follows it in
    // the same chunk is dropped: "AB\0CD" gives "AB".
    return PortBytesToString(m_port->read(m_maxReadSize));
}

bool SerialPortCommunicator::Write(const std::string& text)
{
    if (!m_port->isWritable())
        return false;
    // True means Qt accepted bytes for sending, not that the device has them. An empty text writes
    // 0 bytes and so returns false.
    return m_port->write(text.data(), static_cast<qint64>(text.size())) > 0;
}

void SerialPortCommunicator::SetDelegate(std::weak_ptr<IDeviceCommunicatorDelegate> delegate)
{
    m_delegate = std::move(delegate);
}

IDeviceCommunicator::ConnectionInfo SerialPortCommunicator::GetConnectionInfo()
{
    const QSerialPortInfo info(*m_port);
    return {info.portName().toStdString(), info.description().toStdString()};
}

bool SerialPortCommunicator::IsConnected()
{
    return m_port->isOpen() && m_port->openMode() == QIODevice::ReadWrite;
}

void SerialPortCommunicator::OnPortReadyRead()
{
    const auto delegate = m_delegate.lock();
    if (!delegate)
        return; // the bytes stay in the port until someone listens
    const std::string text = m_port->isReadable() ? PortBytesToString(m_port->read(m_maxReadSize)) : std::string();
    delegate->OnReply(text);
}

void SerialPortCommunicator::OnPortError(QSerialPort::SerialPortError error)
{
    if (!m_reportErrors || error == QSerialPort::NoError)
        return;
    // The text is copied before close(), which resets the device's error string.
    const std::string text = m_port->errorString().toStdString();
    m_reportErrors = false;
    if (m_port->isOpen())
        m_port->close();
    if (const auto delegate = m_delegate.lock())
        delegate->OnError(text);
}

} // namespace vserialport
