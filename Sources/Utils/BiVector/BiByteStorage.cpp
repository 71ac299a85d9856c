#include "Sources/Utils/BiVector/BiByteStorage.h"

#include <cstring>
#include <limits>
#include <new>
#include <utility>

BiByteStorage::BiByteStorage(int32_t capacity)
{
    if (capacity <= 0)
        return;
    m_data = new (std::nothrow) char[static_cast<std::size_t>(capacity)];
    if (!m_data)
        return;
    m_capacity = capacity;
    m_growStep = capacity / 4 + 1;
}

BiByteStorage::~BiByteStorage()
{
    delete[] m_data;
    m_data = nullptr;
}

BiByteStorage::BiByteStorage(BiByteStorage&& other) noexcept
{
    Swap(other);
}

BiByteStorage& BiByteStorage::operator=(BiByteStorage&& other) noexcept
{
    if (this != &other) {
        Release();
        Swap(other);
    }
    return *this;
}

void BiByteStorage::Swap(BiByteStorage& other) noexcept
{
    std::swap(m_data, other.m_data);
    std::swap(m_capacity, other.m_capacity);
    std::swap(m_length, other.m_length);
    std::swap(m_growStep, other.m_growStep);
}

bool BiByteStorage::Append(const void* bytes, int32_t n)
{
    if (n < 0 || (n > 0 && !bytes) || m_length > std::numeric_limits<int32_t>::max() - n)
        return false;
    const int32_t needed = m_length + n;
    if (needed > m_capacity)
        return Grow(needed, bytes, n, false);
    if (n > 0)
        std::memmove(m_data + m_length, bytes, static_cast<std::size_t>(n));
    m_length = needed;
    return true;
}

bool BiByteStorage::AppendWithTerminator(const void* bytes, int32_t n)
{
    if (n < 0 || (n > 0 && !bytes) || m_length > std::numeric_limits<int32_t>::max() - n - 1)
        return false;
    const int32_t needed = m_length + n + 1;
    if (needed > m_capacity)
        return Grow(needed, bytes, n, true);
    if (n > 0)
        std::memmove(m_data + m_length, bytes, static_cast<std::size_t>(n));
    m_data[m_length + n] = 0;
    m_length = needed;
    return true;
}

// The new bytes are copied before the old block goes, so a source inside
// this block stays valid.
bool BiByteStorage::Grow(int32_t needed, const void* pendingBytes, int32_t pendingCount, bool withTerminator)
{
    int64_t newCapacity = static_cast<int64_t>(m_capacity) + m_growStep;
    int32_t newStep = m_growStep;
    if (needed > newCapacity) {
        newCapacity = needed;
        newStep = needed / 4 + 1;
    }
    if (newCapacity > std::numeric_limits<int32_t>::max())
        newCapacity = needed;
    char* block = new (std::nothrow) char[static_cast<std::size_t>(newCapacity)];
    if (!block)
        return false;
    if (m_length > 0)
        std::memcpy(block, m_data, static_cast<std::size_t>(m_length));
    if (pendingCount > 0)
        std::memcpy(block + m_length, pendingBytes, static_cast<std::size_t>(pendingCount));
    if (withTerminator)
        block[m_length + pendingCount] = 0;
    delete[] m_data;
    m_data = block;
    m_capacity = static_cast<int32_t>(newCapacity);
    m_growStep = newStep;
    m_length = needed;
    return true;
}

bool BiByteStorage::Reserve(int32_t n)
{
    if (n <= m_capacity)
        return true;
    char* block = new (std::nothrow) char[static_cast<std::size_t>(n)];
    if (!block)
        return false;
    if (m_length > 0)
        std::memcpy(block, m_data, static_cast<std::size_t>(m_length));
    delete[] m_data;
    m_data = block;
    m_capacity = n;
    return true;
}

void BiByteStorage::SetLength(int32_t length)
{
    if (length < 0)
        length = 0;
    if (length > m_capacity)
        length = m_capacity;
    m_length = length;
}

void BiByteStorage::ResetToEmptyText()
{
    m_length = 0;
    if (m_data)
        m_data[0] = 0;
}

void BiByteStorage::Release()
{
    delete[] m_data;
    m_data = nullptr;
    m_capacity = 0;
    m_length = 0;
    m_growStep = 0;
}
