#pragma once

#include "imageprocessing/vimage/IImageArray.h"

#include <memory>

// The alpha channel of every image of a source array, as one-channel
// images. A one-channel image is its own mask; of three channels the last
// one counts (red, as images are decoded B, G, R). Nothing is cached:
// every read goes back to the source.
class MaskArray : public vimage::IImageArray
{
public:
    explicit MaskArray(std::shared_ptr<vimage::IImageArray> source);
    ~MaskArray() override;

    virtual size_t GetCount();
    // Empty when the source gives no image, or one of no channel format.
    virtual std::shared_ptr<vimage::IImage> GetMask(size_t index);

    size_t Count() override { return GetCount(); }
    std::shared_ptr<vimage::IImage> GetImage(size_t index) override { return GetMask(index); }

private:
    std::shared_ptr<vimage::IImageArray> m_source;
};
