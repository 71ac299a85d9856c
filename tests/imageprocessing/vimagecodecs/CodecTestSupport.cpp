/*
 * Supplies the codec tests with in-memory streams, byte conversions and a predictable test image,
 * and implements a stream that runs out of room. LimitedStream keeps one position for reading and
 * writing; Write, Read and Seek move it and keep it between 0 and the number of stored bytes.
 */
#include "CodecTestSupport.h"

#include "imageprocessing/vimage/CvImage.h"
#include "Sources/Utils/vstreams/MemoryStreams.h"

#include <algorithm>
#include <cstring>

namespace codectest {

std::shared_ptr<vstreams::IStream> StreamOver(std::vector<char>& bytes)
{
    // The stream works on the caller's vector through a pointer, so the vector must outlive the
    // stream, and written bytes appear in it directly.
    return vstreams::MakeVectorStream(&bytes);
}

std::vector<uint8_t> Unsigned(const std::vector<char>& bytes)
{
    // The conversion to unsigned is modulo 256, so a char of -1 becomes 255 and the bits are kept.
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

std::vector<char> Signed(const std::vector<uint8_t>& bytes)
{
    return std::vector<char>(bytes.begin(), bytes.end());
}

std::vector<uint8_t> PixelsOf(const vimage::IImage& image)
{
    std::vector<uint8_t> pixels;
    image.GetData(pixels);
    return pixels;
}

std::shared_ptr<vimage::IImage> Gradient(int width, int height, vimage::PixelFormat format)
{
    auto image = vimage::opencv::CreateImage(width, height, format);
    uint8_t* data = image->LockData();
    const int channels = image->BytesPerPixel();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c) {
                // The largest sum is 179 + 39 + 20 = 238, so the cast to a byte cannot wrap and
                // create a hard edge. The fourth channel is opaque throughout.
                const int value = c == 3 ? 255 : (x * 180 / std::max(width, 1) + y * 40 / std::max(height, 1) + c * 10);
                data[(static_cast<size_t>(y) * width + x) * channels + c] = static_cast<uint8_t>(value);
            }
    image->UnlockData();
    return image;
}

int64_t LimitedStream::Write(const char* data, int64_t count)
{
    const int64_t room = static_cast<int64_t>(m_capacity) - m_position;
    // A write that does not fit is cut short: with a capacity of 100 and the position at 90, 20
    // bytes store 10 and return 10, and the next write returns -1.
    const int64_t n = std::min(count, room);
    if (n <= 0)
        return -1;
    // Grows the vector just when the write goes past its end; after a seek back, old bytes are
    // overwritten and the size stays.
    if (bytes.size() < static_cast<size_t>(m_position + n))
        bytes.resize(static_cast<size_t>(m_position + n));
    std::memcpy(bytes.data() + m_position, data, static_cast<size_t>(n));
    m_position += n;
    return n;
}

int64_t LimitedStream::Read(char* data, int64_t count)
{
    const int64_t n = std::min<int64_t>(count, static_cast<int64_t>(bytes.size()) - m_position);
    if (n <= 0)
        return 0;
    std::memcpy(data, bytes.data() + m_position, static_cast<size_t>(n));
    m_position += n;
    return n;
}

int64_t LimitedStream::Seek(int64_t position)
{
    // Clamping to the stored size means that a later write cannot leave a gap.
    m_position = std::min<int64_t>(std::max<int64_t>(position, 0), static_cast<int64_t>(bytes.size()));
    return m_position;
}

} // namespace codectest
