/*
 * Opens a media input and turns it into a reader that hands out decoded pictures one at a time and
 * can be repositioned. Seeks by frame, time or seconds are turned into a stream timestamp and meet
 * in SeekToTimestamp, which uses ReadFrame itself to decode up to the target. The two share the
 * held picture, the flush flag and the state, so the order in which these change matters. Nothing
 * here takes a lock.
 */
#include "video/ffmpeg/VideoReader.h"

#include "video/ffmpeg/FrameWrap.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vvideo {

SharedVideoReader OpenVideoReader(std::shared_ptr<vstreams::IStream> stream, int decoderThreads, bool hardware,
                                  SharedPixelFormatConverter converter, FrameIndex index)
{
    auto input = std::make_unique<MediaInput>();
    if (!input->Open(std::move(stream), decoderThreads, hardware))
        return {};
    return std::make_shared<VideoReader>(std::move(input), std::move(index), hardware, std::move(converter));
}

VideoReader::VideoReader(std::unique_ptr<MediaInput> input, FrameIndex index, bool hardware,
                         SharedPixelFormatConverter converter)
    : m_input(std::move(input))
    , m_index(std::move(index))
    , m_hardware(hardware)
    , m_converter(std::move(converter))
{
    AVStream* stream = m_input ? m_input->Stream() : nullptr;
    if (!stream || !m_input->Codec()) {
        m_state = ReaderState::Failed;
        return;
    }
    m_timeBase = stream->time_base;
    m_streamIndex = m_input->StreamIndex();
    m_isHevc = m_input->Codec()->codec_id == AV_CODEC_ID_HEVC;
    // Needs the stream and codec checked above. The time base must also be set before the first
    // ReadFrame below, which passes it to every frame it makes.
    m_pump = std::make_unique<DecodePump>(m_input->Format(), m_input->Codec(), stream, hardware);
    // The reader is handed out with its first picture already decoded.
    m_pending = ReadFrame();
}

SharedVideoFrame VideoReader::ReadFrame()
{
    if (m_state != ReaderState::Reading || !m_pump)
        return {};
    // A held picture was decoded earlier, so it goes out before the decoder is touched again.
    // Moving it out leaves the slot empty, and the next call decodes.
    if (m_pending)
        return std::move(m_pending);
    // The flush a seek asks for happens here, before the first decode at the new position, so that
    // pictures buffered from the old one do not come out.
    if (m_flushPending) {
        m_pump->Flush();
        m_flushPending = false;
    }
    auto frame = std::make_shared<FrameWrap>(m_timeBase);
    if (!frame->Frame()) {
        m_state = ReaderState::Failed;
        return {};
    }
    const int outcome = m_pump->DecodeNext(frame->Frame());
    if (outcome != ReaderState::Reading) {
        m_state = outcome;
        return {};
    }
    // The index is looked up from the picture's time rather than counted, so it holds after a seek
    // too.
    const int64_t index = GetFrameIndex(frame->GetTime());
    frame->SetIndex(index);
    const int kind = frame->GetFormatKind();
    if ((kind == FrameFormatKind::Unknown || kind == FrameFormatKind::YuvAlpha) && m_converter)
        return m_converter->Convert(frame->Frame(), index);
    return frame;
}

bool VideoReader::SeekToTimestamp(int64_t timestamp)
{
    // Dropping the held picture keeps ReadFrame from returning one from before the seek. Setting
    // the state back to Reading lets a reader that had stopped at the end decode again.
    m_flushPending = true;
    m_pending.reset();
    m_state = ReaderState::Reading;
    if (!m_pump)
        return false;
    int rc;
    // For example, timestamp 90000 in a time base of 1/90000 becomes 1000000.
    if (m_isHevc) {
        // A seek naming no stream reads its timestamp in AV_TIME_BASE units.
        const int64_t rescaled = av_rescale_q(timestamp, m_timeBase, AV_TIME_BASE_Q);
        rc = av_seek_frame(m_input->Format(), -1, rescaled, AVSEEK_FLAG_BACKWARD);
    } else {
        rc = av_seek_frame(m_input->Format(), m_streamIndex, timestamp, AVSEEK_FLAG_BACKWARD);
    }
    if (rc < 0) {
        m_state = ReaderState::Failed;
        return false;
    }
    // Frame times are compared in microseconds, so the target is converted once from stream units.
    const int64_t targetUs = TimestampToMicroseconds(m_timeBase, timestamp);
    // The container may land well before the target, so earlier pictures are decoded and dropped.
    // If decoding stops first, the seek fails and the state keeps the reason.
    while (m_state == ReaderState::Reading) {
        SharedVideoFrame frame = ReadFrame();
        if (!frame || m_state != ReaderState::Reading)
            return false;
        if (frame->GetTime() < targetUs)
            continue;
        m_pending = std::move(frame);
        return true;
    }
    return false;
}

bool VideoReader::SeekToStart()
{
    if (m_flushPending && m_pump) {
        m_pump->Flush();
        m_flushPending = false;
    }
    if (m_index.empty())
        return false;
    return SeekToTimestamp(m_index.front().pts);
}

bool VideoReader::SeekToFrame(int64_t index)
{
    if (index < 0 || index >= int64_t(m_index.size()))
        return false;
    return SeekToTimestamp(m_index[size_t(index)].pts);
}

bool VideoReader::SeekToTime(int64_t microseconds)
{
    // The numerator is 0 when the constructor found no stream or codec, and it is a divisor below.
    // At 1/90000, 2000000 us becomes timestamp 180000.
    if (m_timeBase.num == 0)
        return false;
    // A far seek saturates at the end of the time line instead of wrapping.
    return SeekToTimestamp(SaturatedMulDiv(m_timeBase.den, microseconds, int64_t(m_timeBase.num) * 1000000));
}

bool VideoReader::SeekToSeconds(double seconds)
{
    if (m_timeBase.num == 0)
        return false;
    const double timestamp = double(m_timeBase.den) * seconds / m_timeBase.num;
    // Converting a double outside the int64_t range is undefined, so NaN, infinities and values
    // close to 2^63 (about 9.22e18) are refused first.
    if (!std::isfinite(timestamp) || std::fabs(timestamp) >= 9.2e18)
        return false;
    return SeekToTimestamp(int64_t(timestamp));
}

int64_t VideoReader::GetFrameIndex(int64_t microseconds) const
{
    return FindFrameAtOrAfter(m_index, microseconds);
}

int64_t VideoReader::GetFrameTime(int64_t index) const
{
    return FrameTimeOf(m_index, index);
}

} // namespace vvideo
