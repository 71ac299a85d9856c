/*
 * Implements arrays that remap, store or mask images. The indexed array translates a position
 * through its indexer and then asks its source, while the memory array hands out what was
 * appended. The out-of-crop arrays read a source image, make the fill image if there is none yet,
 * ask RectFor for the rectangle and combine the three in CopyInsideRect. The relative variant
 * changes only RectFor. The Create functions reject empty arguments, so the methods use their
 * source and indexer unchecked.
 */
#include "imageprocessing/vimage/ImageArrayWrappers.h"

#include "imageprocessing/vimage/CvImage.h"
#include "imageprocessing/vimage/ImageHelpers.h"

namespace vimage {

IndexedImageArrayImp::IndexedImageArrayImp(std::shared_ptr<IImageArray> source, vutil::IndexerPtr indexer)
    : m_source(std::move(source)), m_indexer(std::move(indexer))
{
}

size_t IndexedImageArrayImp::Count()
{
    // The indexer sets the length, so it may differ from the source's count.
    return m_indexer->Count();
}

std::shared_ptr<IImage> IndexedImageArrayImp::GetImage(size_t index)
{
    if (index >= m_indexer->Count())
        return {};
    const size_t mapped = m_indexer->Index(index);
    // The indexer can have no source position for an index within its count; that reads as a
    // missing image.
    if (mapped == vutil::kInvalidIndex)
        return {};
    return m_source->GetImage(mapped);
}

size_t MemoryImageArrayImp::Count()
{
    return m_images.size();
}

std::shared_ptr<IImage> MemoryImageArrayImp::GetImage(size_t index)
{
    return index < m_images.size() ? m_images[index] : nullptr;
}

void MemoryImageArrayImp::Append(std::shared_ptr<IImage> image)
{
    m_images.push_back(std::move(image));
}

OutOfCropFillArrayImp::OutOfCropFillArrayImp(std::shared_ptr<IImageArray> source, uint32_t colour, ImageRect rect)
    : m_source(std::move(source)), m_colour(colour), m_rect(rect)
{
}

size_t OutOfCropFillArrayImp::Count()
{
    return m_source->Count();
}

ImageRect OutOfCropFillArrayImp::RectFor(const IImage&) const
{
    return m_rect;
}

std::shared_ptr<IImage> OutOfCropFillArrayImp::GetImage(size_t index)
{
    std::shared_ptr<IImage> image = m_source->GetImage(index);
    if (!image)
        return {};
    // Built in a local and stored only once painted, so if creation fails m_fill stays empty and
    // the next read tries again.
    if (!m_fill) {
        std::shared_ptr<IImage> fill = opencv::CreateImage(image->Width(), image->Height(), image->Format());
        if (!fill)
            return {};
        opencv::FillImage(fill, m_colour);
        m_fill = std::move(fill);
    }
    // CopyInsideRect works on clones, so m_fill is never handed out and stays as painted for later
    // reads.
    return opencv::CopyInsideRect(image, m_fill, RectFor(*image));
}

OutOfCropFillArrayRelativeImp::OutOfCropFillArrayRelativeImp(std::shared_ptr<IImageArray> source, uint32_t colour,
                                                             RelativeRect rect)
    : OutOfCropFillArrayImp(std::move(source), colour, {}), m_relative(rect)
{
}

ImageRect OutOfCropFillArrayRelativeImp::RectFor(const IImage& image) const
{
    const double w = image.Width();
    const double h = image.Height();
    ImageRect rect;
    // Adding 0.5 before the cast rounds to nearest. For a width of 640 with x and width both 0.5,
    // the corner is int(319.5 + 0.5) = 320 and the width 320, so the kept columns are 320 to 639.
    rect.x = int((w - 1) * m_relative.x + 0.5);
    rect.y = int((h - 1) * m_relative.y + 0.5);
    rect.width = int(w * m_relative.width);
    rect.height = int(h * m_relative.height);
    return rect;
}

std::shared_ptr<IImageArray> CreateIndexedImageArray(std::shared_ptr<IImageArray> source, vutil::IndexerPtr indexer)
{
    if (!source || !indexer)
        return {};
    return std::make_shared<IndexedImageArrayImp>(std::move(source), std::move(indexer));
}

std::shared_ptr<IMemoryImageArray> CreateMemoryImageArray()
{
    return std::make_shared<MemoryImageArrayImp>();
}

std::shared_ptr<IImageArray> CreateOutOfCropFillArray(std::shared_ptr<IImageArray> source, uint32_t colour,
                                                      ImageRect rect)
{
    if (!source)
        return {};
    return std::make_shared<OutOfCropFillArrayImp>(std::move(source), colour, rect);
}

std::shared_ptr<IImageArray> CreateOutOfCropFillArrayRelative(std::shared_ptr<IImageArray> source, uint32_t colour,
                                                              RelativeRect rect)
{
    if (!source)
        return {};
    return std::make_shared<OutOfCropFillArrayRelativeImp>(std::move(source), colour, rect);
}

} // namespace vimage
