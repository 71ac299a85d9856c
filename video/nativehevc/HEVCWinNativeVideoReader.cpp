/*
 * Decodes the video stream of a container with FFmpeg and hands out each picture as an NV12 frame
 * cut to the requested size. Open builds the chain of container, decoder and pump, then seeks to
 * frame 0, so the first frame already waits in m_pending when reading begins. ReadFrame serves
 * that waiting frame before it decodes another. A seek looks the target up in the frame index,
 * jumps the demuxer back, flushes the pump and decodes forward until the target time is reached.
 * m_state gates reads and seeks alike, and a failed state refuses both.
 */
#include "video/nativehevc/HEVCWinNativeVideoReader.h"

#include "Sources/Utils/vstreams/IStream.h"
#include "Sources/Utils/vstreams/IZipFileStream.h"
#include "video/ffmpeg/DecodePump.h"
#include "video/ffmpeg/FrameWrap.h"
#include "video/ffmpeg/MediaInput.h"
#include "video/ffmpeg/StreamIO.h"
#include "video/nativehevc/HEVCVWinNativeFrameWrap.h"
#include "video/nativehevc/HEVCWinNativeVideoReaderImp.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace vvideo::win {

namespace {

enum OpenStatus : int
{
    Opened = 0,
    NoDecoder = 1,
    OpenFailed = 2,
};

} // namespace

SharedVideoReader CreateHEVCWinNativeVideoReader(const std::string& path, std::shared_ptr<vstreams::IStream> stream,
                                                 int64_t width, int64_t height, FrameIndex index, int& status)
{
    auto reader = std::make_shared<HEVCWinNativeVideoReaderImp>(std::move(index), width, height);
    if (!reader->Open(path, std::move(stream), status))
        return {};
    return reader;
}

HEVCWinNativeVideoReaderImp::HEVCWinNativeVideoReaderImp(FrameIndex index, int64_t width, int64_t height)
    : m_index(std::move(index))
    , m_width(width)
    , m_height(height)
{
}

HEVCWinNativeVideoReaderImp::~HEVCWinNativeVideoReaderImp()
{
    Release();
}

// Also cleans up after an Open that stopped halfway, since the FFmpeg free calls accept null. The
// order matters: the pump was built on the container and the decoder context and goes before both,
// and the container reads through m_io and is closed before it.
void HEVCWinNativeVideoReaderImp::Release()
{
    sws_freeContext(m_scaler);
    m_scaler = nullptr;
    av_frame_free(&m_nv12);
    av_frame_free(&m_picture);
    m_pump.reset();
    m_decoder.reset();
    if (m_format)
        avformat_close_input(&m_format);
    m_io.reset();
    m_stream.reset();
}

bool HEVCWinNativeVideoReaderImp::OpenContainer(const std::string& path,
                                                const std::shared_ptr<vstreams::IStream>& stream)
{
    // On failure avformat_open_input frees the context and clears the pointer.
    if (!dynamic_cast<const vzip::IZipFileStream*>(stream.get())) {
        // A path names a local file, never a network or composing protocol.
        AVDictionary* options = nullptr;
        av_dict_set(&options, "protocol_whitelist", "file", 0);
        const bool opened = avformat_open_input(&m_format, path.c_str(), nullptr, &options) >= 0;
        // avformat_open_input leaves the entries it did not use in the dictionary, so it is freed
        // whether or not opening worked.
        av_dict_free(&options);
        return opened;
    }
    // The container is probed from the current position, so a stream left elsewhere by its last
    // user must be rewound first.
    if (stream->Seek(0) != 0)
        return false;
    m_io = StreamIO::Create(stream, true);
    m_format = m_io ? avformat_alloc_context() : nullptr;
    if (!m_format)
        return false;
    m_format->pb = m_io->Context();
    // Marks pb as the caller's, so closing the container leaves it alone and m_io remains its only
    // owner.
    m_format->flags |= AVFMT_FLAG_CUSTOM_IO;
    return avformat_open_input(&m_format, nullptr, nullptr, nullptr) >= 0;
}

