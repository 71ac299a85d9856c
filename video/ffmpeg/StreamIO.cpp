/*
 * Connects FFmpeg's I/O callbacks to a stream that others may move in between. Create makes the
 * object first, because its address is the opaque value that each callback gets back. Read and
 * Write call Place before a transfer and record the new position after it, while Seek records
 * where it arrived.
 */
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
    , m_position(m_stream->Position())
{
}

bool StreamIO::Place()
{
    // If FFmpeg read up to 4096 and the owner then rewound to 0, the next transfer seeks back to
    // 4096. A negative position means none is known, and the stream stays where it is.
    if (m_position < 0 || m_stream->Position() == m_position)
        return true;
    return m_stream->Seek(m_position) == m_position;
}

std::unique_ptr<StreamIO> StreamIO::Create(std::shared_ptr<vstreams::IStream> stream, bool readOnly)
{
    if (!stream)
        return {};
    std::unique_ptr<StreamIO> io(new StreamIO(std::move(stream)));
    // FFmpeg may free or replace this buffer, so it must come from av_malloc. Until the context
    // exists nothing else owns it, hence the av_free below.
    auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferSize));
    if (!buffer)
        return {};
    io->m_context = avio_alloc_context(buffer, kBufferSize, readOnly ? 0 : 1, io.get(), &StreamIO::Read,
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
    auto* io = static_cast<StreamIO*>(opaque);
    if (!io->Place())
        return AVERROR(EIO);
    const int64_t read = io->m_stream->Read(reinterpret_cast<char*>(buffer), size);
    // libavformat takes only AVERROR_EOF as the end; a 0 would make it spin.
    if (read == 0)
        return AVERROR_EOF;
    if (read < 0)
        return AVERROR(EIO);
    // Only a successful read moves the recorded position; the end of the stream or an error leaves
    // it as it was.
    io->m_position = io->m_stream->Position();
    return int(read);
}

int StreamIO::Write(void* opaque, uint8_t* buffer, int size)
{
    auto* io = static_cast<StreamIO*>(opaque);
    if (!io->Place())
        return AVERROR(EIO);
    const int64_t written = io->m_stream->Write(reinterpret_cast<const char*>(buffer), size);
    io->m_position = io->m_stream->Position();
    return int(written);
}

int64_t StreamIO::Seek(void* opaque, int64_t offset, int whence)
{
    auto* io = static_cast<StreamIO*>(opaque);
    vstreams::IStream& stream = *io->m_stream;
    int64_t reached = -1;
    switch (whence) {
    case SEEK_SET:
        reached = stream.Seek(offset);
        break;
    case SEEK_CUR: {
        // Counts from FFmpeg's own position, as the stream's may have been changed by another
        // user.
        const int64_t position = io->m_position >= 0 ? io->m_position : stream.Position();
        reached = position < 0 ? -1 : stream.Seek(position + offset);
        break;
    }
    case SEEK_END: {
        const int64_t size = stream.Size();
        // The offset is normally negative here: size 1000 and offset -100 reach 900.
        reached = size < 0 ? -1 : stream.Seek(size + offset);
        break;
    }
    case AVSEEK_SIZE:
        // A query for the size, not a move, so the recorded position stays.
        return stream.Size();
    default:
        // Including AVSEEK_FORCE combined with a whence.
        return -1;
    }
    if (reached >= 0)
        io->m_position = reached;
    return reached;
}

} // namespace vvideo
