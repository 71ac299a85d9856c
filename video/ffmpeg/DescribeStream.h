#pragma once

#include "video/engine/VideoShared.h"
#include "video/ffmpeg/FrameWrap.h"
#include "video/ffmpeg/PixelFormatConverter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace vvideo {

struct StreamDescription
{
    SharedVideoInfo info; // never empty
    // Set when the pictures need converting (even when the first one did
    // not convert); empty otherwise.
    SharedPixelFormatConverter converter;
};

// Describes a stream from its container, decoder and first decoded picture.
StreamDescription DescribeStream(int64_t frameCount, AVFormatContext* format, AVCodecContext* decoder,
                                 AVStream* stream, const FrameWrap& firstFrame);

// Angle (degrees, 0 < a <= 360) and quarter turns of a display matrix.
void RotationFromMatrix(const int32_t* matrix, double& angle, int& rotation);

} // namespace vvideo