bool HEVCWinNativeVideoReaderImp::Open(const std::string& path, std::shared_ptr<vstreams::IStream> stream,
                                       int& status)
{
    // Failure is assumed up front, so the early returns below need not report anything; just the
    // missing decoder replaces the status.
    m_state = ReaderState::Failed;
    status = OpenFailed;
    if (path.empty() || !stream)
        return false;
    if (!OpenContainer(path, stream) || avformat_find_stream_info(m_format, nullptr) < 0)
        return false;
    AVStream* video = nullptr;
    for (unsigned i = 0; i < m_format->nb_streams && !video; ++i)
        if (m_format->streams[i]->codecpar && m_format->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO)
            video = m_format->streams[i];
    if (!video)
        return false;
    // The picture must cover the size the caller expects; taller pictures
    // (padded rows) are cut to it.
    const AVCodecParameters* parameters = video->codecpar;
    // One missing dimension voids both: 1920 x 0 counts as 0 x 0, which any positive requested
    // size then refuses.
    const int64_t frameWidth = parameters->width > 0 && parameters->height > 0 ? parameters->width : 0;
    const int64_t frameHeight = frameWidth > 0 ? parameters->height : 0;
    if (frameWidth < m_width || frameHeight < m_height)
        return false;
    // For example 1920 x 1088 passes for a requested 1920 x 1080, and MakeFrame later drops the
    // last 8 rows.
    m_decodedHeight = frameHeight;
    if (!avcodec_find_decoder(parameters->codec_id)) {
        status = NoDecoder;
        return false;
    }
    m_decoder = std::make_unique<VideoDecoder>();
    m_picture = av_frame_alloc();
    m_nv12 = av_frame_alloc();
    if (!m_decoder->Open(parameters, 0, false) || !m_picture || !m_nv12)
        return false;
    m_streamIndex = video->index;
    m_timeBase = video->time_base;
    m_isHevc = parameters->codec_id == AV_CODEC_ID_HEVC;
    m_pump = std::make_unique<DecodePump>(m_format, m_decoder->Context(), video, false);
    // Set before the first seek, because a missing first frame is reported by the return value and
    // not by the status.
    status = Opened;
    m_path = path;
    m_stream = std::move(stream);
    m_state = ReaderState::Reading;
    return SeekToFrame(0);
}

// The pump's outcome is itself a ReaderState value. Anything but Reading is copied to m_state,
// which is how the end of the stream stops later reads.
bool HEVCWinNativeVideoReaderImp::ReadPicture()
{
    if (!m_pump) {
        m_state = ReaderState::Failed;
        return false;
    }
    av_frame_unref(m_picture);
    const int outcome = m_pump->DecodeNext(m_picture);
    if (outcome == ReaderState::Reading)
        return true;
    m_state = outcome;
    return false;
}

// Microseconds, or -1 for a picture without a timestamp. MakeFrame refuses the -1, and a seek to 0
// or later steps over it.
int64_t HEVCWinNativeVideoReaderImp::PictureTime() const
{
    const int64_t timestamp = m_picture->best_effort_timestamp;
    if (timestamp == AV_NOPTS_VALUE)
        return -1;
    return TimestampToMicroseconds(m_timeBase, timestamp);
}

// Converts the whole picture at its own size, then copies the top left m_width x m_height part
// into buffers the frame owns, so m_nv12 can be reused for the next picture.
SharedVideoFrame HEVCWinNativeVideoReaderImp::MakeFrame(int64_t time)
{
    const int64_t w = m_width;
    const int64_t h = m_height;
    if (w <= 0 || h <= 0 || m_decodedHeight <= 0 || time < 0)
        return {};
    const int sourceWidth = m_picture->width;
    const int sourceHeight = m_picture->height;
    // Tested for each picture, since a stream may change its size after Open has checked it.
    if (sourceWidth < w || sourceHeight < h)
        return {};
    // Reuses the scaler while size and format stay the same and otherwise frees it and makes
    // another, so the result must replace the old pointer.
    m_scaler = sws_getCachedContext(m_scaler, sourceWidth, sourceHeight, AVPixelFormat(m_picture->format),
                                    sourceWidth, sourceHeight, AV_PIX_FMT_NV12, SWS_POINT, nullptr, nullptr, nullptr);
    if (!m_scaler)
        return {};
    if (m_nv12->width != sourceWidth || m_nv12->height != sourceHeight) {
        av_frame_unref(m_nv12);
        m_nv12->format = AV_PIX_FMT_NV12;
        m_nv12->width = sourceWidth;
        m_nv12->height = sourceHeight;
        if (av_frame_get_buffer(m_nv12, 0) < 0) {
            // Clears the stored size too, so the next picture allocates again instead of matching
            // a size that has no buffer.
            av_frame_unref(m_nv12);
            return {};
        }
    }
    if (sws_scale(m_scaler, m_picture->data, m_picture->linesize, 0, sourceHeight, m_nv12->data, m_nv12->linesize)
        != sourceHeight)
        return {};

    // Copied row by row, because linesize may exceed the width through alignment padding.
    std::vector<uint8_t> y(size_t(w * h));
    for (int64_t row = 0; row < h; ++row)
        std::memcpy(y.data() + row * w, m_nv12->data[0] + row * m_nv12->linesize[0], size_t(w));
    // Rows of width bytes, as many as the plane holds.
    std::vector<uint8_t> uv(HEVCVWinNativeFrameWrap::UvPlaneSize(w, h));
    for (size_t offset = 0, row = 0; offset < uv.size(); offset += size_t(w), ++row) {
        // 1920 x 1080 gives 1036800 bytes, or 540 full rows. With an odd width the last row is
        // shorter: 5 x 4 gives 8 bytes, copied as 5 and then 3.
        const size_t bytes = std::min(size_t(w), uv.size() - offset);
        std::memcpy(uv.data() + offset, m_nv12->data[1] + row * size_t(m_nv12->linesize[1]), bytes);
    }
    return std::make_shared<HEVCVWinNativeFrameWrap>(std::move(y), std::move(uv), w, h, time, GetFrameIndex(time));
}

