#pragma once

#include <cstdint>

// The heap block shared by BiString and BiBuffer: capacity, bytes in use and
// the step of the next growth. A growth adds the step; when that is still
// short the block takes exactly what is needed and the step becomes a
// quarter of it plus one. Blocks come from new[] and are never shrunk.
class BiByteStorage
{
public:
    BiByteStorage() = default;
    // A block of exactly `capacity` bytes (none when capacity <= 0); its
    // bytes are not cleared.
    explicit BiByteStorage(int32_t capacity);
    ~BiByteStorage();

    BiByteStorage(const BiByteStorage&) = delete;
    BiByteStorage& operator=(const BiByteStorage&) = delete;
    BiByteStorage(BiByteStorage&& other) noexcept;
    BiByteStorage& operator=(BiByteStorage&& other) noexcept;
    void Swap(BiByteStorage& other) noexcept;

    // Appends n bytes, which may lie inside this block. False (and nothing
    // changed) for a negative n, a length past int32 or an exhausted heap.
    bool Append(const void* bytes, int32_t n);
    // Appends n bytes and a zero byte with a single growth decision, as one
    // append of n + 1 bytes would.
    bool AppendWithTerminator(const void* bytes, int32_t n);
    // Raises the capacity to at least n bytes: exactly n when it grows. The
    // bytes in use are kept.
    bool Reserve(int32_t n);
    // Sets the bytes in use, kept within 0..capacity.
    void SetLength(int32_t length);
    // Length 0 and, when a block exists, its first byte zero.
    void ResetToEmptyText();
    // Frees the block: the empty state.
    void Release();

    char* Data() { return m_data; }
    const char* Data() const { return m_data; }
    int32_t Capacity() const { return m_capacity; }
    int32_t Length() const { return m_length; }
    int32_t GrowStep() const { return m_growStep; }

private:
    bool Grow(int32_t needed, const void* pendingBytes, int32_t pendingCount, bool withTerminator);

    char* m_data = nullptr;
    int32_t m_capacity = 0;
    int32_t m_length = 0;
    int32_t m_growStep = 0;
};
