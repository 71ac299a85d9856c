#pragma once

#include "imageprocessing/vimage/IImageArray.h"
#include "video/engine/VideoShared.h"
#include "video/processing/results/VideoProcessingResults.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace vvideo {

// Makes the image array an export runs over from the per-video loading and
// processing results, and the image index where the export starts.
class MultipleVideoArrayBuilder
{
public:
    using Result = std::pair<std::shared_ptr<vimage::IImageArray>, int64_t>;

    // Videos whose processing kept no usable range are left out; each other
    // video's images start at its first chosen frame. position counts among
    // all chosen frames of the kept videos. (empty, 0) when the lists differ
    // in length or are empty, the array cannot be made or the position lies
    // outside the chosen frames.
    Result Build(const std::vector<revidovuz::VideoLoadingResult>& loading,
                 const std::vector<revidovuz::VideoProcessingResult>& processing, int32_t position);

    // The usable processing results of the last build.
    const std::vector<revidovuz::VideoProcessingResult>& KeptResults() const { return m_kept; }
    uint64_t FragmentCount() const { return m_count; }

private:
    // A running total of frames and of chosen frames.
    struct Totals
    {
        int64_t frames = 0;
        int64_t chosen = 0;
    };

    Result Finish(Result result);

    const int64_t m_invalidIndex = -1;
    std::vector<SharedVideoFragment> m_fragments;
    std::vector<revidovuz::VideoProcessingResult> m_kept;
    std::shared_ptr<vimage::IImageArray> m_array;
    std::vector<Totals> m_totals;
    uint64_t m_count = 0;
};

} // namespace vvideo
