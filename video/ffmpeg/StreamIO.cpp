#include "video/ffmpeg/StreamIO.h"

#include "Sources/Utils/vstreams/IStream.h"

extern "C" {
#include <libavformat/avio.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

#include <cerrno>

namespace vvideo {

StreamIO::StreamIO(std::shared_ptr<vstreams::IStream> stream)
    : m_stream(std::move(stream))
{
}

std::unique_ptr<StreamIO> StreamIO::Create(std::shared_ptr<vstreams::IStream> stream, bool readOnly)
{
    if (!stream)
        return {};
    std::unique_ptr<StreamIO> io(new StreamIO(std::move(stream)));
    auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferSize));
    if (!buffer)
        return {};
    io->m_context = avio_alloc_context(buffer, kBufferSize, readOnly ? 0 : 1, io->m_stream.get(), &StreamIO::Read,
                                       readOnly ? nullptr : &StreamIO::Write, &StreamIO::Seek);
    if (!io->m_context) {
        av_free(buffer);
        return {};
    }
    return io;
}

StreamIO::~StreamIO()
{
    if (m_context) {
        // FFmpeg may have replaced the buffer; free the one the context holds.
        av_freep(&m_context->buffer);
        avio_context_free(&m_context);
    }
}

int StreamIO::Read(void* opaque, uint8_t* buffer, int size)
{
    auto* stream = static_cast<vstreams::IStream*>(opaque);
    const int64_t read = stream->Read(reinterpret_cast<char*>(buffer), size);
    // libavformat takes only AVERROR_EOF as the end; a 0 would make it spin.
    if (read == 0)
        return AVERROR_EOF;
    if (read < 0)
        return AVERROR(EIO);
    return int(read);
}

int StreamIO::Write(void* opaque, uint8_t* buffer, int size)
{
    auto* stream = static_cast<vstreams::IStream*>(opaque);
    return int(stream->Write(reinterpret_cast<const char*>(buffer), size));
}

int64_t StreamIO::Seek(void* opaque, int64_t offset, int whence)
{
    auto* stream = static_cast<vstreams::IStream*>(opaque);
    switch (whence) {
    case SEEK_SET:
        return stream->Seek(offset);
    case SEEK_CUR: {
        const int64_t position = stream->Position();
        return position < 0 ? -1 : stream->Seek(position + offset);
    }
    case SEEK_END: {
        const int64_t size = stream->Size();
        return size < 0 ? -1 : stream->Seek(size + offset);
    }
    case AVSEEK_SIZE:
        return stream->Size();
    default:
        return -1;
    }
}

} // namespace vvideo
