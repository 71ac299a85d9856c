#pragma once

#include "video/engine/IVideoReader.h"
#include "video/ffmpeg/DecodePump.h"
#include "video/ffmpeg/MediaInput.h"
#include "video/ffmpeg/PixelFormatConverter.h"

#include <memory>

namespace vstreams {
class IStream;
}

namespace vvideo {

// Opens a reader over a stream at position 0; empty when the container or
// decoder does not open.
SharedVideoReader OpenVideoReader(std::shared_ptr<vstreams::IStream> stream, int decoderThreads, bool hardware,
                                  SharedPixelFormatConverter converter, FrameIndex index);

// Decoded pictures in presentation order. A seek asks the container for the
// last key frame at or before the entry's timestamp, then decodes forward to
// the first picture at or after its time and holds it for the next read.
class VideoReader : public IVideoReader
{
public:
    VideoReader(std::unique_ptr<MediaInput> input, FrameIndex index, bool hardware,
                SharedPixelFormatConverter converter);

    SharedVideoFrame ReadFrame() override;
    int GetState() const override { return m_state; }
    bool SeekToStart() override;
    int64_t GetFrameCount() const override { return int64_t(m_index.size()); }
    bool SeekToFrame(int64_t index) override;
    bool SeekToTime(int64_t microseconds) override;
    bool SeekToSeconds(double seconds) override;
    int64_t GetFrameIndex(int64_t microseconds) const override;
    int64_t GetFrameTime(int64_t index) const override;

private:
    bool SeekToTimestamp(int64_t timestamp);

    std::unique_ptr<MediaInput> m_input;
    FrameIndex m_index;
    std::unique_ptr<DecodePump> m_pump;
    SharedVideoFrame m_pending;
    AVRational m_timeBase{0, 1};
    int m_streamIndex = -1;
    int m_state = ReaderState::Reading;
    bool m_flushPending = false;
    bool m_hardware = false;
    bool m_isHevc = false;
    SharedPixelFormatConverter m_converter;
};

} // namespace vvideo
