/*
 * Turns typed values into bytes and back on top of the virtual WriteBytes and ReadBytes. Numbers
 * pass through WriteLittleEndian and ReadLittleEndian as unsigned bit patterns, and the typed
 * methods only convert to and from those. Buffers and texts go through in one piece, and the
 * reading side asks CountFits before it reserves memory for a count.
 */
#include "Sources/Utils/BinaryStreams/BiStream.h"

#include <cstring>
#include <limits>

int64_t BiStream::RemainingBytes64() const
{
    const int64_t size = Size64();
    const int64_t position = Tell64();
    if (size < 0 || position < 0)
        return -1;
    return position < size ? size - position : 0;
}

bool BiStream::CountFits(int32_t count) const
{
    if (count < 0)
        return false;
    const int64_t remaining = RemainingBytes64();
    // An unknown remainder (-1) lets any count from 0 up pass; the read itself then decides.
    return remaining < 0 || count <= remaining;
}

// Byte order is fixed here rather than taken from the processor, so files
// read the same on any machine.
bool BiStream::WriteLittleEndian(uint64_t bits, int byteCount)
{
    // Room for the widest value, so byteCount must not exceed 8. Lowest byte first: 0x01020304 in
    // 4 bytes becomes 04 03 02 01.
    unsigned char bytes[8];
    for (int i = 0; i < byteCount; ++i)
        bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
    return WriteBytes(bytes, byteCount);
}

bool BiStream::ReadLittleEndian(uint64_t& bits, int byteCount)
{
    unsigned char bytes[8];
    // On failure bits is left unset, so callers must return before using it.
    if (!ReadBytes(bytes, byteCount))
        return false;
    bits = 0;
    // Each byte is widened before the shift, since a plain int could not hold a shift of 32 or
    // more.
    for (int i = 0; i < byteCount; ++i)
        bits |= static_cast<uint64_t>(bytes[i]) << (8 * i);
    return true;
}

bool BiStream::WriteBuffer(const BiBuffer<unsigned char>& buffer)
{
    return WriteBytes(buffer.Data(), buffer.Length());
}

bool BiStream::WriteString(const BiString& text)
{
    // The text "abc" takes 7 bytes: 03 00 00 00 and the three characters.
    const int32_t count = text.CharCount();
    if (!WriteInt32(count))
        return false;
    return count == 0 || WriteBytes(text.Data(), count);
}

bool BiStream::WriteDouble(double value)
{
    uint64_t bits;
    // Copying the bytes keeps the exact bit pattern, which a numeric cast would not.
    std::memcpy(&bits, &value, sizeof bits);
    return WriteLittleEndian(bits, 8);
}

bool BiStream::WriteFloat(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return WriteLittleEndian(bits, 4);
}

bool BiStream::WriteInt64(int64_t value)
{
    return WriteLittleEndian(static_cast<uint64_t>(value), 8);
}

bool BiStream::WriteInt32(int32_t value)
{
    return WriteLittleEndian(static_cast<uint32_t>(value), 4);
}

bool BiStream::WriteUInt32(uint32_t value)
{
    return WriteLittleEndian(value, 4);
}

bool BiStream::ReadString(BiString& text)
{
    text.Assign("");
    int32_t count = 0;
    if (!ReadInt32(count))
        return false;
    // Only the 4 count bytes have been consumed in this case.
    if (count <= 0)
        return true;
    // The terminator must still fit into an int32 length.
    if (count == std::numeric_limits<int32_t>::max() || !CountFits(count) || !text.Reserve(count + 1))
        return false;
    if (!ReadBuffer(text, count))
        return false;
    // The stored characters carry no terminator; the extra byte reserved above is for this one.
    text.AppendTerminator();
    return true;
}

bool BiStream::ReadBuffer(BiBuffer<unsigned char>& buffer, int32_t count)
{
    if (!CountFits(count) || !buffer.Reserve(count)) {
        buffer.SetLength(0);
        return false;
    }
    // The length is raised before the read, so it has to go back to 0 if the read fails, or
    // callers would take unfilled bytes for data.
    buffer.SetLength(count);
    if (!ReadBytes(buffer.Data(), count)) {
        buffer.SetLength(0);
        return false;
    }
    return true;
}

// Leaves the text without a terminator, because its length is exactly count; ReadString adds one
// afterwards.
bool BiStream::ReadBuffer(BiString& text, int32_t count)
{
    if (!CountFits(count) || !text.Reserve(count)) {
        text.SetLength(0);
        return false;
    }
    text.SetLength(count);
    if (!ReadBytes(text.Data(), count)) {
        text.SetLength(0);
        return false;
    }
    return true;
}

bool BiStream::ReadDouble(double& value)
{
    uint64_t bits;
    if (!ReadLittleEndian(bits, 8))
        return false;
    std::memcpy(&value, &bits, sizeof value);
    return true;
}

bool BiStream::ReadFloat(float& value)
{
    uint64_t bits;
    if (!ReadLittleEndian(bits, 4))
        return false;
    // Narrowing first makes the copy take the right four bytes whatever the processor's byte
    // order.
    const uint32_t low = static_cast<uint32_t>(bits);
    std::memcpy(&value, &low, sizeof value);
    return true;
}

bool BiStream::ReadInt64(int64_t& value)
{
    uint64_t bits;
    if (!ReadLittleEndian(bits, 8))
        return false;
    value = static_cast<int64_t>(bits);
    return true;
}

bool BiStream::ReadInt32(int32_t& value)
{
    uint64_t bits;
    if (!ReadLittleEndian(bits, 4))
        return false;
    // The low 32 bits are reinterpreted as signed, so FF FF FF FF reads as -1.
    value = static_cast<int32_t>(static_cast<uint32_t>(bits));
    return true;
}

bool BiStream::ReadUInt32(uint32_t& value)
{
    uint64_t bits;
    if (!ReadLittleEndian(bits, 4))
        return false;
    value = static_cast<uint32_t>(bits);
    return true;
}
