/*
 * Reduces each source image to a single plane on request, handing a gray image through as it is
 * and answering null for whatever cannot be read or split.
 */
#include "screens/arfactory/masks/MaskArray.h"

#include "imageprocessing/vimage/CvImage.h"

#include <opencv2/core.hpp>

MaskArray::MaskArray(std::shared_ptr<vimage::IImageArray> source)
    : m_source(std::move(source))
{
}

MaskArray::~MaskArray() = default;

size_t MaskArray::GetCount()
{
    return m_source ? m_source->Count() : 0;
}

std::shared_ptr<vimage::IImage> MaskArray::GetMask(size_t index)
{
    if (!m_source)
        return nullptr;
    auto image = m_source->GetImage(index);
    if (!image || image->Format() == vimage::PixelFormat::None)
        return nullptr;
    if (image->Format() == vimage::PixelFormat::Gray)
        return image;
    const cv::Mat pixels = vimage::opencv::ToMat(image.get());
    if (pixels.empty())
        return nullptr;
    cv::Mat plane;
    try {
        // Channel numbers start at 0, so four channels give plane 3 and three give plane 2. An
        // exception here becomes a null mask, which the importer reports with its index.
        cv::extractChannel(pixels, plane, pixels.channels() - 1);
    } catch (const cv::Exception&) {
        return nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    if (plane.empty())
        return nullptr;
    return vimage::opencv::MakeImage(plane);
}
