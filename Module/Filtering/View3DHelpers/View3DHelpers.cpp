/*
 * Gathers what the pipeline needs from the engine and the settings: frame access, pixel sizes,
 * quality levels, frame order and compact JSON stages. Pixel measures start from the first cached
 * frame, so GetFirstFrameSize feeds the crop rectangle, the crop feeds the longest side, and that
 * side picks the quality level. Each Build function yields one stage as JSON text;
 * BuildProcessingProfileJson parses those texts and nests them in one profile, to which
 * AddMaskedBackgroundStage can add another member afterwards. Nothing is kept between calls, so
 * results follow the engine's state at the time of the call.
 */
#include "Module/Filtering/View3DHelpers/View3DHelpers.h"

#include "imageprocessing/vimage/CvImage.h"
#include "Sources/Utils/Indexers/Indexers.h"
#include "Sources/Utils/SettingsGroups/Settings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <opencv2/core.hpp>

#include <algorithm>

namespace {

// Looks the cache up again on each call and may give null, which the callers here test before use.
std::shared_ptr<VexaImgProc::IImageCache> ProcessedCache(VexaImgProc::ImgProcLib& engine)
{
    return engine.Caches().GetCache(VexaImgProc::UncompressedImages);
}

// Reads the cache on every request, so frames are decoded only when asked for.
class CacheByCaptureIndex : public vimage::IImageArray
{
public:
    // Sharing ownership keeps the engine alive for as long as the array is in use.
    explicit CacheByCaptureIndex(std::shared_ptr<VexaImgProc::ImgProcLib> engine) : m_engine(std::move(engine)) {}

    size_t Count() override
    {
        const auto cache = ProcessedCache(*m_engine);
        // A negative count is raised to 0 first, since casting it to size_t would give a huge
        // number.
        return cache ? size_t(std::max<int64_t>(0, cache->Count())) : 0;
    }

    std::shared_ptr<vimage::IImage> GetImage(size_t index) override
    {
        const auto cache = ProcessedCache(*m_engine);
        cv::Mat frame;
        // The index is compared with the current count before it is narrowed to int; a missing
        // cache, a failed read and an empty frame all end as null.
        if (!cache || index >= size_t(std::max<int64_t>(0, cache->Count())) || !cache->GetImageByOriginalIndex(int(index), frame)
            || frame.empty())
            return nullptr;
        return std::make_shared<vimage::opencv::CvImage>(frame);
    }

private:
    std::shared_ptr<VexaImgProc::ImgProcLib> m_engine;
};

} // namespace

WebLevelBounds ReadWebLevelBounds()
{
    const Image3DViewParams& view = Settings::Image3DView();
    WebLevelBounds bounds;
    bounds.baseMax = view.AdvancedBaseQualityMax;
    bounds.sdMin = view.AdvancedSDQualityMin;
    bounds.sdMax = view.AdvancedSDQualityMax;
    bounds.hdMin = view.AdvancedHDQualityMin;
    return bounds;
}

QColor GetBackgroundColor(VexaImgProc::ImgProcLib& engine)
{
    return engine.GetColorSettings().GetBackgroundColor();
}

QSize GetFirstFrameSize(VexaImgProc::ImgProcLib& engine)
{
    const auto cache = ProcessedCache(engine);
    cv::Mat frame;
    // The default QSize is -1 by -1, so callers must recognise failure with isEmpty() and not by
    // comparing with zero.
    if (!cache || cache->Count() <= 0 || !cache->GetImageByOriginalIndex(0, frame) || frame.empty())
        return {};
    return QSize(frame.cols, frame.rows);
}

QRect GetCropPixelRect(VexaImgProc::ImgProcLib& engine)
{
    const QSize size = GetFirstFrameSize(engine);
    if (size.isEmpty())
        return QRect(0, 0, 0, 0);
    const QRectF crop = engine.GetTransform().GetCropRect();
    // The crop is held as fractions of the frame. Origins scale by size minus one, extents by the
    // full size, and all are truncated: in a 1000 x 800 frame, x 0.5, y 0.25, width 0.5 and height
    // 0.5 give 499, 199, 500 and 400. A full crop gives 0, 0, 1000, 800.
    return QRect(int(crop.x() * (size.width() - 1)), int(crop.y() * (size.height() - 1)),
                 int(crop.width() * size.width()), int(crop.height() * size.height()));
}

