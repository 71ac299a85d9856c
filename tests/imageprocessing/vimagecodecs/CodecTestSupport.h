#pragma once

#include "imageprocessing/vimage/IImage.h"
#include "Sources/Utils/vstreams/IStream.h"

#include <memory>
#include <vector>

namespace codectest {

// An open stream over the caller's bytes.
std::shared_ptr<vstreams::IStream> StreamOver(std::vector<char>& bytes);
std::vector<uint8_t> Unsigned(const std::vector<char>& bytes);
std::vector<char> Signed(const std::vector<uint8_t>& bytes);
std::vector<uint8_t> PixelsOf(const vimage::IImage& image);

// A smooth colour gradient (JPEG keeps it within a few levels).
std::shared_ptr<vimage::IImage> Gradient(int width, int height, vimage::PixelFormat format);

// A memory stream that takes only `capacity` bytes in all and then refuses.
class LimitedStream : public vstreams::IStream
{
public:
    explicit LimitedStream(size_t capacity) : m_capacity(capacity) {}
    bool Open() override { return true; }
    bool IsOpen() override { return true; }
    void Close() override {}
    int64_t Write(const char* data, int64_t count) override;
    int64_t Read(char* data, int64_t count) override;
    int64_t Position() override { return m_position; }
    int64_t Seek(int64_t position) override;
    int64_t Size() override { return static_cast<int64_t>(bytes.size()); }

    std::vector<char> bytes;

private:
    size_t m_capacity;
    int64_t m_position = 0;
};

} // namespace codectest
