/*
 * Builds the communicators that reach a serial port and lists the ports to choose from. A threaded
 * communicator is a pair: the caller holds the facade, a worker does the port work, and queued
 * signals carry requests one way and results the other. The port list comes from a replaceable
 * provider, or from Qt and the user's setting when none is set.
 */
#include "turntable/serialport/Communicators.h"

#include "turntable/serialport/PortText.h"
#include "turntable/serialport/SerialPortCommunicator.h"
#include "turntable/serialport/ThreadedDeviceCommunicatorFacade.h"
#include "turntable/serialport/ThreadedSerialPortCommunicator.h"

#include "Sources/Utils/UserSettings/UserSettings.h"

#include <QFileInfo>
#include <QSerialPortInfo>

#include <algorithm>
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
    // The system's enumeration lists only ports a driver announces; a table
    // on a pseudo-terminal (or a port the enumeration misses) is offered by
    // its path from the user's setting, while that path exists.
    UserSettings* settings = UserSettings::Instance();
    const QString extra = settings ? settings->GetString(QStringLiteral("ExtraSerialPorts"), QString()) : QString();
    for (const QString& entry : extra.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString path = entry.trimmed();
        // Checked against the extra entries already added too, so a path given twice is offered
        // once.
        const bool listed = std::any_of(result.begin(), result.end(), [&](const IDeviceCommunicator::ConnectionInfo& port) {
            return port.interfaceName == path.toStdString();
        });
        // SkipEmptyParts keeps an entry made of blanks; it is empty after trimming and is dropped
        // here.
        if (!path.isEmpty() && !listed && QFileInfo::exists(path))
            result.push_back({path.toStdString(), ""});
    }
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
    // The connections are queued and stay valid when the objects change thread afterwards. The
    // moves are needed because a Qt object starts out on the thread that creates it, which may be
    // the search thread.
    ConnectCommunicatorFacade(facade.get(), worker);
    thread->MoveToWorker(worker);
    thread->MoveToMainThread(facade.get());
    return facade;
}

void ConnectCommunicatorFacade(ThreadedDeviceCommunicatorFacade* facade, ThreadedDeviceCommunicator* worker)
{
    using Facade = ThreadedDeviceCommunicatorFacade;
    using Worker = ThreadedDeviceCommunicator;
    // Queued even if both ends share a thread, so no slot runs inside the emitting call; each side
    // needs a running event loop.
    const auto queued = Qt::QueuedConnection;
    facade->AttachWorker(worker);
    QObject::connect(facade, &Facade::RequestConnect, worker, &Worker::RequestConnect, queued);
    QObject::connect(facade, &Facade::RequestDisconnect, worker, &Worker::RequestDisconnect, queued);
    QObject::connect(facade, &Facade::RequestRead, worker, &Worker::RequestRead, queued);
    QObject::connect(facade, &Facade::RequestWrite, worker, &Worker::RequestWrite, queued);
    QObject::connect(worker, &Worker::OnConnect, facade, &Facade::OnConnect, queued);
    QObject::connect(worker, &Worker::OnDisconnect, facade, &Facade::OnDisconnect, queued);
    // With the facade as context the conversion runs on its thread, and Qt drops the connection
    // when the facade goes.
    QObject::connect(
        worker, &Worker::OnReply, facade, [facade](const QByteArray& reply) { facade->OnReply(PortBytesToText(reply)); },
        queued);
    QObject::connect(worker, &Worker::OnError, facade, &Facade::OnError, queued);
}

std::vector<IDeviceCommunicator::ConnectionInfo> ListSerialInterfaces()
{
    SerialInterfaceProvider provider;
    {
        // The provider is called on a copy outside the lock, so it may itself call
        // SetSerialInterfaceProvider without a deadlock.
        std::lock_guard<std::mutex> lock(g_providerMutex);
        provider = g_provider;
    }
    return provider ? provider() : QtSerialInterfaces();
}

// An empty provider brings back the Qt list.
void SetSerialInterfaceProvider(SerialInterfaceProvider provider)
{
    std::lock_guard<std::mutex> lock(g_providerMutex);
    g_provider = std::move(provider);
}

} // namespace vserialport
