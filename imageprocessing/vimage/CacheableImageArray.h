#pragma once

#include "imageprocessing/vimage/IImageArray.h"

#include <mutex>

namespace vimage {

// Remembers the last image read, so a run of reads of one index runs the
// chain below once. All reads are serialised on one lock, the source read
// included. A failed read is never served from the cache.
class CacheableImageArrayImp : public IImageArray
{
public:
    explicit CacheableImageArrayImp(std::shared_ptr<IImageArray> source);

    size_t Count() override;
    std::shared_ptr<IImage> GetImage(size_t index) override;

private:
    std::shared_ptr<IImageArray> m_source;
    size_t m_cachedIndex = 0;
    std::shared_ptr<IImage> m_cachedImage;
    std::mutex m_mutex;
};

// Empty when the source is empty.
std::shared_ptr<IImageArray> CreateCacheableImageArray(std::shared_ptr<IImageArray> source);

} // namespace vimage
