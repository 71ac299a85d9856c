/*
 * Gathers what is known about a video into one info object, drawing on the container, the stream,
 * the decoder and the first decoded frame. Size, pixel format and colour come from that frame,
 * while tags, duration, rotation and frame rate come from the others. Parts that depend on a null
 * format, stream or decoder are skipped. When the pixel format needs converting, a converter is
 * made as well and tried on the first frame.
 */
#include "video/ffmpeg/DescribeStream.h"

#include "video/engine/VideoInfoImp.h"

extern "C" {
#include <libavutil/display.h>
#include <libavutil/pixdesc.h>
}

namespace vvideo {

void RotationFromMatrix(const int32_t* matrix, double& angle, int& rotation)
{
    // FFmpeg gives an angle from -180 to 180, so adding 360 makes it positive: -90 becomes 270 and
    // rotation 3, and 90 becomes 450, then 90 and rotation 1. An upright picture stays at 360, not
    // 0, and reaches rotation 0 through the last branch. A matrix that cannot be inverted gives
    // NaN, which fails each comparison and also ends there.
    double a = av_display_rotation_get(matrix) + 360.0;
    if (a > 360.0)
        a -= 360.0;
    angle = a;
    if (a < 45)
        rotation = 0;
    else if (a < 135)
        rotation = 1;
    else if (a < 225)
        rotation = 2;
    else if (a < 315)
        rotation = 3;
    else
        rotation = 0;
}

namespace {

void CopyTags(const AVDictionary* tags, const char* prefix, std::unordered_map<std::string, std::string>& metadata)
{
    if (!tags || av_dict_count(tags) == 0)
        return;
    const AVDictionaryEntry* entry = nullptr;
    // An empty key with the ignore-suffix flag matches every entry, so this walks the whole
    // dictionary.
    while ((entry = av_dict_get(tags, "", entry, AV_DICT_IGNORE_SUFFIX))) {
        if (!entry->key)
            continue;
        // The prefix keeps a container tag and a stream tag of the same name apart, such as
        // format_title and video_title. A repeated key keeps its last value.
        metadata[prefix + std::string(entry->key)] = entry->value ? entry->value : "";
    }
}

} // namespace

StreamDescription DescribeStream(int64_t frameCount, AVFormatContext* format, AVCodecContext* decoder,
                                 AVStream* stream, const FrameWrap& firstFrame)
{
    auto info = std::make_shared<VideoInfoImp>();
    StreamDescription result;
    result.info = info;
    AVFrame* first = firstFrame.Frame();

    info->width = firstFrame.GetWidth();
    info->height = firstFrame.GetHeight();
    info->displayWidth = info->width;
    info->displayHeight = info->height;
    if (format && stream) {
        const AVRational sar = av_guess_sample_aspect_ratio(format, stream, first);
        // Only the width is stretched for non-square pixels: 1440 wide at 4:3 gives 1920. The
        // 64-bit product cannot overflow, and an unknown ratio of 0 leaves the coded width.
        if (sar.num >= 1 && sar.den >= 1)
            info->displayWidth = int32_t(int64_t(info->width) * sar.num / sar.den);
    }

    if (stream) {
        size_t size = 0;
        const uint8_t* matrix = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
        // The matrix is nine 32-bit integers, so shorter side data is ignored rather than read
        // past its end.
        if (matrix && size >= 9 * sizeof(int32_t)) {
            int rotation = 0;
            RotationFromMatrix(reinterpret_cast<const int32_t*>(matrix), info->rotationAngle, rotation);
            info->rotation = rotation;
        }
    }

    info->frameCount = frameCount;
    // FFmpeg keeps the container's duration in microseconds already, so no scaling is needed.
    info->durationUs = format ? format->duration : 0;

    if (first) {
        info->colorDescription.primaries = first->color_primaries;
        info->colorDescription.transfer = first->color_trc;
        info->colorDescription.matrix = first->colorspace;
        info->colorDescription.range = first->color_range;
        info->colorDescription.exactTransfer = 0;
    }

    if (format)
        CopyTags(format->metadata, "format_", info->metadata);
    if (stream)
        CopyTags(stream->metadata, "video_", info->metadata);

    const char* pixelFormatName = av_get_pix_fmt_name(AVPixelFormat(firstFrame.GetPixelFormat()));
    info->pixelFormatName = pixelFormatName ? pixelFormatName : "";
    info->formatKind = firstFrame.GetFormatKind();
    info->pixelFormat = firstFrame.GetPixelFormat();

    if (decoder) {
        if (const char* codecName = avcodec_get_name(decoder->codec_id))
            info->codecName = codecName;
        info->codec = decoder->codec_id == AV_CODEC_ID_H264 ? CodecKind::H264
            : decoder->codec_id == AV_CODEC_ID_HEVC         ? CodecKind::Hevc
                                                            : CodecKind::Other;
        if (const char* profile = avcodec_profile_name(decoder->codec_id, decoder->profile))
            info->profileName = profile;
        // A numerator of 0 means the decoder does not know its rate; the stream's estimated rate
        // is used then.
        if (decoder->framerate.num >= 1) {
            info->frameRateNum = decoder->framerate.num;
            info->frameRateDen = decoder->framerate.den;
        } else if (stream) {
            info->frameRateNum = stream->r_frame_rate.num;
            info->frameRateDen = stream->r_frame_rate.den;
        }
        info->bitRate = decoder->bit_rate;
    }

    if (info->NeedsConversion() && first && stream) {
        // Frames with alpha go to a target that keeps the alpha plane; the rest become plain
        // 4:2:0.
        const int target = info->formatKind == FrameFormatKind::YuvAlpha ? AV_PIX_FMT_YUVA420P : AV_PIX_FMT_YUV420P;
        result.converter = std::make_shared<PixelFormatConverter>(first->format, target, info->width, info->height,
                                                                  stream->time_base);
        // Whether conversion works is found by really converting the first frame. The converter is
        // returned even if that fails, so conversionAvailable is what tells the two cases apart.
        info->conversionAvailable = bool(result.converter->Convert(first, firstFrame.GetIndex()));
    }
    return result;
}

} // namespace vvideo
