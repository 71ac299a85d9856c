#pragma once

#include "Module/Filtering/Processors/ImportProcessors.h"
#include "video/engine/VideoShared.h"

#include <cstdint>
#include <memory>
#include <vector>

class TemporaryStorage;

namespace revidovuz {

// The receiver of one processing run, called on the processing's worker
// thread.
class IVideoProcessingDelegate
{
public:
    virtual ~IVideoProcessingDelegate() = default;
    // The small frame cache cannot be written; non-zero tries the same
    // frame again, 0 ends the run without a further call.
    virtual int OnCacheGenerationFailed() = 0;
    virtual void OnVideoProcessingError() = 0;
    virtual void OnVideoProcessingProgress(double fraction) = 0;
    virtual void OnVideoProcessingComplete() = 0;
};

// One run: the pieces in output order (each valid), the storage whose
// folder takes the small frame caches, the frames wanted over all pieces,
// the quarter-turn code handed to the turn search (0..3), one turn per piece
// (detectLoop) or frames spread over all pieces, and the processor every
// chosen frame passes through.
struct VideoProcessingParams
{
    std::vector<vvideo::SharedVideoFragment> fragments;
    std::shared_ptr<TemporaryStorage> temporaryStorage;
    int32_t totalFrames = 0;
    int32_t mode = 0;
    bool detectLoop = true;
    std::shared_ptr<vimport::IImageProcessor> imageProcessor;
};

} // namespace revidovuz
