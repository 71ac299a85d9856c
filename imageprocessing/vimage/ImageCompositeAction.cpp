/*
 * Runs a list of actions as one, feeding each result to the next. The mutex guards only the list,
 * not the images or the actions.
 */
#include "imageprocessing/vimage/ImageCompositeAction.h"

namespace vimage {

std::shared_ptr<IImage> ImageCompositeActionImp::Apply(const IImage* image)
{
    if (!image)
        return {};
    std::vector<std::shared_ptr<IImageAction>> actions;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The copied pointers keep the actions alive even if ClearActions runs meanwhile.
        actions = m_actions;
    }
    if (actions.empty())
        return image->Clone();

    std::shared_ptr<IImage> result = actions.front()->Apply(image);
    for (size_t i = 1; i < actions.size() && result; ++i)
        result = actions[i]->Apply(result.get());
    return result;
}

void ImageCompositeActionImp::AddAction(const std::shared_ptr<IImageAction>& action)
{
    if (!action)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_actions.push_back(action);
}

void ImageCompositeActionImp::AddAction(std::shared_ptr<IImageAction>&& action)
{
    if (!action)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_actions.push_back(std::move(action));
}

void ImageCompositeActionImp::ClearActions()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_actions.clear();
}

std::shared_ptr<IImageCompositeAction> CreateImageCompositeAction()
{
    return std::make_shared<ImageCompositeActionImp>();
}

} // namespace vimage
