#pragma once

#include "Sources/Utils/BiVector/BiByteStorage.h"

#include <cstdint>

// An 8-bit, zero-terminated text owned on the heap. Its length counts the
// terminator, so a non-empty text of n characters has length n + 1. A string
// is empty when its length is 0 or its first byte is zero; every operation
// treats both forms alike. Copies never share bytes. Not thread-safe.
class BiString
{
public:
    BiString() = default;
    BiString(const char* text);
    BiString(const BiString& other);
    BiString(BiString&& other) noexcept = default;
    // Room for `capacity` characters and the terminator; length 0.
    explicit BiString(int32_t capacity);
    // A character would silently become a capacity.
    BiString(char) = delete;
    ~BiString() = default;

    BiString& operator=(const BiString& other);
    BiString& operator=(BiString&& other) noexcept = default;
    BiString& operator=(const char* text);

    // Appends n raw bytes; false when the heap is exhausted.
    bool Append(const void* bytes, int32_t n);
    // Replaces the text and keeps the block.
    void Assign(const char* text);
    void Assign(const BiString& text);

    bool Equals(const BiString& other) const;
    bool operator==(const BiString& other) const { return Equals(other); }
    bool operator!=(const BiString& other) const { return !Equals(other); }

    BiString operator+(const char* text) const;
    BiString operator+(const BiString& text) const;
    // A zero character counts as an empty text.
    BiString operator+(char ch) const;
    BiString& operator+=(const char* text);
    BiString& operator+=(const BiString& text);
    BiString& operator+=(char ch);

    // Characters first..last (last clamped to the last character) into out;
    // out stays empty when the range holds no character.
    void Mid(BiString& out, int32_t first, int32_t last) const;
    // printf (C locale: "1.5" whatever the process locale) into a 4,096-byte
    // area: at most 4,091 characters are kept.
    void Format(const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;
    // length += delta within 0..capacity; returns the new length.
    int32_t AdjustLength(int32_t delta);
    // Drops every trailing ch.
    void TrimRight(char ch);
    void AppendTerminator();

    // Raises the capacity to at least n bytes (exactly n when it grows).
    bool Reserve(int32_t n) { return m_storage.Reserve(n); }
    // Sets the bytes in use, kept within 0..capacity (for raw reads into the block).
    void SetLength(int32_t length) { m_storage.SetLength(length); }

    // Never null; "" whenever the length is 0, whatever the block still holds.
    const char* CStr() const { return Length() > 0 ? m_storage.Data() : ""; }
    char* Data() { return m_storage.Data(); }
    const char* Data() const { return m_storage.Data(); }
    int32_t Length() const { return m_storage.Length(); }
    int32_t Capacity() const { return m_storage.Capacity(); }
    int32_t GrowStep() const { return m_storage.GrowStep(); }
    // max(length - 1, 0): the count the text operations work with.
    int32_t CharCount() const { return Length() > 0 ? Length() - 1 : 0; }
    bool IsEmpty() const { return Length() == 0 || m_storage.Data()[0] == 0; }

private:
    // Characters up to the first zero byte, never past the length.
    int32_t TextLength() const;
    void AppendText(const char* text, int32_t count);

    BiByteStorage m_storage;
};
