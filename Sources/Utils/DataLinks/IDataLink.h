#pragma once

#include <memory>
#include <string>

namespace vvar {

// A node of the data-link graph: it carries one value at a time, as a
// boolean, a double or a string, to the peers it knows. Peers are held only
// weakly, so a peer may disappear without telling anyone. Links are made and
// used on one thread (the GUI thread once widgets are bound).
class IDataLink
{
public:
    virtual ~IDataLink() = default;

    // Joins both sides; nothing happens for an empty or gone link, for the
    // link itself or for a peer already known.
    virtual void Connect(std::weak_ptr<IDataLink> other) = 0;
    // Records the peer on this side only.
    virtual void AddLink(std::weak_ptr<IDataLink> other) = 0;
    // Separates both sides; nothing for null or the link itself.
    virtual void Disconnect(IDataLink* other) = 0;
    // Forgets the peer on this side only.
    virtual void RemoveLink(IDataLink* other) = 0;
    virtual void DisconnectAll() = 0;

    virtual void SetSendEnabled(bool enabled) = 0;
    virtual bool IsSendEnabled() = 0;
    // Offer a value of this link's own to every live peer.
    virtual void SendBool(bool value) = 0;
    virtual void SendDouble(double value) = 0;
    virtual void SendString(const std::string& value) = 0;

    virtual void SetForwardEnabled(bool enabled) = 0;
    virtual bool IsForwardEnabled() = 0;
    // A value arriving from the peer `sender`.
    virtual void OnBool(const IDataLink* sender, bool value) = 0;
    virtual void OnDouble(const IDataLink* sender, double value) = 0;
    virtual void OnString(const IDataLink* sender, const std::string& value) = 0;
};

} // namespace vvar
