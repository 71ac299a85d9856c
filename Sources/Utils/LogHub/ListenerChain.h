#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>

namespace loghub_detail {

// An append-only list of listeners that is read without a lock. Appending
// takes a mutex and publishes the new node before the count that covers it;
// a reader takes the count once and calls exactly that many listeners, so a
// listener appended during a call (even by a listener) is not called for it.
// Nodes are never freed: listeners may still be called while the process
// ends, and the list only grows by a handful of entries.
template <typename Listener>
class ListenerChain
{
public:
    void Append(Listener listener)
    {
        Node* node = new Node{listener};
        std::lock_guard<std::mutex> lock(m_appendMutex);
        if (m_tail)
            m_tail->next.store(node, std::memory_order_release);
        else
            m_head.store(node, std::memory_order_release);
        m_tail = node;
        m_count.fetch_add(1, std::memory_order_release);
    }

    template <typename... Args>
    void CallAll(Args... args) const
    {
        std::size_t remaining = m_count.load(std::memory_order_acquire);
        for (const Node* node = m_head.load(std::memory_order_acquire); node && remaining > 0;
             node = node->next.load(std::memory_order_acquire), --remaining)
            node->listener(args...);
    }

private:
    struct Node
    {
        Listener listener;
        std::atomic<Node*> next{nullptr};
    };

    std::atomic<Node*> m_head{nullptr};
    std::atomic<std::size_t> m_count{0};
    Node* m_tail = nullptr; // guarded by m_appendMutex
    std::mutex m_appendMutex;
};

} // namespace loghub_detail
