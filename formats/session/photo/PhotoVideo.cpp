/*
 * Reads the codec name and a small preview picture from a stored video stream. Both start by
 * loading the video from position 0, which moves the caller's stream. The preview then follows the
 * video's tag to a colour look-up table on disk, converts the first frame through it and shrinks
 * the result. A step that fails gives an empty result, so callers must expect an empty string or
 * pointer.
 */
#include "formats/session/photo/PhotoVideo.h"

#include "Sources/Utils/PathContainment/ContainedPath.h"
#include "imageprocessing/lut/LUTFile.h"
#include "imageprocessing/vimage/CvImage.h"
#include "video/engine/IVideo.h"
#include "video/engine/IVideoInfo.h"
#include "video/engine/IVideoReader.h"
#include "video/arrays/VideoImageArray.h"
#include "video/converter/VideoFrameConverter.h"
#include "video/ffmpeg/VideoLoading.h"

#include <QFile>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstring>
#include <vector>

namespace orbsession::video {

namespace {

// Upper limit in pixels for the longer side of a thumbnail.
constexpr int kThumbnailSize = 512;

// The stored video loaded straight from its stream. The stream is rewound
// first, and the video gives it back at position 0 when it goes.
vvideo::SharedVideo LoadVideo(const std::shared_ptr<vstreams::IStream>& stream)
{
    // A missing or closed stream gives an empty video. A video that is returned may still have
    // failed to load, which is why Thumbnail also asks IsLoaded.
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
    // The key loop is the outer one, so format_lut wins wherever it stands: with VIDEO_LUT=a
    // listed before FORMAT_LUT=b the result is b.
    for (const char* key : {"format_lut", "video_lut"})
        for (const auto& [name, value] : tags)
            if (QString::fromStdString(name).compare(QLatin1String(key), Qt::CaseInsensitive) == 0)
                return value;
    return {};
}

bool ReadLookUpTable(const QString& path, std::vector<uint8_t>& table)
{
    // Breaks the build if the two size constants drift apart.
    static_assert(kLookUpTableSize == vexaprocess::kLUTBytes, "one table size for every reader");
    table = vexaprocess::ReadLUTFile(path.toStdString());
    return !table.empty();
}

} // namespace

std::string CodecName(const std::shared_ptr<vstreams::IStream>& video, const vstreams::ITempFolder&)
{
    const vvideo::SharedVideo loaded = LoadVideo(video);
    const vvideo::SharedVideoInfo info = loaded ? loaded->GetInfo() : nullptr;
    return info ? info->GetCodecName() : std::string();
}

std::shared_ptr<vimage::IImage> Thumbnail(const std::shared_ptr<vstreams::IStream>& video,
                                          const vstreams::ITempFolder&, const QString& lutFolder)
{
    const vvideo::SharedVideo loaded = LoadVideo(video);
    const vvideo::SharedVideoInfo info = loaded ? loaded->GetInfo() : nullptr;
    if (!info || !loaded->IsLoaded())
        return {};
    // The tag comes with the file: only a plain name inside the table folder.
    const std::string name = LutName(*info);
    std::string path;
    if (!vpath::IsPlainName(name) || !vpath::ContainedPath(lutFolder.toStdString(), name + ".lut", path))
        return {};
    std::vector<uint8_t> table;
    // Without a readable table there is no thumbnail at all, rather than one with unconverted
    // colours.
    if (!ReadLookUpTable(QString::fromStdString(path), table))
        return {};
    const vvideo::SharedVideoFrameConverter converter = vvideo::CreateFrameConverter(info, std::move(table));
    const std::shared_ptr<vimage::IImageArray> frames
        = converter ? vvideo::MakeFrameArray(loaded, converter, false, false) : nullptr;
    const std::shared_ptr<vimage::IImage> first = frames ? frames->GetImage(0) : nullptr;
    if (!first)
        return {};
    const cv::Mat bgr = vimage::opencv::ToMat(first.get());
    if (bgr.empty())
        return {};
    // The cap at 1.0 keeps small frames at their own size. A 2048x1024 frame gets 0.25 and becomes
    // 512x256; a 320x240 frame stays as it is.
    const double scale = std::min(1.0, static_cast<double>(kThumbnailSize) / std::max(bgr.cols, bgr.rows));
    cv::Mat fitted = bgr;
    // The lower bound of 1 matters for very long frames: 4096x4 scales by 0.125, and the height of
    // 0.5 would be cut to 0, which resize rejects.
    if (scale < 1.0)
        cv::resize(bgr, fitted, cv::Size(std::max(1, static_cast<int>(bgr.cols * scale)),
                                         std::max(1, static_cast<int>(bgr.rows * scale))),
                   0, 0, cv::INTER_AREA);
    // When nothing was resized, fitted shares its pixels with bgr, so the clone gives the returned
    // image a buffer of its own.
    return vimage::opencv::MakeImage(fitted.clone());
}

} // namespace orbsession::video
