#pragma once

#include "imageprocessing/vimage/IImageArray.h"
#include "video/processing/CycleInfo.h"
#include "video/processing/ICycleFinder.h"
#include "video/processing/import/ProcessingDelegates.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace revidovuz {

// Makes the finder of one search over a video's small frames.
using CycleFinderFactory = std::function<std::shared_ptr<vcv::ICycleFinder>(std::shared_ptr<vimage::IImageArray>)>;

// Runs one turn search per video, each with a finder of its own on the
// finder's thread, and forwards its reports to the delegate.
class LoopDetector
{
public:
    // An empty factory makes the rotation cycle finder.
    explicit LoopDetector(ILoopDetectorDelegate* delegate, CycleFinderFactory factory = {});
    LoopDetector(const LoopDetector&) = delete;
    LoopDetector& operator=(const LoopDetector&) = delete;

    // Releases the previous finder (which waits for its thread) and starts a
    // new one over the frames for n output frames; false, with nothing
    // reported, when the factory makes none.
    bool Start(std::shared_ptr<vimage::IImageArray> frames, int32_t n, int32_t mode);
    // The current finder's result; {0, 0, 0, false} without one.
    vcv::CycleInfo GetResult() const;

private:
    ILoopDetectorDelegate* const m_delegate;
    CycleFinderFactory m_factory;
    std::shared_ptr<vcv::ICycleFinder> m_finder;
};

} // namespace revidovuz
