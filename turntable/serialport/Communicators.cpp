#include "turntable/serialport/Communicators.h"

#include "turntable/serialport/PortText.h"
#include "turntable/serialport/SerialPortCommunicator.h"
#include "turntable/serialport/ThreadedDeviceCommunicatorFacade.h"
#include "turntable/serialport/ThreadedSerialPortCommunicator.h"

#include <QSerialPortInfo>

#include <mutex>

namespace vserialport {

namespace {

std::mutex g_providerMutex;
SerialInterfaceProvider g_provider;

std::vector<IDeviceCommunicator::ConnectionInfo> QtSerialInterfaces()
{
    std::vector<IDeviceCommunicator::ConnectionInfo> result;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        result.push_back({info.portName().toStdString(), info.description().toStdString()});
    return result;
}

} // namespace

std::unique_ptr<IDeviceCommunicator> BuildSerialPortCommunicator()
{
    return std::make_unique<SerialPortCommunicator>();
}

std::unique_ptr<IDeviceCommunicator> BuildThreadedSerialPortCommunicator(ICommunicatorThread* thread)
{
    if (!thread)
        return nullptr;
    auto* worker = new ThreadedSerialPortCommunicator;
    auto facade = std::make_unique<ThreadedDeviceCommunicatorFacade>();
    ConnectCommunicatorFacade(facade.get(), worker);
    thread->MoveToWorker(worker);
    thread->MoveToMainThread(facade.get());
    return facade;
}

void ConnectCommunicatorFacade(ThreadedDeviceCommunicatorFacade* facade, ThreadedDeviceCommunicator* worker)
{
    using Facade = ThreadedDeviceCommunicatorFacade;
    using Worker = ThreadedDeviceCommunicator;
    const auto queued = Qt::QueuedConnection;
    facade->AttachWorker(worker);
    QObject::connect(facade, &Facade::RequestConnect, worker, &Worker::RequestConnect, queued);
    QObject::connect(facade, &Facade::RequestDisconnect, worker, &Worker::RequestDisconnect, queued);
    QObject::connect(facade, &Facade::RequestRead, worker, &Worker::RequestRead, queued);
    QObject::connect(facade, &Facade::RequestWrite, worker, &Worker::RequestWrite, queued);
    QObject::connect(worker, &Worker::OnConnect, facade, &Facade::OnConnect, queued);
    QObject::connect(worker, &Worker::OnDisconnect, facade, &Facade::OnDisconnect, queued);
    QObject::connect(
        worker, &Worker::OnReply, facade, [facade](const QByteArray& reply) { facade->OnReply(PortBytesToText(reply)); },
        queued);
    QObject::connect(worker, &Worker::OnError, facade, &Facade::OnError, queued);
}

std::vector<IDeviceCommunicator::ConnectionInfo> ListSerialInterfaces()
{
    SerialInterfaceProvider provider;
    {
        std::lock_guard<std::mutex> lock(g_providerMutex);
        provider = g_provider;
    }
    return provider ? provider() : QtSerialInterfaces();
}

void SetSerialInterfaceProvider(SerialInterfaceProvider provider)
{
    std::lock_guard<std::mutex> lock(g_providerMutex);
    g_provider = std::move(provider);
}

} // namespace vserialport
