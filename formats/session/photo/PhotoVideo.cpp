#include "formats/session/photo/PhotoVideo.h"

#include "Sources/Utils/vstreams/TempFileCopy.h"
#include "formats/vxmlegacy/VideoCodecName.h"
#include "imageprocessing/vimage/CvImage.h"

#include <QFile>

#include <opencv2/imgproc.hpp>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>
#include <vector>

namespace orbsession::video {

namespace {

constexpr int kThumbnailSize = 512;

// A scratch copy of the video that libavformat can open by path.
std::shared_ptr<vstreams::IFileStream> ScratchCopy(const std::shared_ptr<vstreams::IStream>& video,
                                                   const vstreams::ITempFolder& folder)
{
    auto copy = vstreams::CopyToTempFile(folder, video, "video");
    if (video)
        video->Seek(0);
    if (copy)
        copy->Close();
    return copy;
}

struct InputCloser
{
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
using Input = std::unique_ptr<AVFormatContext, InputCloser>;

Input OpenInput(const std::string& path, int& videoIndex)
{
    AVFormatContext* context = nullptr;
    if (avformat_open_input(&context, path.c_str(), nullptr, nullptr) < 0)
        return {};
    Input input(context);
    if (avformat_find_stream_info(context, nullptr) < 0)
        return {};
    videoIndex = av_find_best_stream(context, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (videoIndex < 0)
        return {};
    return input;
}

std::string LutName(AVFormatContext* context, int videoIndex)
{
    const AVDictionaryEntry* entry = av_dict_get(context->metadata, "lut", nullptr, 0);
    if (!entry)
        entry = av_dict_get(context->streams[videoIndex]->metadata, "lut", nullptr, 0);
    return entry && entry->value ? std::string(entry->value) : std::string();
}

// A table name is a file name: no separator, no parent step, not empty.
bool IsPlainName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos
        && name.find('\\') == std::string::npos && name.find("..") == std::string::npos;
}

bool ReadLookUpTable(const QString& path, std::vector<uint8_t>& table)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    uint64_t length = 0;
    if (file.read(reinterpret_cast<char*>(&length), sizeof length) != sizeof length || length != kLookUpTableSize)
        return false;
    table.resize(kLookUpTableSize);
    return file.read(reinterpret_cast<char*>(table.data()), static_cast<qint64>(table.size()))
        == static_cast<qint64>(table.size());
}

// Decodes the first frame as 8-bit B, G, R.
bool DecodeFirstFrame(AVFormatContext* context, int videoIndex, cv::Mat& bgr)
{
    AVStream* stream = context->streams[videoIndex];
    const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!decoder)
        return false;
    std::unique_ptr<AVCodecContext, void (*)(AVCodecContext*)> codec(avcodec_alloc_context3(decoder),
                                                                    [](AVCodecContext* c) { avcodec_free_context(&c); });
    if (!codec || avcodec_parameters_to_context(codec.get(), stream->codecpar) < 0
        || avcodec_open2(codec.get(), decoder, nullptr) < 0)
        return false;
    std::unique_ptr<AVPacket, void (*)(AVPacket*)> packet(av_packet_alloc(), [](AVPacket* p) { av_packet_free(&p); });
    std::unique_ptr<AVFrame, void (*)(AVFrame*)> frame(av_frame_alloc(), [](AVFrame* f) { av_frame_free(&f); });
    if (!packet || !frame)
        return false;
    bool got = false;
    bool draining = false;
    while (!got) {
        if (!draining) {
            const int read = av_read_frame(context, packet.get());
            if (read < 0) {
                draining = true;
                avcodec_send_packet(codec.get(), nullptr);
            } else {
                const bool ours = packet->stream_index == videoIndex;
                const int sent = ours ? avcodec_send_packet(codec.get(), packet.get()) : 0;
                av_packet_unref(packet.get());
                if (sent < 0 && sent != AVERROR(EAGAIN))
                    return false;
                if (!ours)
                    continue;
            }
        }
        const int received = avcodec_receive_frame(codec.get(), frame.get());
        if (received == 0)
            got = true;
        else if (received == AVERROR_EOF || (draining && received != AVERROR(EAGAIN)))
            return false;
    }
    if (frame->width <= 0 || frame->height <= 0)
        return false;
    SwsContext* scaler = sws_getContext(frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                        frame->width, frame->height, AV_PIX_FMT_BGR24, SWS_BILINEAR, nullptr, nullptr,
                                        nullptr);
    if (!scaler)
        return false;
    bgr.create(frame->height, frame->width, CV_8UC3);
    uint8_t* planes[1] = {bgr.data};
    const int strides[1] = {static_cast<int>(bgr.step[0])};
    const int rows = sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
    sws_freeContext(scaler);
    return rows == frame->height;
}

} // namespace

