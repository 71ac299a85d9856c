#pragma once

#include "imageprocessing/vimage/IImage.h"

#include <memory>

namespace vimage {

// A scoped, locked view of one image's pixel block with its layout read
// once. The view does not keep the image alive: the caller holds its own
// pointer while the view exists. Over an empty pointer every field is zero.
struct ImageBufferView
{
    explicit ImageBufferView(const std::shared_ptr<IImage>& image);
    ~ImageBufferView();
    ImageBufferView(const ImageBufferView&) = delete;
    ImageBufferView& operator=(const ImageBufferView&) = delete;

    uint8_t* data = nullptr;
    uint64_t dataSize = 0;
    int width = 0;
    int height = 0;
    ImageSize size;
    ImageRect rect;
    PixelFormat format = PixelFormat::None;
    int bytesPerPixel = 0;
    int rowBytes = 0;
    IImage* image = nullptr;
};

} // namespace vimage
