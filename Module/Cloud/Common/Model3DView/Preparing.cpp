/*
 * Produces the compressed image banks and the preview of an upload. Generator::Prepare builds a
 * list of tasks, one for the web colour levels and, when AR masks are given, one each for AR
 * colour and AR masks. DataPreparerBase::Prepare runs a task: it asks the task's preparer for one
 * lazily described image array per scale, pairs each with a temporary stream and the encoder, and
 * compresses them into a bank. The three preparers differ only in the kind they pass to
 * PrepareLevelOf. The preview comes last, once every bank exists.
 */
#include "Module/Cloud/Common/Model3DView/Generator.h"

#include "imageprocessing/vexaprocess/ComplexActionArray.h"
#include "imageprocessing/vimage/ImageArrayWrappers.h"
#include "imageprocessing/vimagecodecs/CvCodecs.h"
#include "imageprocessing/vimagecodecs/LibJpegEncoder.h"
#include "imageprocessing/vimagecombine/MaskedBackgroundAction.h"
#include "Module/Cloud/Common/PreviewGenerator/PreviewGenerator.h"
#include "Module/Filtering/View3DHelpers/View3DHelpers.h"
#include "Sources/Utils/vpack/preparers/DataPreparers.h"

namespace cloud {
namespace model3dview {

namespace {

enum class Kind
{
    WebColor,
    ARColor,
    ARMasks,
};

std::shared_ptr<vimage::IImageArray> PrepareLevelOf(Kind kind, const PreparerInput& input, uint64_t level)
{
    if (level >= input.levelScales.size() || !input.engine || !input.sourceImages)
        return nullptr;
    VexaImgProc::ImgProcLib& engine = *input.engine;
    // Masks must keep their values, so they get a black background, no paint stage and no colour
    // filter; only resizing and the crop apply to them as to AR colour.
    const bool colour = kind != Kind::ARMasks;
    const std::string resize = BuildResizeStageJson(input.levelScales[size_t(level)]);
    const std::string filter = colour ? BuildBackgroundJson(engine) : BuildBlackBackgroundJson();
    const std::string paint = colour ? BuildPaintStageJson(engine) : std::string();
    const std::string transform =
        kind == Kind::WebColor ? BuildTransformStageJson(engine)
                               : BuildTransformStageJsonForCrop(engine, input.arCropOrigin[0], input.arCropOrigin[1],
                                                                input.arCropSize[0], input.arCropSize[1]);
    vexaprocess::ProcessingProfile profile;
    profile.profile = BuildProcessingProfileJson(resize, filter, paint, transform, std::string());
    if (colour)
        profile.filterAction = input.colorFilterAction;
    // A null or empty mask set falls through to the plain path below, so turning masks on without
    // having them still gives images.
    if (colour && input.maskSet && input.maskSet->Count() > 0) {
        profile.profile = AddMaskedBackgroundStage(profile.profile, BuildMaskedBackgroundJson(input.backgroundColor));
        // The added stage and this action take the same backgroundColor; a change to one has to
        // reach the other.
        profile.backgroundAction = vimage::CreateMaskedBackgroundAction(vexaprocess::ColorWord(input.backgroundColor), 1);
        auto masks = vimage::CreateIndexedImageArray(input.maskSet, input.frameOrder);
        return vexaprocess::CreateComplexActionArrayFromProfile(input.sourceImages, masks, input.frameOrder, profile);
    }
    auto source = input.sourceImages;
    if (kind == Kind::ARMasks)
        source = vimage::CreateIndexedImageArray(source, input.frameOrder);
    return vexaprocess::CreateComplexActionArray(source, input.frameOrder, profile);
}

} // namespace

std::shared_ptr<vimage::IImageArray> WebColorDataPreparer::PrepareLevel(const PreparerInput& input, uint64_t level)
{
    return PrepareLevelOf(Kind::WebColor, input, level);
}

std::shared_ptr<vimage::IImageArray> ARColorDataPreparer::PrepareLevel(const PreparerInput& input, uint64_t level)
{
    return PrepareLevelOf(Kind::ARColor, input, level);
}

std::shared_ptr<vimage::IImageArray> ARMaskDataPreparer::PrepareLevel(const PreparerInput& input, uint64_t level)
{
    return PrepareLevelOf(Kind::ARMasks, input, level);
}

std::shared_ptr<vpack::ICompressedDataBank> DataPreparerBase::Prepare(const std::shared_ptr<DataPreparerBase>& preparer,
                                                                      const PreparerInput& input)
{
    // The image count and frame order are used further down without another check, so a missing
    // input gives a null bank here, which Generator::Prepare reports as PreparingFailed.
    if (!preparer || !input.tempFolder || !input.engine || !input.encoder || !input.sourceImages || !input.frameOrder
        || input.levelScales.empty())
        return nullptr;
    std::vector<vpack::ImageArrayItem> items;
    for (uint64_t level = 0; level < input.levelScales.size(); ++level) {
        auto images = preparer->PrepareLevel(input, level);
        auto stream = input.tempFolder->CreateTempFile(std::string(), false);
        // One level that cannot be made gives up the whole bank; a bank never comes out with fewer
        // levels than there are scales.
        if (!images || !stream)
            return nullptr;
        items.push_back({input.encoder->Extension(), std::move(images), input.encoder, std::move(stream)});
    }
    auto dataPreparer = vpack::CreatePreparerForImageArrays(std::move(items));
    if (!dataPreparer)
        return nullptr;
    // Calling an empty std::function throws, so a do-nothing callback stands in when no progress
    // is wanted.
    return dataPreparer->Prepare(input.progress ? input.progress : [](double) {});
}

std::vector<double> Generator::ComputeWebLevelScales(const PreparingInput& input)
{
    // Without an engine the long side counts as 0, which under the default bounds leaves the base
    // level alone.
    const int longSide = input.engine ? GetCropLongestSide(*input.engine) : 0;
    return ComputeWebLevelScales(longSide, input.levelLimit, input.levelBounds);
}

bool Generator::MakePreview(const PreparingInput& input, PreparingResult& result)
{
    const auto& c = input.backgroundColor;
    // The colour is stored as red, green, blue, alpha, while the preview takes alpha in the top
    // byte: {255, 128, 0, 255} becomes 0xFFFF8000.
    const uint32_t argb = (uint32_t(c[3]) << 24) | (uint32_t(c[0]) << 16) | (uint32_t(c[1]) << 8) | uint32_t(c[2]);
    PreviewGenerator generator(input.engine, input.useMasks ? input.maskSet : nullptr, argb);
    generator.SetColorFilterAction(input.colorFilterAction);
    const PreviewGenerator::JpegPreview preview = generator.MakeJpegPreview(
        input.previewSize, {input.previewJpeg.quality, input.previewJpeg.optimize, input.previewJpeg.progressive});
    // The result is touched only after this check, so a failed preview leaves its provider and
    // size as they were.
    if (preview.jpegData.isEmpty() || !preview.size.isValid())
        return false;
    result.previewProvider = std::make_shared<PreviewFileProvider>(preview.jpegData);
    result.previewWidth = preview.size.width();
    result.previewHeight = preview.size.height();
    return true;
}

PreparingResult Generator::Prepare(const PreparingInput& given)
{
    PreparingResult result;
    if (!given.tempFolder || !given.engine || !given.sourceImages || !given.frameOrder) {
        result.code = PreparingInvalidInputs;
        return result;
    }
    // The user's colour edit goes into the preview and every colour level:
    // without a filter from the caller, one is made from the engine's
    // current settings and shared by them all.
    PreparingInput input = given;
    // The filter is set on the local copy, before any task is made, because makeTask and
    // MakePreview both read it from there.
    if (!input.colorFilterAction)
        input.colorFilterAction = CreateColorFilterAction(*input.engine);
    const bool withAR = input.arMaskImages != nullptr;
    auto uploadJpeg = [&input] {
        return vimage::libjpeg::CreateJpegEncoder(input.uploadJpeg.quality, input.uploadJpeg.optimize,
                                                  input.uploadJpeg.progressive);
    };
    auto makeTask = [&](std::shared_ptr<DataPreparerBase> preparer, UploadFileDescription description,
                        std::shared_ptr<vimage::IImageEncoder> encoder, std::shared_ptr<vimage::IImageArray> source,
                        double start, double span, bool colour) {
        PreparerTask task;
        task.preparer = std::move(preparer);
        task.description = std::move(description);
        task.input.tempFolder = input.tempFolder;
        task.input.engine = input.engine;
        task.input.encoder = std::move(encoder);
        task.input.sourceImages = std::move(source);
        task.input.frameOrder = input.frameOrder;
        // Maps a task's own 0 to 1 onto its slice of the whole: AR colour, starting at 0.7 with a
        // span of 0.15, reports 0.775 when half done. The callback is captured by value, so the
        // task does not depend on this scope for it.
        if (input.progress)
            task.input.progress = [progress = input.progress, start, span](double f) { progress(start + span * f); };
        if (colour)
            task.input.colorFilterAction = input.colorFilterAction;
        // Without useMasks the task keeps a null maskSet, which sends PrepareLevelOf down its
        // plain path.
        if (colour && input.useMasks) {
            task.input.maskSet = input.maskSet;
            task.input.backgroundColor = input.backgroundColor;
        }
        return task;
    };

    std::vector<PreparerTask> tasks;
    // The slices follow the order of the list: web colour up to 0.7, AR colour up to 0.85, AR
    // masks up to 1.0. Reordering the tasks without their slices would make progress jump back.
    tasks.push_back(makeTask(std::make_shared<WebColorDataPreparer>(), UploadFileDescription::Pack(), uploadJpeg(),
                             input.sourceImages, 0.0, withAR ? 0.7 : 1.0, true));
    tasks.back().input.levelScales = ComputeWebLevelScales(input);
    if (withAR) {
        const auto& b = input.arBoundary;
        const double arScale = ComputeARLevelScale(b[2], b[3], input.levelBounds.baseMax);
        const double w = input.imageWidth;
        const double h = input.imageHeight;
        // The boundary is x, y, width, height in pixels, turned into fractions of the image. The
        // origin is divided by the last pixel index and the size by the pixel count: in an image
        // 2001 wide, x 500 gives 0.25 and a width of 2001 gives 1.0. An image size of 0 falls back
        // to origin 0 and size 1, avoiding a division by zero.
        const std::array<double, 2> origin{{w > 1 ? b[0] / (w - 1) : 0.0, h > 1 ? b[1] / (h - 1) : 0.0}};
        const std::array<double, 2> size{{w > 0 ? b[2] / w : 1.0, h > 0 ? b[3] / h : 1.0}};
        tasks.push_back(makeTask(std::make_shared<ARColorDataPreparer>(), UploadFileDescription::ARColor(),
                                 uploadJpeg(), input.sourceImages, 0.7, 0.15, true));
        tasks.push_back(makeTask(std::make_shared<ARMaskDataPreparer>(), UploadFileDescription::ARMasks(),
                                 vimage::opencv::CreatePngEncoder(1), input.arMaskImages, 0.85, 0.15, false));
        // Starts at 1 because task 0 is the web colour task, which keeps its own scales and no AR
        // crop. Both AR tasks get one level with the same scale and crop, so that masks and colour
        // cover the same area.
        for (size_t i = 1; i < tasks.size(); ++i) {
            tasks[i].input.levelScales = {arScale};
            tasks[i].input.arCropOrigin = origin;
            tasks[i].input.arCropSize = size;
        }
    }

    for (const PreparerTask& task : tasks) {
        auto bank = task.preparer ? DataPreparerBase::Prepare(task.preparer, task.input) : nullptr;
        // Banks finished before the failure stay in preparedData; the code tells that the set is
        // incomplete.
        if (!bank) {
            result.code = PreparingFailed;
            return result;
        }
        result.preparedData.push_back({std::move(bank), task.description});
    }
    // A failed preview changes only the code, and the prepared banks remain in the result.
    result.code = MakePreview(input, result) ? PreparingOk : PreviewGeneratorFailed;
    return result;
}

} // namespace model3dview
} // namespace cloud
