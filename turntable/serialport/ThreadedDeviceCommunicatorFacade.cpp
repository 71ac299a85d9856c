#include "turntable/serialport/ThreadedDeviceCommunicatorFacade.h"

#include "turntable/serialport/PortText.h"
#include "turntable/serialport/ThreadedDeviceCommunicator.h"

namespace vserialport {

namespace {
const char* const kDisconnected = "Disconnected";
}

ThreadedDeviceCommunicatorFacade::~ThreadedDeviceCommunicatorFacade()
{
    if (!m_worker)
        return;
    // Both directions are cut here, while the worker still waits for its
    // release: otherwise its deletion on its own thread and this object's on
    // ours would take the same connections apart at once, and Qt 5 can lose
    // a connection's slot object in that race. Requests already posted stay
    // queued ahead of the release and are still handled.
    QObject::disconnect(m_worker, nullptr, this, nullptr);
    QObject::disconnect(this, nullptr, m_worker, nullptr);
    ThreadedDeviceCommunicator* worker = m_worker;
    QMetaObject::invokeMethod(worker, [worker] { worker->Release(); }, Qt::QueuedConnection);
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
    const std::lock_guard<std::mutex> lock(m_stateMutex);
    m_delegate = std::move(delegate);
}

std::shared_ptr<IDeviceCommunicatorDelegate> ThreadedDeviceCommunicatorFacade::Delegate() const
{
    const std::lock_guard<std::mutex> lock(m_stateMutex);
    return m_delegate.lock();
}

IDeviceCommunicator::ConnectionInfo ThreadedDeviceCommunicatorFacade::GetConnectionInfo()
{
    const std::lock_guard<std::mutex> lock(m_stateMutex);
    return {m_interfaceName, m_interfaceDescription};
}

bool ThreadedDeviceCommunicatorFacade::IsConnected()
{
    return m_connected;
}

void ThreadedDeviceCommunicatorFacade::OnConnect(bool isConnected, QString interfaceName, QString interfaceDescription)
{
    if (isConnected) {
        const std::lock_guard<std::mutex> lock(m_stateMutex);
        m_interfaceName = interfaceName.toStdString();
        m_interfaceDescription = interfaceDescription.toStdString();
    }
    m_connected = isConnected;
    if (!isConnected) {
        if (const auto delegate = Delegate())
            delegate->OnError(kDisconnected);
    }
}

void ThreadedDeviceCommunicatorFacade::OnDisconnect(bool isDisconnected)
{
    if (!isDisconnected)
        return;
    if (const auto delegate = Delegate())
        delegate->OnError(kDisconnected);
}

void ThreadedDeviceCommunicatorFacade::OnReply(QString text)
{
    if (const auto delegate = Delegate())
        delegate->OnReply(text.toStdString());
}

void ThreadedDeviceCommunicatorFacade::OnError(QString text)
{
    if (const auto delegate = Delegate())
        delegate->OnError(text.toStdString());
}

} // namespace vserialport
