#pragma once

#include <memory>
#include <string>

namespace vserialport {

class IDeviceCommunicatorDelegate;

// A text line to a serial device. Framing is the protocol's business: bytes
// go out and come in as they are.
class IDeviceCommunicator
{
public:
    struct ConnectionInfo {
        std::string interfaceName;        // the port's system name, as listed
        std::string interfaceDescription; // the port's description, as listed
    };

    virtual ~IDeviceCommunicator() = default;
    virtual bool Connect(const ConnectionInfo& connection) = 0;
    virtual void Disconnect() = 0;
    virtual std::string Read() = 0;
    virtual bool Write(const std::string& text) = 0;
    virtual void SetDelegate(std::weak_ptr<IDeviceCommunicatorDelegate> delegate) = 0;
    virtual ConnectionInfo GetConnectionInfo() = 0;
    virtual bool IsConnected() = 0;
};

// What a communicator reports. Communicators hold it weakly and skip the
// callback once it is gone.
class IDeviceCommunicatorDelegate
{
public:
    virtual ~IDeviceCommunicatorDelegate() = default;
    virtual void OnError(const std::string& text) = 0;
    virtual void OnReply(const std::string& text) = 0;
};

// Base that receivers of communicator callbacks derive from.
class IDeviceCommunicatorDelegateProtected : public IDeviceCommunicatorDelegate
{
};

// Forwards to an owner held by plain pointer; the owner keeps this object in
// a shared pointer for its lifetime and hands out only weak references.
class DeviceCommunicatorDelegate : public IDeviceCommunicatorDelegate
{
public:
    explicit DeviceCommunicatorDelegate(IDeviceCommunicatorDelegate* target) : m_target(target) {}
    void OnError(const std::string& text) override { m_target->OnError(text); }
    void OnReply(const std::string& text) override { m_target->OnReply(text); }

private:
    IDeviceCommunicatorDelegate* m_target;
};

} // namespace vserialport
