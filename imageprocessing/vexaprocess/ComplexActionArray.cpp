/*
 * Turns a profile's JSON text, photos and optional masks into a chain of image arrays. Build wraps
 * one array in the next: resize and filter, mask merge, shift, then a last composite of
 * background, paint, transform and output. A null from a stage means either "not wanted", and the
 * chain goes on without it, or "cannot be made", and the build ends with null. The two public
 * functions turn JSON errors thrown on the way into that same null.
 */
#include "imageprocessing/vexaprocess/ComplexActionArray.h"

#include "imageprocessing/vexaprocess/ProfileJson.h"
#include "imageprocessing/vimage/ImageActionArray.h"
#include "imageprocessing/vimageactions/CvActionMakers.h"
#include "imageprocessing/vimagecombine/CombineActions.h"
#include "imageprocessing/vimagecvarrays/CvArrayWrappers.h"
#include "imageprocessing/vimagecvarrays/CvShiftingImageArray.h"

namespace vexaprocess {

using nlohmann::json;

ComplexActionArrayImp::ComplexActionArrayImp(std::shared_ptr<vimage::IImageArray> built,
                                             std::shared_ptr<vimage::IImageAction> backgroundAction)
    : m_built(std::move(built)), m_backgroundAction(std::move(backgroundAction))
{
}

size_t ComplexActionArrayImp::Count()
{
    return m_built->Count();
}

std::shared_ptr<vimage::IImage> ComplexActionArrayImp::GetImage(size_t index)
{
    return m_built->GetImage(index);
}

namespace {

bool FirstImageHasAlpha(vimage::IImageArray& images)
{
    // The first image stands for the whole sequence. Reading it can run the stages already wrapped
    // around the array, so this test may cost a full image's processing.
    if (images.Count() == 0)
        return false;
    const auto first = images.GetImage(0);
    return first && first->Format() == vimage::PixelFormat::BGRA;
}

std::shared_ptr<vimage::IImageAction> MakeResizeAction(const json& profile)
{
    const json* resize = Member(profile, "resize");
    if (!resize || !resize->value("enabled", false))
        return nullptr;
    const double scale = resize->value("scale", 1.0);
    // A scale of 1 would change nothing, so it gives no action, like a disabled stage; zero and
    // negative scales are dropped the same way.
    if (!(scale > 0.0) || scale == 1.0)
        return nullptr;
    return vimage::opencv::CreateScaleAction(scale);
}

BackgroundColor ReadBackgroundColor(const json& profile)
{
    // Opaque black is the fallback. "filter" supplies three components only, so alpha then stays
    // 255.
    BackgroundColor color{{0, 0, 0, 255}};
    // The presence of "maskedbackground" alone decides: without a "color" in it the result is
    // opaque black, and "filter" is not consulted.
    if (const json* masked = Member(profile, "maskedbackground")) {
        if (const json* values = Member(*masked, "color")) {
            for (size_t i = 0; i < 4; ++i)
                color[i] = ToByte(values->at(i));
        }
    } else if (const json* filter = Member(profile, "filter")) {
        if (const json* values = Member(*filter, "background")) {
            for (size_t i = 0; i < 3; ++i)
                color[i] = ToByte(values->at(i));
        }
    }
    return color;
}

std::shared_ptr<vimage::IImageArray> FilterStage(const std::shared_ptr<vimage::IImageArray>& photos,
                                                 const std::shared_ptr<vimage::IImageAction>& resize,
                                                 const ProcessingProfile& profile)
{
    // The resize comes first, so the filter works on pixels of the final scale. It is null when
    // the profile asks for none and is handed on as it is, so this relies on AddAction accepting
    // null.
    auto composite = vimage::CreateImageCompositeAction();
    composite->AddAction(resize);
    composite->AddAction(profile.filterAction);
    return vimage::CreateImageActionArray(photos, composite);
}

// Any fault here leaves the sequence unshifted.
std::shared_ptr<vimage::IImageArray> ShiftStage(const std::shared_ptr<vimage::IImageArray>& images,
                                                const vutil::IndexerPtr& indexer, const json& profile,
                                                const BackgroundColor& background)
{
    try {
        const json* transform = Member(profile, "transform");
        const json* shift = transform ? Member(*transform, "shift") : nullptr;
        // Null means "no shift" to Build, which then keeps the array it had.
        if (!shift)
            return nullptr;
        const double offsets[2] = {shift->value("x", 0.0), shift->value("y", 0.0)};
        // A missing axis counts as 0. An x of 0.1 without a y still builds the shifting array; 0
        // on both axes does not.
        if (offsets[0] == 0.0 && offsets[1] == 0.0)
            return nullptr;
        return vimage::opencv::CreateShiftingImageArray(images, indexer, offsets, ColorWord(background));
    } catch (...) {
        return nullptr;
    }
}

std::string StageText(const json& profile, const char* key)
{
    // The stage makers parse text of their own, so the member is written out again. An absent
    // stage gives empty text, which is not valid JSON and which they treat as no stage.
    const json* stage = Member(profile, key);
    return stage ? stage->dump() : std::string();
}

std::shared_ptr<vimage::IImageArray> FinalStage(const std::shared_ptr<vimage::IImageArray>& images,
                                                const json& profile, const BackgroundColor& background,
                                                const std::shared_ptr<vimage::IImageAction>& keptBackground,
                                                const ProcessingProfile& inputs)
{
    auto composite = vimage::CreateImageCompositeAction();
    // Added before the paint image, so that the fill lies beneath it. Images without alpha have no
    // transparent areas to fill. The test looks at the merged and shifted images, not at the
    // photos.
    if (keptBackground && FirstImageHasAlpha(*images))
        composite->AddAction(keptBackground);
    const json* paint = Member(profile, "paint");
    if (paint && paint->value("enabled", false) && inputs.paintImage)
        composite->AddAction(vimage::CreateCombineSourceRelativeArea(inputs.paintImage,
                                                                     vimage::CombineMode::PremultipliedOver,
                                                                     vimage::CombineRelativeArea{0.0, 0.0, 1.0, 1.0}));
    composite->AddAction(CreateTransformAction(StageText(profile, "transform"), background, CropRotateFlip));
    std::shared_ptr<OutputActionImp> output;
    // An absent stage leaves output null and the build goes on. Only Failed ends it, for example a
    // canvas 40000 pixels wide, which is over the side limit.
    if (ReadOutputStage(StageText(profile, "output"), background, inputs.logoImage, output) == StageStatus::Failed)
        return nullptr;
    composite->AddAction(output);
    return vimage::CreateImageActionArray(images, composite);
}

std::shared_ptr<vimage::IImageArray> Build(const std::shared_ptr<vimage::IImageArray>& photos,
                                           const std::shared_ptr<vimage::IImageArray>& masks,
                                           const vutil::IndexerPtr& indexer, const ProcessingProfile& inputs)
{
    if (!photos || photos->Count() == 0)
        return nullptr;
    const bool withMasks = masks && masks->Count() > 0;
    // Parsed without exceptions: malformed text comes back as a discarded value. Valid JSON that
    // is not an object, such as a bare number, gets past this test and makes Member throw in
    // ReadBackgroundColor.
    const json profile = json::parse(inputs.profile, nullptr, false);
    if (profile.is_discarded())
        return nullptr;
    std::shared_ptr<vimage::IImageAction> keptBackground;
    // With masks the alpha channel appears only at the merge below, so the photos need not have
    // one yet. Without masks the action is kept only if the first photo is already BGRA.
    if (withMasks || (inputs.backgroundAction && FirstImageHasAlpha(*photos)))
        keptBackground = inputs.backgroundAction;
    const BackgroundColor background = ReadBackgroundColor(profile);
    const auto resize = MakeResizeAction(profile);
    std::shared_ptr<vimage::IImageArray> images = FilterStage(photos, resize, inputs);
    if (withMasks) {
        // The masks get the same scale as the photos, so a pair of equal size before the resize
        // still matches at the merge.
        const auto resizedMasks = resize ? vimage::CreateImageActionArray(masks, resize) : masks;
        if (!images || images->Count() == 0)
            return nullptr;
        images = vimage::CreateMergedImageArray(images, resizedMasks);
    }
    // Covers both a filter stage and a merge that gave no array; the merge does so when the counts
    // differ.
    if (!images)
        return nullptr;
    // Shifting after the merge moves a mask's alpha together with its photo. On null the unshifted
    // array stays in use.
    if (auto shifted = ShiftStage(images, indexer, profile, background))
        images = std::move(shifted);
    auto built = FinalStage(images, profile, background, keptBackground, inputs);
    if (!built)
        return nullptr;
    return std::make_shared<ComplexActionArrayImp>(std::move(built), std::move(keptBackground));
}

} // namespace

// The pipeline runs on its consumers' worker threads, where an escaping
// exception would end the process: a value of the wrong type fails the build.
std::shared_ptr<vimage::IImageArray> CreateComplexActionArray(std::shared_ptr<vimage::IImageArray> photos,
                                                              vutil::IndexerPtr indexer,
                                                              const ProcessingProfile& profile)
{
    // Member, value() and at() throw through Build from the stage readers, except in ShiftStage,
    // which catches for itself. Here those errors become the null result.
    try {
        return Build(photos, nullptr, indexer, profile);
    } catch (const json::exception&) {
        return nullptr;
    }
}

std::shared_ptr<vimage::IImageArray> CreateComplexActionArrayFromProfile(std::shared_ptr<vimage::IImageArray> photos,
                                                                         std::shared_ptr<vimage::IImageArray> masks,
                                                                         vutil::IndexerPtr indexer,
                                                                         const ProcessingProfile& profile)
{
    try {
        return Build(photos, masks, indexer, profile);
    } catch (const json::exception&) {
        return nullptr;
    }
}

} // namespace vexaprocess
