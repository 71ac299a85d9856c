/*
 * Builds or adopts a complete YUV to RGB table and finds entries in it. Both ways of making one
 * pass the size check in FromBytes, which lets Entry index without a bounds test.
 */
#include "video/engine/ColorTable.h"

#include <algorithm>
#include <cmath>

namespace vvideo {

namespace {

uint8_t ToByte(double value)
{
    // Many YUV triples lie outside RGB: limited-range Y 255 with neutral chroma gives about 278
    // and is cut to 255.
    return uint8_t(std::clamp(std::lround(value), 0L, 255L));
}

} // namespace

ColorTable::ColorTable(std::vector<uint8_t> bytes)
    : m_bytes(std::move(bytes))
{
}

std::shared_ptr<ColorTable> ColorTable::FromBytes(std::vector<uint8_t> bytes)
{
    if (bytes.size() != ByteCount)
        return {};
    return std::shared_ptr<ColorTable>(new ColorTable(std::move(bytes)));
}

std::shared_ptr<ColorTable> ColorTable::CreateBt601(bool fullRange)
{
    std::vector<uint8_t> bytes(ByteCount);
    const double lumaScale = fullRange ? 1.0 : 255.0 / 219.0;
    const double chromaScale = fullRange ? 1.0 : 255.0 / 224.0;
    const double lumaOffset = fullRange ? 0.0 : 16.0;
    uint8_t* out = bytes.data();
    // V outermost and Y innermost is the layout Entry computes; reordering the loops would break
    // every lookup.
    for (int v = 0; v < 256; ++v) {
        const double cr = (v - 128) * chromaScale;
        for (int u = 0; u < 256; ++u) {
            const double cb = (u - 128) * chromaScale;
            const double red = 1.402 * cr;
            const double green = -0.344136 * cb - 0.714136 * cr;
            const double blue = 1.772 * cb;
            for (int y = 0; y < 256; ++y) {
                const double luma = (y - lumaOffset) * lumaScale;
                *out++ = ToByte(luma + red);
                *out++ = ToByte(luma + green);
                *out++ = ToByte(luma + blue);
            }
        }
    }
    return FromBytes(std::move(bytes));
}

const uint8_t* ColorTable::Entry(uint8_t y, uint8_t u, uint8_t v) const
{
    // For (16, 128, 128) the entry number is 8421392 and the byte offset 25264176.
    return m_bytes.data() + ((size_t(v) * 256 + u) * 256 + y) * 3;
}

} // namespace vvideo
