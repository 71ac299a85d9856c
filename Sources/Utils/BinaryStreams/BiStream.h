#pragma once

#include "Sources/Utils/BiVector/BiBuffer.h"
#include "Sources/Utils/BiVector/BiString.h"

#include <cstdint>

class StdioFile;

// A binary stream with typed reads and writes. Every value is stored without
// padding in little-endian order: int32/uint32/float in 4 bytes, int64/double
// in 8 (IEEE 754), a text as an int32 character count and the characters
// without a terminator, a byte buffer as its bytes with no count. Concrete
// streams supply WriteBytes and ReadBytes, the one place where bytes leave
// and arrive. Data operations return false on failure and log nothing.
class BiStream
{
public:
    virtual ~BiStream() = default;

    // False when bytes still pending could not be written or the file could
    // not be closed cleanly.
    virtual bool Close() = 0;
    // Origins: 0 start, 1 current, 2 end; any other counts as 0.
    virtual bool Seek32(int32_t offset, int32_t origin) = 0;
    virtual bool SeekTo32(int32_t offset) = 0;
    virtual bool SeekFromEnd32(int32_t offset) = 0;
    virtual bool SeekFromCurrent32(int32_t offset) = 0;
    virtual bool Seek64(int64_t offset, int32_t origin) = 0;
    virtual bool SeekTo64(int64_t offset) = 0;
    virtual bool SeekFromEnd64(int64_t offset) = 0;
    virtual bool SeekFromCurrent64(int64_t offset) = 0;
    // The underlying file's own position (-1 when closed): a buffered reader
    // runs ahead of what it has handed out, a buffered writer lags behind
    // what it was given.
    virtual int32_t Tell32() const = 0;
    virtual int64_t Tell64() const = 0;
    // The size taken at open (Size32: its low 32 bits).
    virtual int32_t Size32() const = 0;
    virtual int64_t Size64() const = 0;
    virtual StdioFile& GetFile() = 0;

    virtual bool WriteBytes(const void* bytes, int32_t count) = 0;
    virtual bool ReadBytes(void* bytes, int32_t count) = 0;

    // Bytes that reads can still deliver; -1 when not known. Counts read
    // from a stream are checked against it before anything is allocated.
    virtual int64_t RemainingBytes64() const;

    bool WriteBuffer(const BiBuffer<unsigned char>& buffer);
    // The character count (max(length - 1, 0)), then the characters.
    bool WriteString(const BiString& text);
    bool WriteDouble(double value);
    bool WriteFloat(float value);
    bool WriteInt64(int64_t value);
    bool WriteInt32(int32_t value);
    bool WriteUInt32(uint32_t value);
    bool Write(const void* bytes, int32_t count) { return WriteBytes(bytes, count); }

    // A text stored by WriteString, with a terminator added. A count of 0
    // or less gives an empty text; a count larger than what remains fails
    // before anything is allocated.
    bool ReadString(BiString& text);
    // count bytes into the buffer (capacity raised to exactly count when it
    // grows; length count). Fails without reading for a negative count or
    // one past what remains; the length is 0 after a failure.
    bool ReadBuffer(BiBuffer<unsigned char>& buffer, int32_t count);
    bool ReadBuffer(BiString& text, int32_t count);
    bool ReadDouble(double& value);
    bool ReadFloat(float& value);
    bool ReadInt64(int64_t& value);
    bool ReadInt32(int32_t& value);
    bool ReadUInt32(uint32_t& value);
    bool Read(void* bytes, int32_t count) { return ReadBytes(bytes, count); }

protected:
    BiStream() = default;
    BiStream(const BiStream&) = default;
    BiStream& operator=(const BiStream&) = default;

private:
    bool CountFits(int32_t count) const;
    bool WriteLittleEndian(uint64_t bits, int byteCount);
    bool ReadLittleEndian(uint64_t& bits, int byteCount);
};
