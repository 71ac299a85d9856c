#pragma once

#include "Sources/Utils/BinaryStreams/BiStream.h"
#include "Sources/Utils/BinaryStreams/StdioFile.h"

#include <cstring>
#include <vector>

namespace velmoratest {

// A binary stream over bytes in memory, for records read from fixtures and
// fuzz inputs.
class MemoryBiStream : public BiStream
{
public:
    MemoryBiStream() = default;
    MemoryBiStream(const void* bytes, std::size_t count)
        : m_bytes(static_cast<const std::uint8_t*>(bytes), static_cast<const std::uint8_t*>(bytes) + count)
    {
    }

    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }

    bool Close() override { return true; }
    bool Seek32(int32_t offset, int32_t origin) override { return Seek64(offset, origin); }
    bool SeekTo32(int32_t offset) override { return Seek64(offset, 0); }
    bool SeekFromEnd32(int32_t offset) override { return Seek64(offset, 2); }
    bool SeekFromCurrent32(int32_t offset) override { return Seek64(offset, 1); }
    bool Seek64(int64_t offset, int32_t origin) override
    {
        const int64_t base = origin == 1 ? m_position : origin == 2 ? static_cast<int64_t>(m_bytes.size()) : 0;
        const int64_t target = base + offset;
        if (target < 0 || target > static_cast<int64_t>(m_bytes.size()))
            return false;
        m_position = target;
        return true;
    }
    bool SeekTo64(int64_t offset) override { return Seek64(offset, 0); }
    bool SeekFromEnd64(int64_t offset) override { return Seek64(offset, 2); }
    bool SeekFromCurrent64(int64_t offset) override { return Seek64(offset, 1); }
    int32_t Tell32() const override { return static_cast<int32_t>(m_position); }
    int64_t Tell64() const override { return m_position; }
    int32_t Size32() const override { return static_cast<int32_t>(m_bytes.size()); }
    int64_t Size64() const override { return static_cast<int64_t>(m_bytes.size()); }
    StdioFile& GetFile() override { return m_file; }

    bool WriteBytes(const void* bytes, int32_t count) override
    {
        if (count < 0)
            return false;
        const auto* p = static_cast<const std::uint8_t*>(bytes);
        m_bytes.insert(m_bytes.begin() + m_position, p, p + count);
        m_position += count;
        return true;
    }
    bool ReadBytes(void* bytes, int32_t count) override
    {
        if (count < 0 || m_position + count > static_cast<int64_t>(m_bytes.size()))
            return false;
        if (count)
            std::memcpy(bytes, m_bytes.data() + m_position, static_cast<std::size_t>(count));
        m_position += count;
        return true;
    }
    int64_t RemainingBytes64() const override { return static_cast<int64_t>(m_bytes.size()) - m_position; }

private:
    std::vector<std::uint8_t> m_bytes;
    int64_t m_position = 0;
    StdioFile m_file;
};

} // namespace velmoratest
