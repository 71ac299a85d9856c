/*
 * Turns the engine's current edit state into a processed image array and takes single start-frame
 * pictures from it. Both MakeModifiedArray overloads end in MakeArray, which gathers the stage
 * descriptions, the paint image and the colour filter into one profile and joins it with the
 * photos and the frame order. The two preview methods build such an array, pick the start frame
 * and convert it to a QImage or to JPEG bytes. The profile is put together anew on every call;
 * nothing is cached between calls.
 */
#include "Module/Cloud/Common/PreviewGenerator/PreviewGenerator.h"

#include "imageprocessing/vexaprocess/ComplexActionArray.h"
#include "imageprocessing/vimage/ImageArrayWrappers.h"
#include "imageprocessing/vimagecodecs/LibJpegEncoder.h"
#include "imageprocessing/vimagecombine/CombineActions.h"
#include "imageprocessing/vimagecombine/MaskedBackgroundAction.h"
#include "imageprocessing/vimageqt/QtImageConversions.h"
#include "Module/Filtering/FrameOrder/FrameOrder.h"
#include "Module/Filtering/View3DHelpers/View3DHelpers.h"
#include "Sources/Utils/Indexers/Indexers.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/vstreams/MemoryStreams.h"

#include <algorithm>
#include <array>

namespace {

// Reorders a packed ARGB word into R, G, B, A bytes: 0xFF102030 gives {0x10, 0x20, 0x30, 0xFF}.
// The narrowing casts drop the higher bits, so no masking is needed.
std::array<uint8_t, 4> RgbaOf(uint32_t argb)
{
    return {{uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb), uint8_t(argb >> 24)}};
}

} // namespace

PreviewGenerator::PreviewGenerator() : PreviewGenerator(VexaImgProc::GetImgProcLib(), nullptr, 0xFF000000u) {}

PreviewGenerator::PreviewGenerator(std::shared_ptr<vimage::IImageArray> masks, uint32_t backgroundColor)
    : PreviewGenerator(VexaImgProc::GetImgProcLib(), std::move(masks), backgroundColor)
{
}

PreviewGenerator::PreviewGenerator(std::shared_ptr<VexaImgProc::ImgProcLib> engine,
                                   std::shared_ptr<vimage::IImageArray> masks, uint32_t backgroundColor)
    : m_engine(std::move(engine)), m_masks(std::move(masks)), m_backgroundColor(backgroundColor)
{
}

std::shared_ptr<vimage::IImageArray> PreviewGenerator::MakeModifiedArray(const QSize& size) const
{
    // A scale of exactly 1.0 means no resize stage, so only the output canvas sets the size.
    return MakeArray(1.0, size);
}

std::shared_ptr<vimage::IImageArray> PreviewGenerator::MakeModifiedArray(double scale) const
{
    // A default QSize is invalid (-1 x -1), which makes MakeArray leave the output stage out.
    return MakeArray(scale, QSize());
}

std::shared_ptr<vimage::IImageArray> PreviewGenerator::MakeArray(double scale, const QSize& size) const
{
    if (!m_engine)
        return nullptr;
    VexaImgProc::ImgProcLib& engine = *m_engine;
    vexaprocess::ProcessingProfile profile;
    // An empty string stands for a stage that is not wanted. MakeModifiedArray(0.5) passes a
    // resize stage and no output stage; MakeModifiedArray(QSize(800, 600)) does the reverse.
    profile.profile = BuildProcessingProfileJson(
        scale != 1.0 ? BuildResizeStageJson(scale) : std::string(), BuildBackgroundJson(engine),
        BuildPaintStageJson(engine), BuildTransformStageJson(engine),
        size.isValid() ? BuildOutputStageJson(size.width(), size.height(), true, true, false) : std::string());
    profile.paintImage = RenderBrushMaskImage(engine);
    // The array holds the action through its composite, so it lives as long
    // as the array does.
    profile.filterAction = m_filterAction ? m_filterAction : CreateColorFilterAction(engine);

    const vutil::IndexerPtr indexer = GetFramesOrder(engine);
    const auto photos = CreateReversibleCaptureIndexArray(m_engine);
    // Null or empty masks skip this branch, and the background colour then has no effect on the
    // result.
    if (m_masks && m_masks->Count() > 0) {
        const std::array<uint8_t, 4> rgba = RgbaOf(m_backgroundColor);
        // The profile's JSON stage and the action below are built from the same four bytes; change
        // them together, or the description and the action disagree on the colour.
        profile.profile = AddMaskedBackgroundStage(profile.profile, BuildMaskedBackgroundJson(rgba));
        profile.backgroundAction =
            vimage::CreateMaskedBackgroundAction(vexaprocess::ColorWord(rgba), vimage::CombineMode::AlphaBlend);
        // The masks are read through the same frame-order indexer that goes in with the photos, so
        // both follow one order.
        auto masks = vimage::CreateIndexedImageArray(m_masks, indexer);
        return vexaprocess::CreateComplexActionArrayFromProfile(photos, masks, indexer, profile);
    }
    return vexaprocess::CreateComplexActionArray(photos, indexer, profile);
}

QImage PreviewGenerator::MakePreviewImage(const QSize& size) const
{
    const auto array = MakeModifiedArray(size);
    const int start = m_engine ? GetStartFrameIndex(*m_engine) : -1;
    // The check for a negative start comes before the cast below: -1 as size_t would become a huge
    // index.
    if (!array || start < 0)
        return QImage();
    const auto image = array->GetImage(size_t(start));
    return image ? vimage::opencv::ToQImage(image) : QImage();
}

PreviewGenerator::JpegPreview PreviewGenerator::MakeJpegPreview(int maxSide, const JpegSettings& jpegSettings) const
{
    JpegPreview preview;
    const QSize frame = m_engine ? GetFirstFrameSize(*m_engine) : QSize();
    // The scale is worked out from the longer side of the first frame, so portrait and landscape
    // frames are held to the same limit.
    const double scale = ComputeFitScale(std::max(frame.width(), frame.height()), 0, maxSide);
    const auto array = MakeModifiedArray(scale);
    if (!array) {
        LogHub::LogCString("PreviewGenerator: modifiedArray is nullptr", true);
        return preview;
    }
    // The engine can be dereferenced here without a check, because MakeArray gives no array when
    // there is no engine.
    const int start = GetStartFrameIndex(*m_engine);
    const auto image = start >= 0 ? array->GetImage(size_t(start)) : nullptr;
    if (!image) {
        LogHub::LogCString("PreviewGenerator: preview image is nullptr", true);
        return preview;
    }
    auto stream = vstreams::OpenStdMemoryStream();
    const auto encoder =
        vimage::libjpeg::CreateJpegEncoder(jpegSettings.quality, jpegSettings.optimize, jpegSettings.progressive);
    // A missing encoder counts as zero bytes written, so it ends in the same failure branch as an
    // encode that produced nothing.
    const size_t written = encoder ? encoder->Encode(*image, stream) : 0;
    if (written == 0 || stream->Size() == 0) {
        LogHub::LogCString("PreviewGenerator: jpegData.size <= 0", true);
        return preview;
    }
    preview.jpegData.resize(int(stream->Size()));
    // Encoding leaves the stream positioned after the data; without the rewind the read would not
    // start at the first JPEG byte.
    stream->Seek(0);
    stream->Read(preview.jpegData.data(), preview.jpegData.size());
    // Set only after the bytes are in place, so each earlier return hands back an empty array with
    // an invalid size.
    preview.size = QSize(image->Width(), image->Height());
    return preview;
}