std::string CodecName(const std::shared_ptr<vstreams::IStream>& video, const vstreams::ITempFolder& folder)
{
    const auto copy = ScratchCopy(video, folder);
    return copy ? vexaformat::ProbeVideoCodecName(copy->Path()) : std::string();
}

double MeasureVideoLength(const std::shared_ptr<vstreams::IStream>& video, const vexaformat::VideoFrameInfo& info,
                          const vstreams::ITempFolder& folder)
{
    const auto copy = ScratchCopy(video, folder);
    if (!copy)
        return -1.0;
    int videoIndex = -1;
    const Input input = OpenInput(copy->Path(), videoIndex);
    if (!input)
        return -1.0;
    const AVStream* stream = input->streams[videoIndex];
    const AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
    if (info.firstFrameIndex >= 0 && info.lastFrameIndex >= info.firstFrameIndex) {
        if (rate.num <= 0 || rate.den <= 0)
            return -1.0;
        return static_cast<double>(info.lastFrameIndex - info.firstFrameIndex + 1) / av_q2d(rate);
    }
    if (stream->duration > 0 && stream->time_base.den > 0)
        return static_cast<double>(stream->duration) * av_q2d(stream->time_base);
    if (input->duration > 0)
        return static_cast<double>(input->duration) / AV_TIME_BASE;
    return -1.0;
}

std::shared_ptr<vimage::IImage> Thumbnail(const std::shared_ptr<vstreams::IStream>& video,
                                          const vstreams::ITempFolder& folder, const QString& lutFolder)
{
    const auto copy = ScratchCopy(video, folder);
    if (!copy)
        return {};
    int videoIndex = -1;
    const Input input = OpenInput(copy->Path(), videoIndex);
    if (!input)
        return {};
    const std::string name = LutName(input.get(), videoIndex);
    if (!IsPlainName(name))
        return {};
    std::vector<uint8_t> table;
    if (!ReadLookUpTable(lutFolder + QLatin1Char('/') + QString::fromStdString(name) + QStringLiteral(".lut"), table))
        return {};
    cv::Mat bgr;
    if (!DecodeFirstFrame(input.get(), videoIndex, bgr))
        return {};
    for (int y = 0; y < bgr.rows; ++y) {
        auto* row = bgr.ptr<cv::Vec3b>(y);
        for (int x = 0; x < bgr.cols; ++x) {
            const size_t at = ((static_cast<size_t>(row[x][2]) << 16) | (static_cast<size_t>(row[x][1]) << 8) | row[x][0]) * 3;
            row[x] = cv::Vec3b(table[at + 2], table[at + 1], table[at]);
        }
    }
    const double scale = std::min(1.0, static_cast<double>(kThumbnailSize) / std::max(bgr.cols, bgr.rows));
    cv::Mat fitted = bgr;
    if (scale < 1.0)
        cv::resize(bgr, fitted, cv::Size(std::max(1, static_cast<int>(bgr.cols * scale)),
                                         std::max(1, static_cast<int>(bgr.rows * scale))),
                   0, 0, cv::INTER_AREA);
    return vimage::opencv::MakeImage(fitted.clone());
}

} // namespace orbsession::video
