#pragma once

#include <memory>

struct AVIOContext;

namespace vstreams {
class IStream;
}

namespace vvideo {

// Lets FFmpeg read (and, for muxers, write) through a stream: the I/O
// context's opaque value is the stream.
class StreamIO
{
public:
    static constexpr int kBufferSize = 4096;

    // Empty when an FFmpeg allocation fails or the stream is null.
    static std::unique_ptr<StreamIO> Create(std::shared_ptr<vstreams::IStream> stream, bool readOnly);
    ~StreamIO();
    StreamIO(const StreamIO&) = delete;
    StreamIO& operator=(const StreamIO&) = delete;

    AVIOContext* Context() const { return m_context; }

    // FFmpeg's callbacks, public for the tests of their mapping.
    static int Read(void* opaque, uint8_t* buffer, int size);
    static int Write(void* opaque, uint8_t* buffer, int size);
    static int64_t Seek(void* opaque, int64_t offset, int whence);

private:
    explicit StreamIO(std::shared_ptr<vstreams::IStream> stream);

    std::shared_ptr<vstreams::IStream> m_stream;
    AVIOContext* m_context = nullptr;
};

} // namespace vvideo
