#pragma once

#include "video/processing/results/VideoProcessingResults.h"

#include <memory>
#include <string>

namespace vstreams {
class IStream;
class ITempFolder;
} // namespace vstreams

namespace revidovuz {

// One video to load.
struct VideoLoadingParams
{
    // The video file, opened for reading.
    std::shared_ptr<vstreams::IStream> stream;
    // The folder of the colour look-up tables (UTF-8); empty gives no table
    // and so no frame converter.
    std::string lutFolder;
    // Where the video engine may keep working files; may be empty.
    std::shared_ptr<const vstreams::ITempFolder> tempFolder;
};

// The receiver of one loader's progress and results, called on the thread
// that runs the load.
class IVideoLoaderDelegate
{
public:
    virtual ~IVideoLoaderDelegate() = default;
    // The whole job as one fraction: opening 0..0.9, colour table 0.9..1.
    virtual void OnVideoLoadingProgress(double fraction) = 0;
    virtual void OnVideoLoadingComplete(const VideoLoadingResult& result) = 0;
};

} // namespace revidovuz
