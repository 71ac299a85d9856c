#include "Module/Cloud/Common/PreviewGenerator/PreviewGenerator.h"

#include "imageprocessing/vexaprocess/ComplexActionArray.h"
#include "imageprocessing/vimagecodecs/LibJpegEncoder.h"
#include "Module/Filtering/FrameOrder/FrameOrder.h"
#include "Module/Filtering/View3DHelpers/View3DHelpers.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/vstreams/MemoryStreams.h"

#include <algorithm>

PreviewImage PreviewGenerator::Generate(const PreviewRequest& request) const
{
    PreviewImage preview;
    auto source = request.engine ? MakeImageCacheAdapterOriginalIndices(request.engine) : nullptr;
    const auto order = request.engine ? MakeFrameOrderIndexer(*request.engine) : nullptr;
    std::shared_ptr<vimage::IImageArray> modified;
    if (source && order) {
        const int longSide = GetCropLongSide(*request.engine);
        double scale = 1.0;
        if (request.maxLongSide > 0 && longSide > request.maxLongSide)
            scale = double(request.maxLongSide) / double(longSide);
        std::string profile = BuildProcessingProfileJson(
            BuildResizeStageJson(scale), BuildBackgroundJson(GetEngineBackgroundColor(*request.engine)),
            ReadProfileEnabled(*request.engine), BuildTransformStageJson(*request.engine), std::string());
        if (request.maskSet && request.maskSet->Count() > 0) {
            profile = ReadProfileMaskedBackground(profile, request.backgroundColor);
            modified = vexaprocess::CreateComplexActionArrayFromProfile(source, request.maskSet, order,
                                                                        {profile, nullptr});
        } else {
            modified = vexaprocess::CreateComplexActionArray(source, order, {profile, nullptr});
        }
    }
    if (!modified) {
        LogHub::Log(QStringLiteral("PreviewGenerator: modifiedArray is nullptr"), true);
        return preview;
    }
    const int start = std::max(0, GetStartFrameIndex(*request.engine));
    const auto image = modified->GetImage(size_t(start));
    if (!image) {
        LogHub::Log(QStringLiteral("PreviewGenerator: preview image is nullptr"), true);
        return preview;
    }
    auto stream = vstreams::OpenStdMemoryStream();
    const auto encoder = vimage::libjpeg::CreateJpegEncoder(request.quality, request.optimize, request.progressive);
    const size_t written = encoder ? encoder->Encode(*image, stream) : 0;
    if (written == 0) {
        LogHub::Log(QStringLiteral("PreviewGenerator: jpegData.size <= 0"), true);
        return preview;
    }
    preview.jpeg.resize(int(stream->Size()));
    stream->Seek(0);
    stream->Read(preview.jpeg.data(), preview.jpeg.size());
    preview.width = image->Width();
    preview.height = image->Height();
    return preview;
}
