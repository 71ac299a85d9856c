#include "formats/session/photo/PhotoVideo.h"

#include "imageprocessing/vimage/CvImage.h"
#include "video/engine/IVideo.h"
#include "video/engine/IVideoInfo.h"
#include "video/engine/IVideoReader.h"
#include "video/ffmpeg/FrameWrap.h"
#include "video/ffmpeg/VideoLoading.h"

#include <QFile>

#include <opencv2/imgproc.hpp>

extern "C" {
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>
#include <vector>

namespace orbsession::video {

namespace {

constexpr int kThumbnailSize = 512;

// The stored video loaded straight from its stream. The stream is rewound
// first, and the video gives it back at position 0 when it goes.
vvideo::SharedVideo LoadVideo(const std::shared_ptr<vstreams::IStream>& stream)
{
    if (!stream || !stream->IsOpen())
        return {};
    stream->Seek(0);
    vvideo::SharedVideo video = vvideo::CreateVideo();
    video->Load(nullptr, stream, 0, false);
    return video;
}

// The "lut" tag of the container, else of the video stream; tag names match
// in any case (Matroska stores them upper-case).
std::string LutName(const vvideo::IVideoInfo& info)
{
    const auto tags = info.GetMetadata();
    for (const char* key : {"format_lut", "video_lut"})
        for (const auto& [name, value] : tags)
            if (QString::fromStdString(name).compare(QLatin1String(key), Qt::CaseInsensitive) == 0)
                return value;
    return {};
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

// The first frame as 8-bit B, G, R.
bool DecodeFirstFrame(const vvideo::IVideo& video, cv::Mat& bgr)
{
    const vvideo::SharedVideoReader reader = video.GetReader();
    if (!reader || !reader->SeekToStart())
        return false;
    const vvideo::SharedVideoFrame decoded = reader->ReadFrame();
    const auto* wrap = dynamic_cast<const vvideo::FrameWrap*>(decoded.get());
    const AVFrame* frame = wrap ? wrap->Frame() : nullptr;
    if (!frame || frame->width <= 0 || frame->height <= 0)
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

std::string CodecName(const std::shared_ptr<vstreams::IStream>& video, const vstreams::ITempFolder&)
{
    const vvideo::SharedVideo loaded = LoadVideo(video);
    const vvideo::SharedVideoInfo info = loaded ? loaded->GetInfo() : nullptr;
    return info ? info->GetCodecName() : std::string();
}

double MeasureVideoLength(const std::shared_ptr<vstreams::IStream>& video, const vexaformat::VideoFrameInfo& info,
                          const vstreams::ITempFolder&)
{
    const vvideo::SharedVideo loaded = LoadVideo(video);
    const vvideo::SharedVideoInfo description = loaded ? loaded->GetInfo() : nullptr;
    if (!description)
        return -1.0;
    if (info.firstFrameIndex >= 0 && info.lastFrameIndex >= info.firstFrameIndex) {
        if (description->GetFrameRateNum() <= 0 || description->GetFrameRateDen() <= 0)
            return -1.0;
        return static_cast<double>(info.lastFrameIndex - info.firstFrameIndex + 1) * description->GetFrameRateDen()
            / description->GetFrameRateNum();
    }
    if (description->GetDuration() > 0)
        return static_cast<double>(description->GetDuration()) / 1e6;
    return -1.0;
}

std::shared_ptr<vimage::IImage> Thumbnail(const std::shared_ptr<vstreams::IStream>& video,
                                          const vstreams::ITempFolder&, const QString& lutFolder)
{
    const vvideo::SharedVideo loaded = LoadVideo(video);
    const vvideo::SharedVideoInfo info = loaded ? loaded->GetInfo() : nullptr;
    if (!info || !loaded->IsLoaded())
        return {};
    const std::string name = LutName(*info);
    if (!IsPlainName(name))
        return {};
    std::vector<uint8_t> table;
    if (!ReadLookUpTable(lutFolder + QLatin1Char('/') + QString::fromStdString(name) + QStringLiteral(".lut"), table))
        return {};
    cv::Mat bgr;
    if (!DecodeFirstFrame(*loaded, bgr))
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
