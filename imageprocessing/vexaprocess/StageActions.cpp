/*
 * Builds the transform and output stages from their JSON text and runs them. The makers fill an
 * action's composite with smaller steps, in the order they are to run, and Apply passes the image
 * through it. ReadOutputStage tells an absent stage from a failed one so that the pipeline can
 * stop on an oversized canvas; CreateOutputAction folds both into null.
 */
#include "imageprocessing/vexaprocess/ComplexActionArray.h"
#include "imageprocessing/vexaprocess/ProfileJson.h"

#include "imageprocessing/vimage/CvImage.h"
#include "imageprocessing/vimage/ImageHelpers.h"
#include "imageprocessing/vimageactions/CvActionMakers.h"
#include "imageprocessing/vimagecombine/CombineActions.h"

namespace vexaprocess {

using nlohmann::json;

namespace {

json ParseObjectOrNull(const std::string& text)
{
    const json parsed = json::parse(text, nullptr, false);
    // Malformed text and a literal JSON null come out alike, so callers need a single null test.
    return parsed.is_discarded() ? json() : parsed;
}

} // namespace

TransformActionImp::TransformActionImp() : composite(vimage::CreateImageCompositeAction()) {}

std::shared_ptr<vimage::IImage> TransformActionImp::Apply(const vimage::IImage* image)
{
    return composite->Apply(image);
}

OutputActionImp::OutputActionImp() : composite(vimage::CreateImageCompositeAction()) {}

std::shared_ptr<vimage::IImage> OutputActionImp::Apply(const vimage::IImage* image)
{
    return composite->Apply(image);
}

int ParseFlipMode(const std::string& flip)
{
    if (flip == "mirror")
        return 1;
    if (flip == "upsideDown")
        return 2;
    if (flip == "both")
        return 3;
    return 0;
}

std::shared_ptr<TransformActionImp> CreateTransformAction(const std::string& transformJson,
                                                          const BackgroundColor& background, int order)
{
    const json transform = ParseObjectOrNull(transformJson);
    if (transform.is_null())
        return nullptr;
    // The whole image, in relative units. Members left out keep these values one by one: a crop of
    // {"width": 0.5} takes the left half at full height.
    vimage::opencv::RectD crop{0.0, 0.0, 1.0, 1.0};
    if (const json* rect = Member(transform, "crop")) {
        crop.x = rect->value("x", 0.0);
        crop.y = rect->value("y", 0.0);
        crop.width = rect->value("width", 1.0);
        crop.height = rect->value("height", 1.0);
        // An empty crop gives up the whole transform, rotation and flip included.
        if (!(crop.width > 0.0) || !(crop.height > 0.0))
            return nullptr;
    }
    const double rotation = transform.value("rotation", 0.0);
    // The default matches none of the known modes and so gives 0.
    const int flip = ParseFlipMode(transform.value("flip", std::string("no")));

    auto action = std::make_shared<TransformActionImp>();
    auto cropAction = vimage::opencv::CreateCropRelativeAction(crop);
    auto rotateAction = vimage::opencv::CreateRotateAction(rotation, ColorWord(background));
    auto flipAction = vimage::opencv::CreateFlipAction(flip);
    // The crop runs first in both orders, so its rectangle refers to the image before it is turned
    // or flipped.
    action->composite->AddAction(cropAction);
    // The order shows in the result, because a mirror reverses the sense of a rotation: turning by
    // 30 degrees and then mirroring equals mirroring and then turning by -30. Values other than
    // CropFlipRotate take the else branch.
    if (order == CropFlipRotate) {
        action->composite->AddAction(flipAction);
        action->composite->AddAction(rotateAction);
    } else {
        action->composite->AddAction(rotateAction);
        action->composite->AddAction(flipAction);
    }
    return action;
}

StageStatus ReadOutputStage(const std::string& outputJson, const BackgroundColor& background,
                            std::shared_ptr<vimage::IImage> logoImage, std::shared_ptr<OutputActionImp>& action)
{
    // Cleared first, so the caller holds no earlier action when this returns Absent or Failed, or
    // throws.
    action.reset();
    const json output = ParseObjectOrNull(outputJson);
    if (output.is_null() || !output.value("enabled", false))
        return StageStatus::Absent;
    // All settings are read before the sizes are judged, so a value of the wrong type throws even
    // when the size alone would make the stage absent.
    const int64_t width = ReadInteger(output, "width", 0);
    const int64_t height = ReadInteger(output, "height", 0);
    const bool downscale = output.value("downscale", false);
    const bool upscale = output.value("upscale", false);
    const bool logo = output.value("logo", false);
    if (width <= 0 || height <= 0)
        return StageStatus::Absent;
    // With both sides held to 32768 first, the product is at most 2^30. A canvas of 32768 x 8192
    // is exactly 2^28 pixels and passes; one more row fails.
    if (width > kMaxCanvasSide || height > kMaxCanvasSide || width * height > kMaxCanvasPixels)
        return StageStatus::Failed;

    auto canvas = vimage::opencv::CreateImage(int(width), int(height), vimage::PixelFormat::BGR);
    if (!canvas)
        return StageStatus::Failed;
    // The canvas is BGR and has no alpha channel, so the fill is given as opaque whatever the
    // background's own alpha. It is filled once per build, not once per image.
    vimage::opencv::FillImage(canvas, ColorWord({{background[0], background[1], background[2], 255}}));
    auto made = std::make_shared<OutputActionImp>();
    made->centerAction = vimage::CreateCombineDestCenter(canvas, vimage::CombineMode::Copy, downscale, upscale);
    made->composite->AddAction(made->centerAction);
    // The width test also guards the division below.
    if (logo && logoImage && logoImage->Width() > 0) {
        // The logo takes a third of the canvas width and keeps its proportions. On a 1920 x 1080
        // canvas a 600 x 200 logo becomes 640 x 213; with a margin of 38 its top lies at 1080 - 38
        // - 213 = 829.
        const int64_t logoWidth = width / 3;
        const int64_t logoHeight = int64_t(logoImage->Height()) * logoWidth / logoImage->Width();
        // A canvas under 3 pixels wide, or a very flat logo, rounds to 0. The logo is then left
        // out and the stage still counts as built.
        if (logoWidth > 0 && logoHeight > 0) {
            const int margin = int(double(width) * 0.02);
            made->logoAction = vimage::CreateCombineSourceArea(
                logoImage, vimage::CombineMode::AlphaBlend,
                vimage::ImageRect{margin, int(height - margin - logoHeight), int(logoWidth), int(logoHeight)});
            made->logoImage = logoImage;
            // Added after the centring step, so the logo is drawn over the image.
            made->composite->AddAction(made->logoAction);
        }
    }
    action = std::move(made);
    return StageStatus::Built;
}

std::shared_ptr<OutputActionImp> CreateOutputAction(const std::string& outputJson, const BackgroundColor& background,
                                                    std::shared_ptr<vimage::IImage> logoImage)
{
    std::shared_ptr<OutputActionImp> action;
    try {
        // The status can be ignored: action is set only when the stage was built.
        ReadOutputStage(outputJson, background, std::move(logoImage), action);
    } catch (const json::exception&) {
        return nullptr;
    }
    return action;
}

} // namespace vexaprocess
