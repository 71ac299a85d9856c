/*
 * Presents several video fragments as one indexed image list. The factories check the fragments
 * and work out the rotations, and GetImage maps an index to a fragment and a frame, then seeks,
 * decodes and converts. The last converted image is cached under the lock, so asking for the same
 * frame again avoids a decode.
 */
#include "video/arrays/MultipleVideoImageArray.h"

#include "video/arrays/FrameConversion.h"
#include "video/engine/IVideo.h"
#include "video/engine/IVideoFrame.h"
#include "video/engine/IVideoReader.h"
#include "video/engine/VideoFragment.h"

#include <utility>

namespace vvideo {

namespace {

// The constructor and GetImage dereference the fragments unchecked, so both factories must pass
// this test first.
bool AllValid(const std::vector<SharedVideoFragment>& fragments)
{
    if (fragments.empty())
        return false;
    for (const SharedVideoFragment& fragment : fragments)
        if (!fragment || !fragment->IsValid())
            return false;
    return true;
}

} // namespace

MultipleVideoImageArrayImp::MultipleVideoImageArrayImp(std::vector<SharedVideoFragment> fragments,
                                                       std::vector<int64_t> rotations, bool grayscale,
                                                       bool flattenAlpha)
    : m_fragments(std::move(fragments))
    , m_grayscale(grayscale)
    , m_flattenAlpha(flattenAlpha)
    , m_rotations(std::move(rotations))
{
    for (const SharedVideoFragment& fragment : m_fragments)
        m_total += uint64_t(fragment->GetFrameCount());
}

std::shared_ptr<vimage::IImage> MultipleVideoImageArrayImp::GetImage(size_t index)
{
    if (index >= m_total)
        return {};
    size_t fragmentIndex = 0;
    auto k = int64_t(index);
    // With fragments of 10 and 5 frames, index 12 becomes k = 2 in fragment 1. The check against
    // m_total guarantees that the loop stops inside the list.
    while (k >= m_fragments[fragmentIndex]->GetFrameCount()) {
        k -= m_fragments[fragmentIndex]->GetFrameCount();
        ++fragmentIndex;
    }
    const VideoFragment& fragment = *m_fragments[fragmentIndex];
    // The modulo wraps past the fragment's end: start 100, 10 frames, rotation 7 and k = 5 give
    // 100 + 12 % 10 = frame 102.
    const int64_t frame = fragment.startFrame + (m_rotations[fragmentIndex] + k) % fragment.GetFrameCount();

    // The lookup above needs no lock, as it reads members that do not change after construction.
    // The cache and the seek and read pair below must not interleave between callers.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_cacheStale && m_cachedImage && m_cachedFragment == int64_t(fragmentIndex) && m_cachedFrame == frame)
        return m_cachedImage;
    m_cacheStale = false;
    SharedVideoReader reader = fragment.video->GetReader();
    // A failed seek or read leaves the previous cached image and its keys together, so that image
    // can still be served.
    if (!reader || !reader->SeekToFrame(frame))
        return {};
    reader = fragment.video->GetReader();
    const SharedVideoFrame decoded = reader ? reader->ReadFrame() : nullptr;
    if (!decoded)
        return {};
    // The key is the index the decoded frame reports, not the one asked for. If the two differ,
    // repeating the request seeks again instead of returning this image as the requested frame.
    m_cachedFrame = decoded->GetIndex();
    m_cachedFragment = int64_t(fragmentIndex);
    // Without a converter the cached image is null, which the hit test above rejects, so the next
    // request decodes again.
    m_cachedImage = fragment.converter
        ? ConvertForArray(*fragment.converter, decoded, m_grayscale, m_flattenAlpha)
        : nullptr;
    return m_cachedImage;
}

std::shared_ptr<vimage::IImageArray> CreateMultipleVideoImageArray(const std::vector<SharedVideoFragment>& fragments,
                                                                   bool grayscale, bool flattenAlpha)
{
    if (!AllValid(fragments))
        return {};
    // Zero rotations play each fragment from its own start frame.
    return std::make_shared<MultipleVideoImageArrayImp>(fragments, std::vector<int64_t>(fragments.size(), 0),
                                                        grayscale, flattenAlpha);
}

std::shared_ptr<vimage::IImageArray> CreateMultipleVideoImageArray(const std::vector<SharedVideoFragment>& fragments,
                                                                   const std::vector<int32_t>& firstFrames,
                                                                   bool grayscale, bool flattenAlpha)
{
    if (fragments.size() != firstFrames.size() || !AllValid(fragments))
        return {};
    std::vector<int64_t> rotations;
    rotations.reserve(fragments.size());
    for (size_t i = 0; i < fragments.size(); ++i) {
        const VideoFragment& fragment = *fragments[i];
        // Both ends are allowed. A first frame before the start would give a negative rotation,
        // and with it frames outside the fragment.
        if (firstFrames[i] < fragment.startFrame || firstFrames[i] > fragment.endFrame)
            return {};
        // Frame numbers become offsets: first frame 107 in a fragment starting at 100 gives
        // rotation 7.
        rotations.push_back(firstFrames[i] - fragment.startFrame);
    }
    return std::make_shared<MultipleVideoImageArrayImp>(fragments, std::move(rotations), grayscale, flattenAlpha);
}

} // namespace vvideo
