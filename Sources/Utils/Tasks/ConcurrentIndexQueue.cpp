#include "Sources/Utils/Tasks/ConcurrentIndexQueue.h"

#include <algorithm>

void ConcurrentIndexQueue::Push(int32_t index, bool toFront)
{
    std::lock_guard<std::mutex> lock(m_lock);
    RemoveLocked(index);
    if (toFront)
        m_items.push_front(index);
    else
        m_items.push_back(index);
}

int32_t ConcurrentIndexQueue::PopFront()
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_items.empty())
        return -1;
    const int32_t index = m_items.front();
    m_items.pop_front();
    return index;
}

bool ConcurrentIndexQueue::IsEmpty()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_items.empty();
}

void ConcurrentIndexQueue::Clear()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_items.clear();
}

void ConcurrentIndexQueue::Remove(int32_t index)
{
    std::lock_guard<std::mutex> lock(m_lock);
    RemoveLocked(index);
}

void ConcurrentIndexQueue::RemoveLocked(int32_t index)
{
    const auto found = std::find(m_items.begin(), m_items.end(), index);
    if (found != m_items.end())
        m_items.erase(found);
}
