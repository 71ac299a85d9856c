/*
 * Keeps device textures in a linked list whose nodes each carry a mutex, with m_head as a sentinel
 * that holds no entry. A node's mutex guards its info and its next pointer, so walkers lock from
 * the head towards the tail and take the next node before letting go of the current one. That
 * single direction keeps walkers from deadlocking each other.
 */
#include "render/deviceupdater/TextureList.h"

#include <utility>

TextureList::~TextureList()
{
    Clear();
}

void TextureList::PushFront(std::shared_ptr<Info> info)
{
    auto node = std::make_unique<Node>();
    node->info = std::move(info);
    // The node is filled before the lock is taken; nobody can see it until the head points to it,
    // so only the head's lock is needed.
    std::lock_guard<std::mutex> lock(m_head.mutex);
    node->next = std::move(m_head.next);
    m_head.next = std::move(node);
}

std::shared_ptr<TextureList::Info> TextureList::Find(const std::string& deviceId)
{
    std::unique_lock<std::mutex> current(m_head.mutex);
    Node* node = m_head.next.get();
    while (node) {
        std::unique_lock<std::mutex> next(node->mutex);
        current.unlock();
        if (node->info && node->info->deviceId == deviceId)
            return node->info;
        // The node's lock moves into current and stays held while its next pointer is read.
        current = std::move(next);
        node = node->next.get();
    }
    return nullptr;
}

bool TextureList::Apply(const std::string& deviceId, const Action& action)
{
    std::unique_lock<std::mutex> current(m_head.mutex);
    Node* node = m_head.next.get();
    while (node) {
        std::unique_lock<std::mutex> next(node->mutex);
        current.unlock();
        if (node->info && node->info->deviceId == deviceId) {
            // Runs under the node's lock, so the action must not walk this list again: it would
            // block on the mutex it already holds.
            if (action)
                action(*node->info);
            return true;
        }
        current = std::move(next);
        node = node->next.get();
    }
    return false;
}

template <class Match>
void TextureList::RemoveIf(const Match& match)
{
    // Unlinking holds the predecessor's and the node's locks: whoever could
    // still reach the node would have to hold the predecessor's lock first.
    Node* previous = &m_head;
    std::unique_lock<std::mutex> previousLock(m_head.mutex);
    while (Node* node = previous->next.get()) {
        std::unique_lock<std::mutex> nodeLock(node->mutex);
        if (match(*node)) {
            std::unique_ptr<Node> unlinked = std::move(previous->next);
            // The tail is relinked first, or destroying the node would destroy everything after
            // it.
            previous->next = std::move(unlinked->next);
            // A mutex must not be destroyed while it is locked.
            nodeLock.unlock();
            unlinked.reset();
            continue;
        }
        previousLock = std::move(nodeLock);
        previous = node;
    }
}

void TextureList::Remove(const std::string& deviceId)
{
    RemoveIf([&deviceId](const Node& node) { return node.info && node.info->deviceId == deviceId; });
}

void TextureList::Clear()
{
    RemoveIf([](const Node&) { return true; });
}

int TextureList::Count()
{
    int count = 0;
    std::unique_lock<std::mutex> current(m_head.mutex);
    Node* node = m_head.next.get();
    while (node) {
        std::unique_lock<std::mutex> next(node->mutex);
        current.unlock();
        ++count;
        current = std::move(next);
        node = node->next.get();
    }
    return count;
}
