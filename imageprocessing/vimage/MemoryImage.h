#pragma once

#include "imageprocessing/vimage/IImage.h"

#include <memory>
#include <mutex>
#include <vector>

namespace vimage {

// An image in a plain byte vector, zero-filled when made.
class MemoryImageImp : public IImage
{
public:
    MemoryImageImp(int width, int height, int bytesPerPixel);

    uint8_t* LockData() override;
    const uint8_t* LockData() const override;
    void UnlockData() const override;
    size_t DataSize() const override;
    int Width() const override;
    int Height() const override;
    ImageSize Size() const override;
    int BytesPerPixel() const override;
    bool HasAlpha() const override;

private:
    int m_width;
    int m_height;
    int m_bytesPerPixel;
    std::vector<uint8_t> m_pixels;
    mutable std::mutex m_mutex;
};

// Empty unless width and height are positive and bytesPerPixel is 1, 3 or 4.
std::shared_ptr<IImage> CreateMemoryImage(int width, int height, int bytesPerPixel);

} // namespace vimage