SharedVideoFrame HEVCWinNativeVideoReaderImp::ReadFrame()
{
    if (m_state != ReaderState::Reading || !m_pump)
        return {};
    if (m_pending)
        return std::move(m_pending);
    if (!ReadPicture())
        return {};
    SharedVideoFrame frame = MakeFrame(PictureTime());
    // A picture that cannot become a frame ends reading for good, as no seek leaves the failed
    // state.
    if (!frame)
        m_state = ReaderState::Failed;
    return frame;
}

bool HEVCWinNativeVideoReaderImp::SeekTo(int64_t microseconds)
{
    // Dropped before any check, so even a refused seek cannot leave a frame of the old position
    // for the next read.
    m_pending.reset();
    if (m_state == ReaderState::Failed || !m_pump)
        return false;
    m_state = ReaderState::Reading;
    const int64_t found = GetFrameIndex(microseconds);
    // Entry 10 starts at 7, entry 1 at 0, and a time with no entry also starts at 0.
    const int64_t start = found < 0 ? 0 : std::max<int64_t>(found - 3, 0);
    if (start >= int64_t(m_index.size()))
        return false;
    const int64_t startTime = m_index[size_t(start)].timeUs;
    int rc;
    if (m_isHevc) {
        // As the loading reader does for HEVC: no stream named, so the
        // position is in AV_TIME_BASE units.
        rc = av_seek_frame(m_format, -1, av_rescale_q(startTime, AVRational{1, 1000000}, AV_TIME_BASE_Q),
                           AVSEEK_FLAG_BACKWARD);
    } else {
        // The named stream takes its own units: with a time base of 1/90000, 1000000 microseconds
        // become 90000.
        rc = av_seek_frame(m_format, m_streamIndex, av_rescale_q(startTime, AVRational{1, 1000000}, m_timeBase),
                           AVSEEK_FLAG_BACKWARD);
    }
    if (rc < 0) {
        m_state = ReaderState::Failed;
        return false;
    }
    // Without the flush, pictures buffered before the jump could come out first and be taken for
    // the target.
    m_pump->Flush();
    for (;;) {
        if (!ReadPicture())
            return false;
        const int64_t time = PictureTime();
        // Pictures ahead of the target still have to be decoded, as later ones may refer to them,
        // but no frame is made of them.
        if (time < microseconds)
            continue;
        // A picture that makes no frame here leaves the state as it is.
        m_pending = MakeFrame(time);
        return bool(m_pending);
    }
}

bool HEVCWinNativeVideoReaderImp::SeekToFrame(int64_t index)
{
    // Refused before SeekTo, so a waiting frame and the position survive a bad index.
    if (index < 0 || index >= int64_t(m_index.size()))
        return false;
    return SeekTo(m_index[size_t(index)].timeUs);
}

bool HEVCWinNativeVideoReaderImp::SeekToTime(int64_t microseconds)
{
    return SeekTo(microseconds);
}

bool HEVCWinNativeVideoReaderImp::SeekToSeconds(double seconds)
{
    const double microseconds = seconds * 1000000.0;
    // Truncated toward zero; values no 64-bit count can hold are refused.
    if (!std::isfinite(microseconds) || std::fabs(microseconds) >= 9.2e18) {
        m_pending.reset();
        return false;
    }
    return SeekTo(int64_t(microseconds));
}

int64_t HEVCWinNativeVideoReaderImp::GetFrameIndex(int64_t microseconds) const
{
    return FindFrameAtOrAfter(m_index, microseconds);
}

int64_t HEVCWinNativeVideoReaderImp::GetFrameTime(int64_t index) const
{
    return FrameTimeOf(m_index, index);
}

} // namespace vvideo::win