int GetCropLongestSide(VexaImgProc::ImgProcLib& engine)
{
    const QRect crop = GetCropPixelRect(engine);
    // Gives 0 when there is no first frame, because the crop rectangle is then all zeros.
    return std::max(crop.width(), crop.height());
}

int LevelLimitForLongSide(int longSide, const WebLevelBounds& bounds)
{
    // Counts the lower bounds reached, both inclusive. With sdMin 1000 and hdMin 2000, a side of
    // 999 gives 0, 1000 gives 1 and 2000 gives 2. The upper bounds play no part.
    return (longSide >= bounds.sdMin ? 1 : 0) + (longSide >= bounds.hdMin ? 1 : 0);
}

int GetAdvancedPackQualityLevel(VexaImgProc::ImgProcLib& engine)
{
    return LevelLimitForLongSide(GetCropLongestSide(engine), ReadWebLevelBounds());
}

double ComputeFitScale(int longSide, int lo, int hi)
{
    // A side already within the range, a side that is not positive and an unusable range all leave
    // the size alone.
    if (lo < 0 || hi < lo || (longSide >= lo && longSide <= hi) || longSide <= 0)
        return 1.0;
    // The target is the upper bound from either side, so small images are enlarged too. For a
    // range of 1000 to 2000, a side of 4000 gives 0.5 and a side of 500 gives 4.0.
    return double(hi) / double(longSide);
}

vutil::IndexerPtr GetFramesOrder(VexaImgProc::ImgProcLib& engine)
{
    const std::vector<int> order = engine.Caches().DisplayOrder(VexaImgProc::UncompressedImages);
    if (order.empty())
        return nullptr;
    std::vector<size_t> table;
    table.reserve(order.size());
    // Negative entries become 0, as the cast to size_t would otherwise turn them into enormous
    // indices.
    for (int index : order)
        table.push_back(size_t(std::max(0, index)));
    return vutil::MakeVectorIndexer(table);
}

std::shared_ptr<vimage::IImageArray> CreateReversibleCaptureIndexArray(
    const std::shared_ptr<VexaImgProc::ImgProcLib>& engine)
{
    if (!engine)
        return nullptr;
    const auto cache = ProcessedCache(*engine);
    // Emptiness is tested only at creation; the array reads the count afresh later, so it can
    // still shrink to 0.
    if (!cache || cache->Count() <= 0)
        return nullptr;
    return std::make_shared<CacheByCaptureIndex>(engine);
}

namespace {

std::string Compact(const QJsonObject& object)
{
    // QJsonObject keeps its keys sorted, so the text lists members alphabetically and not in the
    // order they were inserted.
    return QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}

QJsonObject ParseObject(const std::string& text)
{
    // Text that is not valid JSON, or whose root is not an object, yields an empty object and no
    // error.
    return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
}

QJsonObject CropObject(double x, double y, double width, double height)
{
    return QJsonObject{{QStringLiteral("x"), x},
                       {QStringLiteral("y"), y},
                       {QStringLiteral("width"), width},
                       {QStringLiteral("height"), height}};
}

QString FlipName(bool mirror, bool upsideDown)
{
    // The combined case must come first, or the mirror test would hide it.
    if (mirror && upsideDown)
        return QStringLiteral("both");
    if (mirror)
        return QStringLiteral("mirror");
    return upsideDown ? QStringLiteral("upsideDown") : QStringLiteral("no");
}

} // namespace

std::string BuildResizeStageJson(double scale)
{
    return Compact(QJsonObject{{QStringLiteral("enabled"), true}, {QStringLiteral("scale"), scale}});
}

namespace {

std::string BackgroundStage(const QColor& color)
{
    // Only red, green and blue are written; the colour's alpha is dropped.
    return Compact(
        QJsonObject{{QStringLiteral("background"), QJsonArray{color.red(), color.green(), color.blue()}}});
}

} // namespace

std::string BuildBackgroundJson(VexaImgProc::ImgProcLib& engine)
{
    return BackgroundStage(GetBackgroundColor(engine));
}

