#pragma once

#include "imageprocessing/vimage/IImageArray.h"
#include "video/engine/VideoShared.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace vvideo {

// The frames of an ordered list of fragments as one image sequence. Each
// fragment may be rotated: its images start at a chosen frame, run to the
// fragment's end and go on from its start. Only the last image is kept;
// every other request seeks. Calls are serialised by the array's lock, but
// the videos' readers are shared with anyone else using those videos.
class MultipleVideoImageArrayImp : public vimage::IImageArray
{
public:
    // Fragments checked by the factories; one rotation per fragment, each in
    // [0, frame count of its fragment).
    MultipleVideoImageArrayImp(std::vector<SharedVideoFragment> fragments, std::vector<int64_t> rotations,
                               bool grayscale, bool flattenAlpha);

    size_t Count() override { return size_t(m_total); }
    // Empty past the end, when the reader cannot seek to or read the frame,
    // or the fragment has no converter.
    std::shared_ptr<vimage::IImage> GetImage(size_t index) override;

private:
    std::vector<SharedVideoFragment> m_fragments;
    uint64_t m_total = 0;
    bool m_grayscale = false;
    bool m_flattenAlpha = false;
    int64_t m_cachedFragment = -1;
    int64_t m_cachedFrame = -1;
    std::shared_ptr<vimage::IImage> m_cachedImage;
    bool m_cacheStale = true;
    std::vector<int64_t> m_rotations;
    std::mutex m_mutex;
};

// Empty when the list is empty or a fragment is empty or not valid; no
// fragment is rotated.
std::shared_ptr<vimage::IImageArray> CreateMultipleVideoImageArray(const std::vector<SharedVideoFragment>& fragments,
                                                                   bool grayscale, bool flattenAlpha);
// With the frame each fragment's images start at: empty as well when the
// lists differ in length or a first frame lies outside its fragment.
std::shared_ptr<vimage::IImageArray> CreateMultipleVideoImageArray(const std::vector<SharedVideoFragment>& fragments,
                                                                   const std::vector<int32_t>& firstFrames,
                                                                   bool grayscale, bool flattenAlpha);

} // namespace vvideo
