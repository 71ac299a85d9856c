/*
 * Turns queued requests into calls of the derived class's Do* hooks and answers by signals, with
 * m_connected recording the last connect or disconnect outcome.
 */
#include "turntable/serialport/ThreadedDeviceCommunicator.h"

namespace vserialport {

void ThreadedDeviceCommunicator::RequestConnect(QString interfaceName)
{
    m_interfaceName = interfaceName;
    m_connected = DoConnect();
    emit OnConnect(m_connected, m_interfaceName, m_interfaceDescription);
}

void ThreadedDeviceCommunicator::RequestDisconnect()
{
    const bool wasOpen = DoDisconnect();
    m_connected = false;
    emit OnDisconnect(wasOpen);
}

void ThreadedDeviceCommunicator::RequestRead()
{
    emit OnReply(DoRead());
}

void ThreadedDeviceCommunicator::RequestWrite(QByteArray data)
{
    DoWrite(data);
}

void ThreadedDeviceCommunicator::Release()
{
    // Closing happens here and not in a base destructor, where the derived DoDisconnect could no
    // longer be called.
    if (m_connected) {
        const bool wasOpen = DoDisconnect();
        m_connected = false;
        emit OnDisconnect(wasOpen);
    }
    deleteLater();
}

} // namespace vserialport