std::string BuildBlackBackgroundJson()
{
    return BackgroundStage(QColor(0, 0, 0));
}

std::string BuildTransformStageJsonForCrop(VexaImgProc::ImgProcLib&, double x, double y, double width, double height)
{
    // The stage holds the given crop alone; the engine's own crop, rotation and flip are not read.
    return Compact(QJsonObject{{QStringLiteral("crop"), CropObject(x, y, width, height)}});
}

std::string BuildTransformStageJson(VexaImgProc::ImgProcLib& engine)
{
    const VexaImgProc::TransformState& state = engine.GetTransform().Current();
    const QRectF& crop = state.crop;
    QJsonObject stage{{QStringLiteral("crop"), CropObject(crop.x(), crop.y(), crop.width(), crop.height())},
                      {QStringLiteral("rotation"), int(state.rotation)},
                      {QStringLiteral("flip"), FlipName(state.mirror != 0, state.upsideDown != 0)}};
    // The aspect member exists only when the crop aspect is in use.
    if (state.useCropAspect)
        stage.insert(QStringLiteral("aspect"), QJsonArray{int(state.cropAspectWidth), int(state.cropAspectHeight)});
    return Compact(stage);
}

std::string BuildOutputStageJson(int width, int height, bool downscale, bool upscale, bool logo)
{
    return Compact(QJsonObject{{QStringLiteral("enabled"), true},
                               {QStringLiteral("width"), width},
                               {QStringLiteral("height"), height},
                               {QStringLiteral("downscale"), downscale},
                               {QStringLiteral("upscale"), upscale},
                               {QStringLiteral("logo"), logo}});
}

std::string BuildPaintStageJson(VexaImgProc::ImgProcLib& engine)
{
    const std::string strokes = engine.GetBrushStrokesJson();
    // An empty text and an empty JSON list both count as no strokes. The stage carries just the
    // switch, not the strokes.
    return Compact(QJsonObject{{QStringLiteral("enabled"), !strokes.empty() && strokes != "[]"}});
}

std::string BuildProcessingProfileJson(const std::string& resize, const std::string& filter, const std::string& paint,
                                       const std::string& transform, const std::string& output)
{
    // Each text is parsed first so that it nests as an object and not as an escaped string; an
    // unreadable stage becomes an empty object.
    return Compact(QJsonObject{{QStringLiteral("resize"), ParseObject(resize)},
                               {QStringLiteral("filter"), ParseObject(filter)},
                               {QStringLiteral("paint"), ParseObject(paint)},
                               {QStringLiteral("transform"), ParseObject(transform)},
                               {QStringLiteral("output"), ParseObject(output)}});
}

std::string BuildMaskedBackgroundJson(const std::array<uint8_t, 4>& color)
{
    return Compact(QJsonObject{{QStringLiteral("color"), QJsonArray{color[0], color[1], color[2], color[3]}}});
}

std::string AddMaskedBackgroundStage(const std::string& profile, const std::string& stage)
{
    if (stage.empty())
        return profile;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(profile));
    // A profile that cannot be parsed as an object comes back unchanged, as it does when there is
    // no stage to add.
    if (!document.isObject())
        return profile;
    QJsonObject object = document.object();
    // insert() replaces a member of the same name, so adding the stage twice leaves only the later
    // one.
    object.insert(QStringLiteral("maskedbackground"), ParseObject(stage));
    return Compact(object);
}

std::shared_ptr<vimage::IImage> RenderBrushMaskImage(VexaImgProc::ImgProcLib& engine)
{
    const VexaImgProc::MaskPainter& painter = engine.GetMaskPainter();
    if (painter.GetStrokes().empty())
        return nullptr;
    const QSize size = GetFirstFrameSize(engine);
    if (size.isEmpty())
        return nullptr;
    // The mask takes the first frame's size, with four 8-bit channels. It starts at zero so that
    // pixels the painter does not touch have a defined value.
    cv::Mat image(size.height(), size.width(), CV_8UC4, cv::Scalar::all(0));
    painter.RenderToImage(image);
    return vimage::opencv::MakeImage(image);
}
