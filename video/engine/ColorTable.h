#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace vvideo {

// The YUV to RGB conversion of a video as a table: 256 x 256 x 256 entries
// of R, G, B bytes, entry (Y, U, V) at ((V * 256 + U) * 256 + Y) * 3.
class ColorTable
{
public:
    static constexpr size_t EntryCount = size_t(256) * 256 * 256;
    static constexpr size_t ByteCount = EntryCount * 3;

    // Empty when the bytes are not exactly ByteCount long.
    static std::shared_ptr<ColorTable> FromBytes(std::vector<uint8_t> bytes);
    // BT.601 conversion; limited range (Y 16..235, chroma 16..240) unless
    // fullRange.
    static std::shared_ptr<ColorTable> CreateBt601(bool fullRange);

    const uint8_t* Data() const { return m_bytes.data(); }
    // R, G, B of entry (y, u, v).
    const uint8_t* Entry(uint8_t y, uint8_t u, uint8_t v) const;

private:
    explicit ColorTable(std::vector<uint8_t> bytes);

    std::vector<uint8_t> m_bytes;
};

} // namespace vvideo
