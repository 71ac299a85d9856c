#pragma once

#include "video/engine/IVideoFrame.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/rational.h>
}

#include <cstdint>
#include <memory>

namespace vvideo {

// The layout kind of a decoder pixel format; Unknown for formats without one.
int FormatKindOf(int pixelFormat);

// A decoded frame: owns one AVFrame, knows its stream's time base and its
// position in the reader's frame index. Written completely by its producer
// before it is shared, read-only afterwards.
class FrameWrap : public IVideoFrame
{
public:
    explicit FrameWrap(AVRational timeBase);
    ~FrameWrap() override;
    FrameWrap(const FrameWrap&) = delete;
    FrameWrap& operator=(const FrameWrap&) = delete;

    // Sets format and size and allocates the pixel buffers; FFmpeg's result.
    int AllocateBuffer(int format, int width, int height);
    void SetIndex(int64_t index) { m_index = index; }
    AVFrame* Frame() const { return m_frame; }
    AVRational TimeBase() const { return m_timeBase; }

    int GetPlaneCount() const override;
    int GetLineSize(int plane) const override;
    const uint8_t* GetPlaneData(int plane) const override;
    int GetWidth() const override;
    int GetHeight() const override;
    int64_t GetDataSize() const override;
    int64_t GetTime() const override;
    int64_t GetIndex() const override { return m_index; }
    int GetFormatKind() const override;
    int GetPixelFormat() const override;

private:
    AVFrame* m_frame = nullptr;
    AVRational m_timeBase;
    int64_t m_index = 0;
};

// Time in microseconds of a timestamp in time-base units, as
// num x ts x 1,000,000 / den, truncated toward zero; a result beyond 64 bits
// saturates (a far seek or a damaged timestamp must not wrap around).
int64_t TimestampToMicroseconds(AVRational timeBase, int64_t timestamp);

// a x b / c, truncated toward zero, without overflow in between; saturated
// to the 64-bit range, and 0 for c = 0.
int64_t SaturatedMulDiv(int64_t a, int64_t b, int64_t c);

} // namespace vvideo
