/*
 * Filters the per-video results down to the usable ones, turns those into fragments and joins them
 * in one image array. Running totals over the fragments then translate a position among chosen
 * frames into an image index. The working members are emptied on the way out through Finish, while
 * the kept results and the count remain readable.
 */
#include "video/arrays/MultipleVideoArrayBuilder.h"

#include "video/arrays/MultipleVideoImageArray.h"
#include "video/engine/VideoFragment.h"

namespace vvideo {

namespace {

bool IsUsable(const revidovuz::VideoProcessingResult& result)
{
    // Build reads chosenFrames[0] without checking, so an empty list has to be refused here.
    return result.firstFrame >= 0 && result.lastFrame >= 0 && result.lastFrame >= result.firstFrame
        && !result.chosenFrames.empty();
}

} // namespace

MultipleVideoArrayBuilder::Result MultipleVideoArrayBuilder::Build(
    const std::vector<revidovuz::VideoLoadingResult>& loading,
    const std::vector<revidovuz::VideoProcessingResult>& processing, int32_t position)
{
    if (loading.size() != processing.size() || loading.empty())
        return {nullptr, 0};
    m_fragments.clear();
    m_kept.clear();
    for (size_t i = 0; i < loading.size(); ++i) {
        if (!IsUsable(processing[i]))
            continue;
        m_fragments.push_back(MakeVideoFragment(loading[i].video, loading[i].error, loading[i].converter,
                                                processing[i].firstFrame, processing[i].lastFrame));
        m_kept.push_back(processing[i]);
    }
    // Saved now because Finish empties m_fragments.
    m_count = m_fragments.size();

    // Entry i holds the totals before fragment i and entry i + 1 those after it, hence the leading
    // zero entry.
    m_totals.assign(1, Totals{});
    std::vector<int32_t> firstFrames;
    for (size_t i = 0; i < m_fragments.size(); ++i) {
        m_totals.push_back({m_totals.back().frames + m_fragments[i]->GetFrameCount(),
                            m_totals.back().chosen + int64_t(m_kept[i].chosenFrames.size())});
        firstFrames.push_back(m_kept[i].chosenFrames[0]);
    }

    m_array = CreateMultipleVideoImageArray(m_fragments, firstFrames, false, false);
    // A negative position names no chosen frame.
    if (!m_array || position < 0)
        return Finish({nullptr, 0});

    size_t holder = 0;
    // With 3 and 2 chosen frames the chosen totals are 0, 3, 5. Position 2 stays in fragment 0,
    // position 3 moves to fragment 1 at offset 0, and position 5 runs past the last fragment.
    while (holder < m_fragments.size() && m_totals[holder + 1].chosen <= position)
        ++holder;
    if (holder == m_fragments.size())
        return Finish({nullptr, 0});
    const std::vector<int32_t>& chosen = m_kept[holder].chosenFrames;
    const int64_t f = chosen[size_t(position - m_totals[holder].chosen)];
    const int64_t f0 = chosen[0];
    // Images start at the first chosen frame, so with 100 frames before this fragment, f0 = 12 and
    // f = 15 give index 103.
    int64_t start = m_totals[holder].frames + (f - f0);
    if (f < f0)
        start += m_kept[holder].lastFrame - m_kept[holder].firstFrame;
    return Finish({m_array, start == m_invalidIndex ? 0 : start});
}

// The result already shares ownership of the array, so dropping the builder's own references does
// not destroy it.
MultipleVideoArrayBuilder::Result MultipleVideoArrayBuilder::Finish(Result result)
{
    m_array.reset();
    m_totals.clear();
    m_fragments.clear();
    return result;
}

} // namespace vvideo
