#pragma once

#include "imageprocessing/vimage/IImageArray.h"
#include "imageprocessing/VexaImgProc/IImageCache.h"

namespace revidovuz {
namespace bindings {

// A frame cache of the image-processing engine as an image array, in
// display order or by capture index. The cache is not owned: the engine
// outlives every adapter. No lock of its own; the cache serialises reads.
class ImageCacheAdapter : public vimage::IImageArray
{
public:
    ImageCacheAdapter(VexaImgProc::IImageCache* cache, bool byOriginalIndex);

    size_t Count() override;
    std::shared_ptr<vimage::IImage> GetImage(size_t index) override;

private:
    VexaImgProc::IImageCache* m_cache;
    bool m_byOriginalIndex;
};

// By capture index, optionally from the last frame backwards.
class ImageCacheAdapterOriginalIndices : public vimage::IImageArray
{
public:
    explicit ImageCacheAdapterOriginalIndices(VexaImgProc::IImageCache* cache);

    void SetReversed(bool reversed) { m_reversed = reversed; }
    size_t Count() override;
    std::shared_ptr<vimage::IImage> GetImage(size_t index) override;

private:
    VexaImgProc::IImageCache* m_cache;
    bool m_reversed = false;
};

} // namespace bindings
} // namespace revidovuz
