/*
 * Opens a media file with libavformat, reads its stream information and returns the short name of
 * the decoder libavformat picks for the best video stream.
 */
#include "formats/vxmlegacy/VideoCodecName.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace vexaformat {

std::string ProbeVideoCodecName(const std::string& path)
{
    AVFormatContext* context = nullptr;
    // A failed open frees the context itself, so this return leaves nothing to close.
    if (path.empty() || avformat_open_input(&context, path.c_str(), nullptr, nullptr) < 0)
        return {};
    std::string name;
    if (avformat_find_stream_info(context, nullptr) >= 0) {
        const AVCodec* decoder = nullptr;
        if (av_find_best_stream(context, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0) >= 0 && decoder && decoder->name)
            name = decoder->name;
    }
    avformat_close_input(&context);
    return name;
}

} // namespace vexaformat
