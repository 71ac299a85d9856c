/*
 * Locks an image for the lifetime of a scope and unlocks it on every way out, early returns
 * included.
 */
#include "imageprocessing/vimage/ImageBufferView.h"

namespace vimage {

ImageBufferView::ImageBufferView(const std::shared_ptr<IImage>& viewed)
{
    if (!viewed)
        return;
    data = viewed->LockData();
    dataSize = viewed->DataSize();
    width = viewed->Width();
    height = viewed->Height();
    size = viewed->Size();
    rect = viewed->Rect();
    format = viewed->Format();
    bytesPerPixel = viewed->BytesPerPixel();
    rowBytes = viewed->RowBytes();
    // Non-null only when the lock was taken, which is how the destructor knows whether to release
    // it.
    image = viewed.get();
}

ImageBufferView::~ImageBufferView()
{
    if (image)
        image->UnlockData();
}

} // namespace vimage
