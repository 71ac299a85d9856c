#pragma once

#include "Sources/Utils/ExportSettings/ExportPhotoSettings.h"
#include "imageprocessing/vimage/IImageArray.h"

#include <cstddef>
#include <memory>
#include <string>

namespace revidovuz {
class ParamsAggregator;
}

// Writes frames of the engine's current 3D View as the image viewer shows
// them (filter, brush strokes, crop and turn, output canvas, logo) as
// quality-100 JPEG files. The processed sequence is lazy: a save runs the
// pipeline over the one frame it writes.
class ProcessedFrameExporter
{
public:
    explicit ProcessedFrameExporter(std::shared_ptr<vimage::IImageArray> sequence);

    // The photo goes to a temporary file beside the path, renamed over it
    // only once encoded, so a failed save keeps an existing photo and leaves
    // no empty one. False for an index out of range, a path that can't be
    // written or nothing encoded. The path is UTF-8.
    bool SaveFrame(size_t index, const std::string& path);
    // The frame nearest to the angle around the object.
    bool SaveFrameAtAngle(float angleDegrees, const std::string& path);

    size_t Count() const;

private:
    std::shared_ptr<vimage::IImageArray> m_sequence;
};

// Reads width, height, fitToResize and addLogo of the settings. Null without
// an aggregator over an engine, or when the pipeline can't be built (no
// photos, an output size beyond the pipeline's canvas).
std::unique_ptr<ProcessedFrameExporter> CreateProcessedFrameExporter(
    const ExportPhotoSettings& settings, const std::shared_ptr<revidovuz::ParamsAggregator>& aggregator);
