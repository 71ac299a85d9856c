/*
 * Chains an action onto an image source: each GetImage call reads one source image and returns
 * what the action makes of it, with nothing kept between calls.
 */
#include "imageprocessing/vimage/ImageActionArray.h"

namespace vimage {

ImageActionArrayImp::ImageActionArrayImp(std::shared_ptr<IImageArray> source, std::shared_ptr<IImageAction> action)
    : m_source(std::move(source))
    , m_action(std::move(action))
{
}

size_t ImageActionArrayImp::Count()
{
    return m_source->Count();
}

std::shared_ptr<IImage> ImageActionArrayImp::GetImage(size_t index)
{
    const auto image = m_source->GetImage(index);
    // A failed read ends here, so the action is never handed a null image.
    if (!image)
        return {};
    // The local pointer keeps the source image alive until Apply returns.
    return m_action->Apply(image.get());
}

std::shared_ptr<IImageArray> CreateImageActionArray(std::shared_ptr<IImageArray> source,
                                                    std::shared_ptr<IImageAction> action)
{
    if (!source || !action)
        return {};
    return std::make_shared<ImageActionArrayImp>(std::move(source), std::move(action));
}

} // namespace vimage
