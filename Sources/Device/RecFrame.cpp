/*
 * Passes a producer's pictures to readers through one buffer and one mutex. SetData and
 * NotifyPictureTaken only try the lock and give up when it is taken, while the other locking
 * methods wait for it. Listeners are called in the order they were added, with the lock held, so
 * the bytes cannot be replaced through a locking method while they read.
 */
#include "Sources/Device/RecFrame.h"

#include <algorithm>
#include <cstring>

// Listeners stay registered across a change of format.
void RecFrame::SetFormat(IRecDevice* owner, const RecFrameInfo& info)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_owner = owner;
    m_info.Assign(info);
    m_data.clear();
}

// A null pointer or a length of 0 or less stores an empty picture, and the listeners are still
// told.
bool RecFrame::SetData(const void* bytes, int length)
{
    std::unique_lock<std::mutex> lock(m_mutex, std::try_to_lock);
    if (!lock.owns_lock())
        return false;
    // The buffer keeps its capacity from picture to picture.
    const std::size_t count = (bytes && length > 0) ? static_cast<std::size_t>(length) : 0;
    m_data.resize(count);
    if (count > 0)
        std::memcpy(m_data.data(), bytes, count);
    for (INewDataListener* listener : m_listeners)
        listener->OnNewData(this);
    return true;
}

// The pointer holds until the buffer is next resized or cleared.
std::uint8_t* RecFrame::PrepareInPlace(int length)
{
    m_data.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return m_data.data();
}

void RecFrame::ReplaceData(const void* bytes, int length)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const std::size_t count = (bytes && length > 0) ? static_cast<std::size_t>(length) : 0;
    m_data.resize(count);
    if (count > 0)
        std::memcpy(m_data.data(), bytes, count);
}

bool RecFrame::NotifyPictureTaken()
{
    std::unique_lock<std::mutex> lock(m_mutex, std::try_to_lock);
    if (!lock.owns_lock())
        return false;
    for (INewDataListener* listener : m_listeners)
        listener->OnPictureTaken();
    return true;
}

void RecFrame::CopyData(std::vector<std::uint8_t>& out)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    out = m_data;
}

// The pointer is not owned: a listener must be removed before it is destroyed.
void RecFrame::AddListener(INewDataListener* listener)
{
    if (!listener)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_listeners.push_back(listener);
}

void RecFrame::RemoveListener(INewDataListener* listener)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener), m_listeners.end());
}

void RecFrame::ClearListeners()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_listeners.clear();
}

std::size_t RecFrame::ListenerCount()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_listeners.size();
}
