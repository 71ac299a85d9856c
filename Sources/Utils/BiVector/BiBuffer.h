#pragma once

#include "Sources/Utils/BiVector/BiByteStorage.h"

#include <cstdint>
#include <type_traits>

// A growable byte buffer with BiString's storage and growth rule; its length
// is a plain byte count with no terminator. Copies never share bytes.
template <typename T>
class BiBuffer
{
    static_assert(sizeof(T) == 1 && std::is_trivially_copyable<T>::value, "BiBuffer holds single bytes");

public:
    BiBuffer() = default;
    // Exactly `capacity` bytes, uncleared; length 0.
    explicit BiBuffer(int32_t capacity) : m_storage(capacity) {}
    BiBuffer(const BiBuffer& other) { m_storage.Append(other.Data(), other.Length()); }
    BiBuffer(BiBuffer&&) noexcept = default;
    BiBuffer& operator=(const BiBuffer& other)
    {
        if (this != &other) {
            m_storage.SetLength(0);
            m_storage.Append(other.Data(), other.Length());
        }
        return *this;
    }
    BiBuffer& operator=(BiBuffer&&) noexcept = default;

    // False when the heap is exhausted (nothing appended).
    bool Append(const T* bytes, int32_t n) { return m_storage.Append(bytes, n); }
    // Raises the capacity to at least n (exactly n when it grows).
    bool Reserve(int32_t n) { return m_storage.Reserve(n); }
    // Bytes in use, kept within 0..capacity.
    void SetLength(int32_t length) { m_storage.SetLength(length); }
    void Clear() { m_storage.SetLength(0); }

    T* Data() { return reinterpret_cast<T*>(m_storage.Data()); }
    const T* Data() const { return reinterpret_cast<const T*>(m_storage.Data()); }
    T& operator[](int32_t i) { return Data()[i]; }
    const T& operator[](int32_t i) const { return Data()[i]; }
    int32_t Length() const { return m_storage.Length(); }
    int32_t Capacity() const { return m_storage.Capacity(); }
    int32_t GrowStep() const { return m_storage.GrowStep(); }

private:
    BiByteStorage m_storage;
};
