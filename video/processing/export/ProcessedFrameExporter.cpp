/*
 * Builds a lazy sequence of processed frames from the aggregator's current state and encodes
 * single frames of it to JPEG files. The factory function gathers the stage descriptions, images
 * and filter, builds the sequence over the preview cache and hands it to an exporter, which holds
 * it from then on. Saving by angle only picks an index and then goes through saving by index, so
 * both share the same checks and the same replace-on-commit write.
 */
#include "video/processing/export/ProcessedFrameExporter.h"

#include "Module/Filtering/View3DHelpers/ParamsAggregator.h"
#include "Module/Filtering/View3DHelpers/ProcessingProfileJson.h"
#include "Sources/Utils/Indexers/AngleToFrameIndex.h"
#include "Sources/Utils/SaveFile/SafeCommit.h"
#include "Sources/Utils/vstreams/QtStreams.h"
#include "imageprocessing/vexaprocess/ComplexActionArray.h"
#include "imageprocessing/vimagecodecs/LibJpegEncoder.h"

#include <QSaveFile>
#include <QString>

ProcessedFrameExporter::ProcessedFrameExporter(std::shared_ptr<vimage::IImageArray> sequence)
    : m_sequence(std::move(sequence))
{
}

size_t ProcessedFrameExporter::Count() const
{
    return m_sequence ? m_sequence->Count() : 0;
}

bool ProcessedFrameExporter::SaveFrame(size_t index, const std::string& path)
{
    if (!m_sequence || index >= m_sequence->Count())
        return false;
    const auto image = m_sequence->GetImage(index);
    if (!image)
        return false;
    const auto encoder = vimage::libjpeg::CreateJpegEncoder(100, false, false);
    if (!encoder)
        return false;

    QSaveFile file(QString::fromStdString(path));
    // Without it a folder that refuses new files would make QSaveFile
    // write over the old photo in place.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const auto stream = vstreams::MakeIODeviceStream(&file);
    // A missing stream counts as zero bytes written, so it takes the same cancel path as a failed
    // encode.
    const size_t written = stream ? encoder->Encode(*image, stream) : 0;
    if (written == 0) {
        file.cancelWriting();
        return false;
    }
    return SafeCommit(file);
}

bool ProcessedFrameExporter::SaveFrameAtAngle(float angleDegrees, const std::string& path)
{
    // Without a sequence Count() is 0 and SaveFrame refuses any index, so the empty case needs no
    // check here.
    return SaveFrame(vutil::AngleToFrameIndex(angleDegrees, Count()), path);
}

std::unique_ptr<ProcessedFrameExporter> CreateProcessedFrameExporter(
    const ExportPhotoSettings& settings, const std::shared_ptr<revidovuz::ParamsAggregator>& aggregator)
{
    if (!aggregator || !aggregator->IsValid())
        return nullptr;
    vexaprocess::ProcessingProfile group;
    group.profile = BuildProcessingProfileJson(
        "", aggregator->BackgroundStageJson(), aggregator->PaintStageJson(), aggregator->TransformStageJson(),
        BuildOutputStageJson(settings.width, settings.height, true, settings.fitToResize, settings.addLogo));
    // The JSON carries only text, so the images and the filter action travel beside it in the
    // group.
    group.paintImage = aggregator->BrushMaskImage();
    group.logoImage = aggregator->LogoImage();
    group.filterAction = aggregator->ColorFilterAction();
    auto sequence = vexaprocess::CreateComplexActionArray(aggregator->PreviewCacheArray(), aggregator->FramesOrder(),
                                                          group);
    if (!sequence)
        return nullptr;
    return std::make_unique<ProcessedFrameExporter>(std::move(sequence));
}
