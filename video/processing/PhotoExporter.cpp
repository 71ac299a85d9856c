/*
 * Exports single frames of the engine's uncompressed image cache as JPEG files, chosen by
 * turntable angle. MakePhotoExporter checks the engine, the size and the cache before it builds an
 * exporter; SaveAtAngle then fetches, scales and encodes one frame per call.
 */
#include "video/processing/PhotoExporter.h"

#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "imageprocessing/vimage/CvImage.h"
#include "imageprocessing/vimagecodecs/CodecFactory.h"
#include "Sources/Utils/Indexers/AngleToFrameIndex.h"

#include <opencv2/imgproc.hpp>

namespace {

std::shared_ptr<VexaImgProc::IImageCache> SourceCache(VexaImgProc::ImgProcLib& engine)
{
    return engine.Caches().GetCache(VexaImgProc::UncompressedImages);
}

} // namespace

PhotoExporter::PhotoExporter(std::shared_ptr<VexaImgProc::ImgProcLib> engine, const PhotoOutputSettings& settings)
    : m_engine(std::move(engine))
    , m_settings(settings)
{
}

bool PhotoExporter::SaveAtAngle(float angleDegrees, const std::string& path)
{
    // The engine is used without a null test, which relies on the exporter coming from
    // MakePhotoExporter. The cache is looked up and counted again for each photo, as the earlier
    // check held only when it ran.
    const auto cache = SourceCache(*m_engine);
    if (!cache)
        return false;
    const int count = cache->Count();
    if (count <= 0)
        return false;
    const size_t index = vutil::AngleToFrameIndex(angleDegrees, static_cast<size_t>(count));
    cv::Mat frame;
    if (!cache->GetImage(static_cast<int>(index), frame))
        return false;
    cv::Mat output;
    // Width and height are both imposed, so a 4000 x 3000 frame written at 1000 x 1000 is
    // squeezed.
    cv::resize(frame, output, cv::Size(m_settings.width, m_settings.height), 0, 0, cv::INTER_AREA);
    const auto encoder = vimage::CreateEncoder("jpg", {{"quality", 100}});
    return vimage::SaveImage(vimage::opencv::MakeImage(output), path, encoder);
}

std::unique_ptr<PhotoExporter> MakePhotoExporter(const PhotoOutputSettings& settings,
                                                 std::shared_ptr<VexaImgProc::ImgProcLib> engine)
{
    if (!engine || settings.width <= 0 || settings.height <= 0)
        return nullptr;
    const auto cache = SourceCache(*engine);
    if (!cache || cache->Count() <= 0)
        return nullptr;
    return std::make_unique<PhotoExporter>(std::move(engine), settings);
}
