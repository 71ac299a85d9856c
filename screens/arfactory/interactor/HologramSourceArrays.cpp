/*
 * Builds the image arrays that exports and viewers read, by wrapping the engine's captured frames
 * in a processing pipeline. BuildSessionImages is the top of the chain: it takes the processed
 * frames, asks BuildSessionMasks for stored or plain white masks, and merges the two. A null array
 * stands for failure at every stage and is passed upwards, so callers need just one test.
 */
#include "screens/arfactory/interactor/HologramSourceArrays.h"

#include "formats/session/photo/Photo3DSessionHandler.h"
#include "imageprocessing/vexaprocess/ComplexActionArray.h"
#include "imageprocessing/vimage/CvImage.h"
#include "imageprocessing/vimage/ImageArrayWrappers.h"
#include "imageprocessing/vimagecvarrays/CvArrayWrappers.h"
#include "Module/Filtering/View3DHelpers/View3DHelpers.h"
#include "screens/arfactory/masks/MaskArray.h"
#include "Sources/Utils/Indexers/Indexers.h"

#include <cstring>

namespace {

revidovuz::ParamsAggregator Aggregator()
{
    return revidovuz::ParamsAggregator(VexaImgProc::GetImgProcLib());
}

// The identity indexer keeps positions: entry i of the result comes from entry i of the source,
// which frames and masks rely on to stay paired.
std::shared_ptr<vimage::IImageArray> RunPipeline(const std::shared_ptr<vimage::IImageArray>& source,
                                                 const vexaprocess::ProcessingProfile& profile)
{
    if (!source || source->Count() == 0)
        return nullptr;
    return vexaprocess::CreateComplexActionArray(source, vutil::MakeIdentityIndexer(source->Count()), profile);
}

} // namespace

std::shared_ptr<vimage::IImageArray> BuildProcessedFrames(const HologramSourceFlags& flags)
{
    const auto aggregator = Aggregator();
    if (!aggregator.IsValid())
        return nullptr;
    const auto frames = aggregator.CaptureIndexArray();
    if (!frames || frames->Count() == 0)
        return nullptr;
    vexaprocess::ProcessingProfile profile;
    // Without the flag filterAction keeps its default, while the background, paint and transform
    // stages still run.
    if (flags.withFilter)
        profile.filterAction = aggregator.ColorFilterAction();
    profile.profile = BuildProcessingProfileJson(std::string(), aggregator.BackgroundStageJson(),
                                                 aggregator.PaintStageJson(), aggregator.TransformStageJson(),
                                                 std::string());
    profile.paintImage = aggregator.BrushMaskImage();
    return RunPipeline(frames, profile);
}

// Uses the same transform stage as BuildProcessedFrames; with a different one the masks would no
// longer lie over their frames. The colour filter is left out, as it would alter mask values.
std::shared_ptr<vimage::IImageArray> ProcessUserMasks(const std::shared_ptr<vimage::IImageArray>& masks)
{
    if (!masks || masks->Count() == 0)
        return nullptr;
    const auto aggregator = Aggregator();
    if (!aggregator.IsValid())
        return nullptr;
    vexaprocess::ProcessingProfile profile;
    profile.profile = BuildProcessingProfileJson(std::string(), BuildBlackBackgroundJson(), std::string(),
                                                 aggregator.TransformStageJson(), std::string());
    profile.paintImage = aggregator.BrushMaskImage();
    const auto processed = RunPipeline(masks, profile);
    if (!processed)
        return nullptr;
    // The pipeline works in colour; the mask is any one of its equal channels.
    return std::make_shared<MaskArray>(processed);
}

// One image is stored and its index repeated, so 300 masks of 1920 x 1080 take about 2 MB instead
// of 600. Since every entry is the same image, writing to one would change them all.
std::shared_ptr<vimage::IImageArray> BuildWhiteMasks(int width, int height, size_t count)
{
    if (count == 0)
        return nullptr;
    auto white = vimage::opencv::CreateImage(width, height, vimage::PixelFormat::Gray);
    if (!white)
        return nullptr;
    uint8_t* bytes = white->LockData();
    std::memset(bytes, 255, white->DataSize());
    white->UnlockData();
    auto memory = vimage::CreateMemoryImageArray();
    memory->Append(white);
    return vimage::CreateIndexedImageArray(memory,
                                           vutil::MakeRepeatIndexer(vutil::MakeIdentityIndexer(1), count));
}

std::shared_ptr<vimage::IImageArray> BuildSessionMasks(
    const std::shared_ptr<orbsession::Photo3DSessionHandler>& session,
    const std::shared_ptr<vimage::IImageArray>& frames)
{
    if (!frames || frames->Count() == 0)
        return nullptr;
    // Stored user masks take precedence, and if processing them fails the result is null, with no
    // fall back to white masks.
    if (session && session->HasUserMasks())
        return ProcessUserMasks(session->GetUserMaskImages());
    const auto first = frames->GetImage(0);
    if (!first)
        return nullptr;
    return BuildWhiteMasks(first->Width(), first->Height(), frames->Count());
}

// The session is required even without masks, although the frames themselves come from the engine.
std::shared_ptr<vimage::IImageArray> BuildSessionImages(
    const std::shared_ptr<orbsession::Photo3DSessionHandler>& session, const HologramSourceFlags& flags)
{
    if (!session)
        return nullptr;
    auto frames = BuildProcessedFrames(flags);
    if (!frames)
        return nullptr;
    if (!flags.withMasks)
        return frames;
    const auto masks = BuildSessionMasks(session, frames);
    if (!masks)
        return nullptr;
    return vimage::CreateMergedImageArray(frames, masks);
}
