#pragma once

#include "Sources/Utils/DataLinks/IDataLink.h"

#include <vector>

namespace vvar {

// The common link: an ordered list of weakly held peers, a send switch and a
// forward switch (both on at first). A received value is passed on to every
// peer but its sender.
//
// Re-entry guard: while a link is sending or handling a value, values that
// come back to it through the graph are ignored. So a graph of any shape,
// cycles and self-echoes included, ends after each link has been entered at
// most once per call chain, and the link that started a change never hears
// its own value back (a widget being edited is not rewritten under the
// user's hands).
//
// Links must live under a shared pointer before Connect is called.
class BaseDataLink : public IDataLink, public std::enable_shared_from_this<BaseDataLink>
{
public:
    BaseDataLink() = default;
    ~BaseDataLink() override;
    BaseDataLink(const BaseDataLink&) = delete;
    BaseDataLink& operator=(const BaseDataLink&) = delete;

    void Connect(std::weak_ptr<IDataLink> other) override;
    void AddLink(std::weak_ptr<IDataLink> other) override;
    void Disconnect(IDataLink* other) override;
    void RemoveLink(IDataLink* other) override;
    void DisconnectAll() override;

    void SetSendEnabled(bool enabled) override { m_sendEnabled = enabled; }
    bool IsSendEnabled() override { return m_sendEnabled; }
    void SendBool(bool value) override;
    void SendDouble(double value) override;
    void SendString(const std::string& value) override;

    void SetForwardEnabled(bool enabled) override { m_forwardEnabled = enabled; }
    bool IsForwardEnabled() override { return m_forwardEnabled; }
    void OnBool(const IDataLink* sender, bool value) override;
    void OnDouble(const IDataLink* sender, double value) override;
    void OnString(const IDataLink* sender, const std::string& value) override;

    // The peer entries in order of joining, gone ones included.
    const std::vector<std::weak_ptr<IDataLink>>& Peers() const { return m_peers; }
    // Whether the link is inside one of its own sends or receives.
    bool IsBusy() const { return m_busy; }

protected:
    // Marks the link busy for one scope; nests.
    class BusyScope
    {
    public:
        explicit BusyScope(BaseDataLink& link)
            : m_link(link)
            , m_wasBusy(link.m_busy)
        {
            link.m_busy = true;
        }
        ~BusyScope() { m_link.m_busy = m_wasBusy; }
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        BaseDataLink& m_link;
        bool m_wasBusy;
    };

    // Pass a received value on to every live peer but `sender`, when
    // forwarding is on. Overrides of OnBool/OnDouble/OnString end with these
    // after their own work.
    void ForwardBool(const IDataLink* sender, bool value);
    void ForwardDouble(const IDataLink* sender, double value);
    void ForwardString(const IDataLink* sender, const std::string& value);

private:
    bool Knows(const IDataLink* other) const;
    template <class Call> void CallPeers(const IDataLink* skip, Call call);

    std::vector<std::weak_ptr<IDataLink>> m_peers;
    bool m_sendEnabled = true;
    bool m_forwardEnabled = true;
    bool m_busy = false;
};

} // namespace vvar
