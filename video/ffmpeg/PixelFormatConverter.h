#pragma once

#include "video/engine/VideoShared.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/rational.h>
}

#include <cstdint>

struct SwsContext;

namespace vvideo {

// Turns frames of one pixel format into another of the same size (nearest
// neighbour, so only the format changes). Made once per video and shared
// with its reader; used by one thread at a time.
class PixelFormatConverter
{
public:
    PixelFormatConverter(int sourceFormat, int targetFormat, int width, int height, AVRational timeBase);
    ~PixelFormatConverter();
    PixelFormatConverter(const PixelFormatConverter&) = delete;
    PixelFormatConverter& operator=(const PixelFormatConverter&) = delete;

    // Empty for a null source, another source format or another size than
    // the converter was made for, or a failed conversion. The result keeps
    // the source's properties (so its time) and carries the given index.
    SharedVideoFrame Convert(const AVFrame* source, int64_t index) const;

    int SourceFormat() const { return m_sourceFormat; }
    int TargetFormat() const { return m_targetFormat; }

private:
    SwsContext* m_context = nullptr;
    int m_sourceFormat = -1;
    int m_targetFormat = -1;
    AVRational m_timeBase;
    int m_width = 0;
    int m_height = 0;
};

using SharedPixelFormatConverter = std::shared_ptr<PixelFormatConverter>;

} // namespace vvideo
