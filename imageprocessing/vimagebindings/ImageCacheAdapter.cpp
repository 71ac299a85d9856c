/*
 * Presents a frame cache as an image array, translating size_t indices into the int ones the cache
 * takes. Frames are fetched into a local matrix and wrapped as images; a null cache, an index out
 * of range or a failed read gives an empty pointer. The second adapter can also count backwards
 * from the last frame.
 */
#include "imageprocessing/vimagebindings/ImageCacheAdapter.h"

#include "imageprocessing/vimage/CvImage.h"

#include <limits>

namespace revidovuz {
namespace bindings {

namespace {

size_t CountOf(VexaImgProc::IImageCache* cache)
{
    // A null cache counts as empty, and a negative count is held at 0, since the cast to size_t
    // would make it huge.
    const int64_t count = cache ? cache->Count() : 0;
    return count > 0 ? static_cast<size_t>(count) : 0;
}

// An index the cache can be asked for: inside the int range.
bool FitsInt(int64_t index)
{
    return index >= 0 && index <= std::numeric_limits<int>::max();
}

std::shared_ptr<vimage::IImage> Wrap(bool found, cv::Mat& frame)
{
    // A read may report success and still leave no pixels, so both are checked.
    if (!found || frame.empty())
        return {};
    return vimage::opencv::MakeImage(frame);
}

} // namespace

ImageCacheAdapter::ImageCacheAdapter(VexaImgProc::IImageCache* cache, bool byOriginalIndex)
    : m_cache(cache)
    , m_byOriginalIndex(byOriginalIndex)
{
}

size_t ImageCacheAdapter::Count()
{
    return CountOf(m_cache);
}

std::shared_ptr<vimage::IImage> ImageCacheAdapter::GetImage(size_t index)
{
    // Checked before the narrowing below, which could otherwise turn a huge index into a
    // valid-looking one.
    if (!m_cache || index > static_cast<size_t>(std::numeric_limits<int>::max()))
        return {};
    cv::Mat frame;
    const int at = static_cast<int>(index);
    const bool found = m_byOriginalIndex ? m_cache->GetImageByOriginalIndex(at, frame) : m_cache->GetImage(at, frame);
    return Wrap(found, frame);
}

ImageCacheAdapterOriginalIndices::ImageCacheAdapterOriginalIndices(VexaImgProc::IImageCache* cache)
    : m_cache(cache)
{
}

size_t ImageCacheAdapterOriginalIndices::Count()
{
    return CountOf(m_cache);
}

std::shared_ptr<vimage::IImage> ImageCacheAdapterOriginalIndices::GetImage(size_t index)
{
    if (!m_cache || index > static_cast<size_t>(std::numeric_limits<int64_t>::max()))
        return {};
    int64_t at = static_cast<int64_t>(index);
    if (m_reversed)
        at = (static_cast<int64_t>(m_cache->Count()) - 1) - at;
    if (!FitsInt(at))
        return {};
    cv::Mat frame;
    return Wrap(m_cache->GetImageByOriginalIndex(static_cast<int>(at), frame), frame);
}

} // namespace bindings
} // namespace revidovuz
