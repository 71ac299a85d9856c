#pragma once

#include "Sources/Utils/vstreams/IStream.h"

#include <vector>

namespace vstreams {

// Reads what BinaryWriter writes. The first short read sets a sticky failure
// flag after which nothing more is read; a failed read leaves its target as
// it was. A stored count larger than the bytes left in the stream fails the
// read before anything is allocated.
class BinaryReader
{
public:
    explicit BinaryReader(std::shared_ptr<IStream> stream);

    BinaryReader& ReadUInt8(uint8_t& value);
    BinaryReader& ReadBool(bool& value); // any non-zero byte is true
    BinaryReader& ReadUInt16(uint16_t& value);
    BinaryReader& ReadUInt32(uint32_t& value);
    BinaryReader& ReadUInt32(int32_t& value);
    BinaryReader& ReadUInt32(float& value);
    BinaryReader& ReadUInt64(uint64_t& value);
    BinaryReader& ReadUInt64(int64_t& value);
    BinaryReader& ReadUInt64(double& value);
    // A stored count of 0 leaves the target as it was.
    BinaryReader& ReadString(std::string& value);
    BinaryReader& ReadBytes(std::vector<char>& value);
    BinaryReader& ReadByteVectors(std::vector<std::vector<char>>& value);
    // An object that refuses to read itself sets the flag.
    BinaryReader& ReadStreamable(IStreamable& object);
    BinaryReader& ReadStreamable(const std::shared_ptr<IStreamable>& object);
    int64_t ReadRaw(char* data, int64_t count);

    int64_t Position();
    int64_t Seek(int64_t position);
    bool Failed() const { return m_failed; }

private:
    bool ReadFixed(uint64_t& value, int width);
    bool ReadCount(uint64_t& count, uint64_t minimumBytesEach);
    template <class Container> void ReadPayload(Container& value);

    std::shared_ptr<IStream> m_stream;
    bool m_failed = false;
};

} // namespace vstreams
