#pragma once

#include "viewmodes/core/ITransmittedContainer.h"
#include "video/processing/results/VideoProcessingResults.h"

#include <memory>
#include <vector>

namespace vstreams {
class IStream;
class ITempFolder;
} // namespace vstreams

namespace mode {

// The opened videos the video import hands to the video-based 3D View
// screen (view mode 10), in the order the operator left them. Header only:
// its users link the video processing results themselves.
struct TransmittedMultipleVideoPlayerContainer : ITransmittedContainer
{
    // A folder of its own for the next screen's working files.
    std::shared_ptr<vstreams::ITempFolder> tempFolder;
    std::vector<revidovuz::VideoLoadingResult> results;
    // One per video, the file each result was opened from.
    std::vector<std::shared_ptr<vstreams::IStream>> streams;
    // Set: a failed processing of these videos is reported to analytics.
    bool flag = false;
};

} // namespace mode
