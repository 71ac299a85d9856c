/*
 * Turns the engine's editing state into the JSON stage texts of a processing profile and joins
 * such texts into one document. The stage builders read the colour settings, the saved transform
 * or the mask painter and return a string; BuildProcessingProfileJson and AddMaskedBackgroundStage
 * parse those strings again and nest them under their stage names. An empty string means no stage
 * throughout. The last three functions supply the objects that go with the profile: the colour
 * filter, the logo and the brush mask.
 */
#include "Module/Filtering/View3DHelpers/ProcessingProfileJson.h"

#include "Module/Filtering/Processors/FilterAction.h"
#include "Module/Filtering/View3DHelpers/EngineImageArrays.h"
#include "imageprocessing/vimage/CvImage.h"
#include "imageprocessing/vimageqt/QtImageConversions.h"

#include <QColor>
#include <QImage>

#include <nlohmann/json.hpp>
#include <opencv2/core.hpp>

namespace {

using Json = nlohmann::json;

// nlohmann's default object is a sorted map, which gives the members in
// ascending byte order of their names whatever order they were set in; its
// number output does not depend on the locale.
std::string Compact(const Json& value)
{
    // An indent of -1 gives a single line, and the replace handler substitutes invalid UTF-8 where
    // the default handler would throw.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Json ParseQuietly(const std::string& text)
{
    // With exceptions off, bad text yields a discarded value, so callers test is_discarded or
    // is_object before using the result. Empty text counts as bad too.
    return Json::parse(text, nullptr, false);
}

Json RgbArray(const QColor& color)
{
    return Json::array({color.red(), color.green(), color.blue()});
}

std::string FlipText(const VexaImgProc::TransformState& state)
{
    const bool mirror = state.mirror != 0;
    const bool upsideDown = state.upsideDown != 0;
    // The combined case has to be tested first, or a photo flipped both ways would be reported as
    // "mirror" only.
    if (mirror && upsideDown)
        return "both";
    if (mirror)
        return "mirror";
    return upsideDown ? "upsideDown" : "no";
}

// Shared by the filter JSON and the colour filter action, so both start from the same parameters.
std::string FilterParameters(VexaImgProc::ImgProcLib& engine)
{
    return engine.GetColorSettings().ToFilterJson(false, false, false);
}

} // namespace

std::string BuildProcessingProfileJson(const std::string& resize, const std::string& filter, const std::string& paint,
                                       const std::string& transform, const std::string& output)
{
    const std::pair<const char*, const std::string*> stages[] = {
        {"resize", &resize}, {"filter", &filter}, {"paint", &paint}, {"transform", &transform}, {"output", &output}};
    Json profile = Json::object();
    for (const auto& stage : stages) {
        if (stage.second->empty())
            continue;
        Json value = ParseQuietly(*stage.second);
        // The test is for readable JSON, not for an object: a stage text of 5 would be stored as
        // the number 5, while a broken one leaves no member behind.
        if (!value.is_discarded())
            profile[stage.first] = std::move(value);
    }
    return Compact(profile);
}

std::string AddMaskedBackgroundStage(const std::string& profile, const std::string& masked)
{
    if (masked.empty())
        return profile;
    Json document = ParseQuietly(profile);
    // Without an object there is nowhere to put a member, so the caller gets its own text back,
    // not a re-serialised one.
    if (!document.is_object())
        return profile;
    Json stage = ParseQuietly(masked);
    if (!stage.is_discarded())
        document["maskedbackground"] = std::move(stage);
    return Compact(document);
}

std::string BuildResizeStageJson(double scale)
{
    return Compact(Json{{"enabled", true}, {"scale", scale}});
}

std::string BuildBackgroundJson(VexaImgProc::ImgProcLib& engine)
{
    return Compact(Json{{"background", RgbArray(GetBackgroundColor(engine))}});
}

std::string BuildBlackBackgroundJson()
{
    return Compact(Json{{"background", RgbArray(QColor(0, 0, 0))}});
}

std::string BuildFilterSettingsJson(VexaImgProc::ImgProcLib& engine)
{
    Json document = ParseQuietly(FilterParameters(engine));
    // An empty result makes BuildProcessingProfileJson drop the stage, and
    // BuildSessionParametersJson then keeps its earlier members.
    if (!document.is_object())
        return std::string();
    // Added after parsing, so it overrides a "background" member that the parameters may already
    // carry.
    document["background"] = RgbArray(engine.GetColorSettings().GetBackgroundColor());
    return Compact(document);
}

std::string BuildSessionParametersJson(VexaImgProc::ImgProcLib& engine)
{
    Json document = ParseQuietly(engine.GetProcessingParametersText());
    // Unreadable stored parameters do not stop the session text; it then starts from an empty
    // object.
    if (!document.is_object())
        document = Json::object();
    const Json filter = ParseQuietly(BuildFilterSettingsJson(engine));
    const Json transform = ParseQuietly(BuildTransformStageJson(engine));
    // The engine loads an editing state only when both members are there.
    if (filter.is_object() && transform.is_object()) {
        document["filter"] = filter;
        document["transform"] = transform;
    }
    return Compact(document);
}

std::string BuildMaskedBackgroundJson(const std::array<uint8_t, 4>& rgba)
{
    // The bytes are written as numbers, not characters: 255, 0, 0, 128 gives
    // {"color":[255,0,0,128]}.
    return Compact(Json{{"color", Json::array({rgba[0], rgba[1], rgba[2], rgba[3]})}});
}

std::string BuildPaintStageJson(VexaImgProc::ImgProcLib& engine)
{
    return Compact(Json{{"enabled", engine.GetMaskPainter().HasStrokes()}});
}

std::string BuildTransformStageJsonForCrop(VexaImgProc::ImgProcLib& engine, double x, double y, double width,
                                           double height)
{
    // Only the crop comes from the arguments; rotation, flip, shift and aspect are still those of
    // the saved transform.
    const VexaImgProc::TransformState& saved = engine.GetTransform().Saved();
    return Compact(Json{
        {"crop", {{"x", x}, {"y", y}, {"width", width}, {"height", height}}},
        {"rotation", int(saved.rotation)},
        {"flip", FlipText(saved)},
        {"shift", {{"x", saved.shiftX}, {"y", saved.shiftY}}},
        {"cropaspectratio",
         {{"cropuseaspectratio", saved.useCropAspect},
          {"cropwidthaspect", int(saved.cropAspectWidth)},
          {"cropheightaspect", int(saved.cropAspectHeight)}}},
    });
}

std::string BuildTransformStageJson(VexaImgProc::ImgProcLib& engine)
{
    // Takes the saved crop, whereas GetCropRect asks the transform for its current one.
    const QRectF crop = engine.GetTransform().Saved().crop;
    return BuildTransformStageJsonForCrop(engine, crop.x(), crop.y(), crop.width(), crop.height());
}

std::string BuildInverseTransformJson(VexaImgProc::ImgProcLib& engine)
{
    const VexaImgProc::TransformState& saved = engine.GetTransform().Saved();
    // A flip undoes itself, so it keeps its word while the other two change sign: rotation 90 with
    // shift 0.1, -0.2 becomes -90 with -0.1, 0.2.
    return Compact(Json{
        {"rotation", -int(saved.rotation)},
        {"flip", FlipText(saved)},
        {"shift", {{"x", -saved.shiftX}, {"y", -saved.shiftY}}},
    });
}

std::string BuildOutputStageJson(int width, int height, bool downscale, bool upscale, bool logo)
{
    return Compact(Json{{"enabled", true},
                        {"width", width},
                        {"height", height},
                        {"downscale", downscale},
                        {"upscale", upscale},
                        {"logo", logo}});
}

std::shared_ptr<vimage::IImageAction> CreateColorFilterAction(VexaImgProc::ImgProcLib& engine)
{
    // Read from the same colour settings as the parameters below, so the flag and the parameter
    // text describe one state.
    const bool sharpen = engine.GetColorSettings().GetSharpness() > 0.0f;
    return orbq::filters::BuildFilterAction(FilterParameters(engine), sharpen);
}

std::shared_ptr<vimage::IImage> LoadLogoImage()
{
    const QImage logo(QStringLiteral(":/logo/logo_black_png"));
    if (logo.isNull())
        return nullptr;
    // Converting to one fixed format makes the pixel layout independent of how the resource image
    // was stored.
    return vimage::opencv::FromQImage(logo.convertToFormat(QImage::Format_ARGB32));
}

std::shared_ptr<vimage::IImage> RenderBrushMaskImage(VexaImgProc::ImgProcLib& engine)
{
    const VexaImgProc::MaskPainter& painter = engine.GetMaskPainter();
    // Tested before the size because GetFirstFrameSize has to fetch a photo from the cache.
    if (!painter.HasStrokes())
        return nullptr;
    const QSize size = GetFirstFrameSize(engine);
    if (size.isEmpty())
        return nullptr;
    // cv::Mat takes rows before columns, hence height first. The zero fill matters because pixels
    // without a stroke must stay fully transparent.
    cv::Mat image(size.height(), size.width(), CV_8UC4, cv::Scalar::all(0));
    painter.RenderToImage(image);
    return vimage::opencv::MakeImage(image);
}
