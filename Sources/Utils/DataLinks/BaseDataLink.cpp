#include "Sources/Utils/DataLinks/BaseDataLink.h"

#include <algorithm>

namespace vvar {

BaseDataLink::~BaseDataLink()
{
    DisconnectAll();
}

bool BaseDataLink::Knows(const IDataLink* other) const
{
    return std::any_of(m_peers.begin(), m_peers.end(),
                       [other](const std::weak_ptr<IDataLink>& entry) { return entry.lock().get() == other; });
}

void BaseDataLink::AddLink(std::weak_ptr<IDataLink> other)
{
    const std::shared_ptr<IDataLink> peer = other.lock();
    // A link joined to itself would hear every value it sends.
    if (!peer || peer.get() == this || Knows(peer.get()))
        return;
    m_peers.push_back(std::move(other));
}

void BaseDataLink::Connect(std::weak_ptr<IDataLink> other)
{
    const std::shared_ptr<IDataLink> peer = other.lock();
    if (!peer || peer.get() == this || Knows(peer.get()))
        return;
    m_peers.push_back(std::move(other));
    // Throws std::bad_weak_ptr when the link is not under a shared pointer.
    peer->AddLink(std::weak_ptr<IDataLink>(shared_from_this()));
}

void BaseDataLink::Disconnect(IDataLink* other)
{
    if (!other || other == this)
        return;
    // The peer is told before the entries go; it only edits its own list.
    const auto matches = [other](const std::weak_ptr<IDataLink>& entry) { return entry.lock().get() == other; };
    const auto count = std::count_if(m_peers.begin(), m_peers.end(), matches);
    for (auto i = count; i > 0; --i)
        other->RemoveLink(this);
    m_peers.erase(std::remove_if(m_peers.begin(), m_peers.end(), matches), m_peers.end());
}

void BaseDataLink::RemoveLink(IDataLink* other)
{
    if (!other || other == this)
        return;
    m_peers.erase(std::remove_if(m_peers.begin(), m_peers.end(),
                                 [other](const std::weak_ptr<IDataLink>& entry) { return entry.lock().get() == other; }),
                  m_peers.end());
}

void BaseDataLink::DisconnectAll()
{
    // Work on a copy: a peer's RemoveLink never touches this list, but the
    // list must be empty whatever the peers do.
    std::vector<std::weak_ptr<IDataLink>> peers;
    peers.swap(m_peers);
    for (const auto& entry : peers) {
        if (const auto peer = entry.lock())
            peer->RemoveLink(this);
    }
}

// Walks a copy of the list: a peer may join or leave links while it is
// being called. Each peer is kept alive for the length of its own call.
template <class Call>
void BaseDataLink::CallPeers(const IDataLink* skip, Call call)
{
    const std::vector<std::weak_ptr<IDataLink>> peers = m_peers;
    for (const auto& entry : peers) {
        const auto peer = entry.lock();
        if (peer && peer.get() != skip)
            call(*peer);
    }
}

void BaseDataLink::SendBool(bool value)
{
    if (!m_sendEnabled)
        return;
    BusyScope busy(*this);
    CallPeers(nullptr, [this, value](IDataLink& peer) { peer.OnBool(this, value); });
}

void BaseDataLink::SendDouble(double value)
{
    if (!m_sendEnabled)
        return;
    BusyScope busy(*this);
    CallPeers(nullptr, [this, value](IDataLink& peer) { peer.OnDouble(this, value); });
}

void BaseDataLink::SendString(const std::string& value)
{
    if (!m_sendEnabled)
        return;
    BusyScope busy(*this);
    CallPeers(nullptr, [this, &value](IDataLink& peer) { peer.OnString(this, value); });
}

void BaseDataLink::ForwardBool(const IDataLink* sender, bool value)
{
    if (!m_forwardEnabled)
        return;
    BusyScope busy(*this);
    CallPeers(sender, [this, value](IDataLink& peer) { peer.OnBool(this, value); });
}

void BaseDataLink::ForwardDouble(const IDataLink* sender, double value)
{
    if (!m_forwardEnabled)
        return;
    BusyScope busy(*this);
    CallPeers(sender, [this, value](IDataLink& peer) { peer.OnDouble(this, value); });
}

void BaseDataLink::ForwardString(const IDataLink* sender, const std::string& value)
{
    if (!m_forwardEnabled)
        return;
    BusyScope busy(*this);
    CallPeers(sender, [this, &value](IDataLink& peer) { peer.OnString(this, value); });
}

void BaseDataLink::OnBool(const IDataLink* sender, bool value)
{
    if (m_busy)
        return;
    ForwardBool(sender, value);
}

void BaseDataLink::OnDouble(const IDataLink* sender, double value)
{
    if (m_busy)
        return;
    ForwardDouble(sender, value);
}

void BaseDataLink::OnString(const IDataLink* sender, const std::string& value)
{
    if (m_busy)
        return;
    ForwardString(sender, value);
}

} // namespace vvar
