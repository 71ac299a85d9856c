#include "turntable/serialport/ThreadedDeviceCommunicatorFacade.h"

#include "turntable/serialport/PortText.h"

namespace vserialport {

namespace {
const char* const kDisconnected = "Disconnected";
}

ThreadedDeviceCommunicatorFacade::~ThreadedDeviceCommunicatorFacade()
{
    emit Release();
}

bool ThreadedDeviceCommunicatorFacade::Connect(const ConnectionInfo& connection)
{
    emit RequestConnect(QString::fromStdString(connection.interfaceName));
    return true;
}

void ThreadedDeviceCommunicatorFacade::Disconnect()
{
    emit RequestDisconnect();
}

std::string ThreadedDeviceCommunicatorFacade::Read()
{
    emit RequestRead();
    return {};
}

bool ThreadedDeviceCommunicatorFacade::Write(const std::string& text)
{
    emit RequestWrite(TextToPortBytes(text));
    return m_connected;
}

void ThreadedDeviceCommunicatorFacade::SetDelegate(std::weak_ptr<IDeviceCommunicatorDelegate> delegate)
{
    m_delegate = std::move(delegate);
}

IDeviceCommunicator::ConnectionInfo ThreadedDeviceCommunicatorFacade::GetConnectionInfo()
{
    return {m_interfaceName, m_interfaceDescription};
}

bool ThreadedDeviceCommunicatorFacade::IsConnected()
{
    return m_connected;
}

void ThreadedDeviceCommunicatorFacade::OnConnect(bool isConnected, QString interfaceName, QString interfaceDescription)
{
    m_connected = isConnected;
    if (isConnected) {
        m_interfaceName = interfaceName.toStdString();
        m_interfaceDescription = interfaceDescription.toStdString();
    } else if (const auto delegate = m_delegate.lock()) {
        delegate->OnError(kDisconnected);
    }
}

void ThreadedDeviceCommunicatorFacade::OnDisconnect(bool isDisconnected)
{
    if (!isDisconnected)
        return;
    if (const auto delegate = m_delegate.lock())
        delegate->OnError(kDisconnected);
}

void ThreadedDeviceCommunicatorFacade::OnReply(QString text)
{
    if (const auto delegate = m_delegate.lock())
        delegate->OnReply(text.toStdString());
}

void ThreadedDeviceCommunicatorFacade::OnError(QString text)
{
    if (const auto delegate = m_delegate.lock())
        delegate->OnError(text.toStdString());
}

} // namespace vserialport
