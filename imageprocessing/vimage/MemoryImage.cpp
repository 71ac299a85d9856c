#include "imageprocessing/vimage/MemoryImage.h"

namespace vimage {

MemoryImageImp::MemoryImageImp(int width, int height, int bytesPerPixel)
    : m_width(width)
    , m_height(height)
    , m_bytesPerPixel(bytesPerPixel)
    , m_pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(bytesPerPixel), 0)
{
}

uint8_t* MemoryImageImp::LockData()
{
    m_mutex.lock();
    return m_pixels.data();
}

const uint8_t* MemoryImageImp::LockData() const
{
    m_mutex.lock();
    return m_pixels.data();
}

void MemoryImageImp::UnlockData() const
{
    m_mutex.unlock();
}

size_t MemoryImageImp::DataSize() const { return m_pixels.size(); }
int MemoryImageImp::Width() const { return m_width; }
int MemoryImageImp::Height() const { return m_height; }
ImageSize MemoryImageImp::Size() const { return {m_width, m_height}; }
int MemoryImageImp::BytesPerPixel() const { return m_bytesPerPixel; }
bool MemoryImageImp::HasAlpha() const { return m_bytesPerPixel == 4; }

std::shared_ptr<IImage> CreateMemoryImage(int width, int height, int bytesPerPixel)
{
    if (width <= 0 || height <= 0 || (bytesPerPixel != 1 && bytesPerPixel != 3 && bytesPerPixel != 4))
        return {};
    return std::make_shared<MemoryImageImp>(width, height, bytesPerPixel);
}

} // namespace vimage
