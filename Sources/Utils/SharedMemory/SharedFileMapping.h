#pragma once

#include <cstdint>
#include <string>

namespace sharedmemory {

// One named POSIX shared-memory object mapped read-write, with access to
// fixed-width text fields (numbers as zero-padded decimal text) and raw
// bytes. The object is created owner-only (0600); an existing object that
// another account owns, or that others may open, is refused.
class SharedFileMapping
{
public:
    SharedFileMapping(unsigned fieldWidth, int capacity);
    ~SharedFileMapping();
    SharedFileMapping(const SharedFileMapping&) = delete;
    SharedFileMapping& operator=(const SharedFileMapping&) = delete;

    // Writer side: opens or creates the object, enlarges it to `capacity`
    // when it is smaller (never shrinks it: others may map it larger) and
    // maps `capacity` bytes. A capacity of 0 counts as 1.
    bool Create(const std::string& name, int capacity);
    // Reader side: maps `capacity` bytes of an existing object, which must
    // be at least that large.
    bool Open(const std::string& name, int capacity);
    void Close();

    bool IsMapped() const { return m_view != nullptr; }
    int Capacity() const { return m_capacity; }
    unsigned FieldWidth() const { return m_fieldWidth; }

    // Number fields: false when closed, when the field passes the capacity,
    // when the text does not fit the field (at most width - 1 characters) or,
    // on reading, when the field holds no number of the type.
    bool WriteUnsigned(uint64_t offset, uint64_t value);
    bool WriteSigned(uint64_t offset, int64_t value);
    bool WriteDouble(uint64_t offset, double value); // 20 decimals
    bool ReadUnsigned(uint64_t offset, uint64_t& value);
    bool ReadSigned(uint64_t offset, int64_t& value);
    bool ReadDouble(uint64_t offset, double& value);

    bool WriteBytes(uint64_t offset, const void* data, uint64_t length);
    bool ReadBytes(uint64_t offset, void* data, uint64_t length);

private:
    bool Map(const std::string& name, int capacity, bool create);
    // Whether [offset, offset + length) lies in the mapping.
    bool Fits(uint64_t offset, uint64_t length) const;
    bool WriteField(uint64_t offset, const char* text, size_t length);
    bool ReadField(uint64_t offset, std::string& text);

    const unsigned m_fieldWidth;
    int m_capacity;
    int m_descriptor = -1;
    unsigned char* m_view = nullptr;
};

} // namespace sharedmemory
