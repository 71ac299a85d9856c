#pragma once

#include <memory>

struct AVIOContext;

namespace vstreams {
class IStream;
}

namespace vvideo {

// Lets FFmpeg read (and, for muxers, write) through a stream. The stream may
// be shared (a loaded video gives it back to its owner, rewound, while its
// reader keeps reading), so each transfer first puts the stream where FFmpeg
// left it.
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

    // FFmpeg's callbacks; the opaque value is the StreamIO.
    static int Read(void* opaque, uint8_t* buffer, int size);
    static int Write(void* opaque, uint8_t* buffer, int size);
    static int64_t Seek(void* opaque, int64_t offset, int whence);

private:
    explicit StreamIO(std::shared_ptr<vstreams::IStream> stream);

    // Puts the stream at m_position when someone else moved it.
    bool Place();

    std::shared_ptr<vstreams::IStream> m_stream;
    AVIOContext* m_context = nullptr;
    int64_t m_position = -1; // where FFmpeg's last transfer or seek left the stream
};

} // namespace vvideo
