/*
 * Wraps an image array and keeps the last image read, so that repeated reads of one index do not
 * go back to the source.
 */
#include "imageprocessing/vimage/CacheableImageArray.h"

namespace vimage {

CacheableImageArrayImp::CacheableImageArrayImp(std::shared_ptr<IImageArray> source)
    : m_source(std::move(source))
{
}

size_t CacheableImageArrayImp::Count()
{
    return m_source->Count();
}

std::shared_ptr<IImage> CacheableImageArrayImp::GetImage(size_t index)
{
    // Held during the source's read too, so threads asking for the same index share one read.
    std::lock_guard<std::mutex> lock(m_mutex);
    // A null image is not a hit and is asked for again.
    if (m_cachedImage && index == m_cachedIndex)
        return m_cachedImage;
    m_cachedImage = m_source->GetImage(index);
    // Set after the read: if that throws, the old image and index still match.
    m_cachedIndex = index;
    return m_cachedImage;
}

std::shared_ptr<IImageArray> CreateCacheableImageArray(std::shared_ptr<IImageArray> source)
{
    if (!source)
        return {};
    return std::make_shared<CacheableImageArrayImp>(std::move(source));
}

} // namespace vimage
