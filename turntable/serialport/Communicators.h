#pragma once

#include "turntable/serialport/ICommunicatorThread.h"
#include "turntable/serialport/IDeviceCommunicator.h"

#include <functional>
#include <memory>
#include <vector>

namespace vserialport {

class ThreadedDeviceCommunicator;
class ThreadedDeviceCommunicatorFacade;

// A serial port on the calling thread (which must run an event loop).
std::unique_ptr<IDeviceCommunicator> BuildSerialPortCommunicator();

// A serial-port worker on `thread` and its facade on the main thread; the
// caller owns the facade, the worker deletes itself once the facade is gone.
std::unique_ptr<IDeviceCommunicator> BuildThreadedSerialPortCommunicator(ICommunicatorThread* thread);

// The queued connections between a facade and its worker; the facade
// releases the worker when it goes.
void ConnectCommunicatorFacade(ThreadedDeviceCommunicatorFacade* facade, ThreadedDeviceCommunicator* worker);

// The serial ports the system lists, in its order, then each existing path
// of the user setting "ExtraSerialPorts" (paths separated by ';') that the
// system did not list. The list comes from these unless a provider was
// installed (pseudo-terminals, which Qt does
// not list, in tests and on stations that configure a port by name).
using SerialInterfaceProvider = std::function<std::vector<IDeviceCommunicator::ConnectionInfo>()>;
std::vector<IDeviceCommunicator::ConnectionInfo> ListSerialInterfaces();
void SetSerialInterfaceProvider(SerialInterfaceProvider provider); // empty: Qt's list again

} // namespace vserialport
