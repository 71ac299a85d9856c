#pragma once

#include "imageprocessing/vimage/IImageAction.h"
#include "imageprocessing/vimage/IImageArray.h"

namespace vimage {

// Applies an action to each image of its source as it is read. No lock:
// concurrent reads run the source and the action concurrently.
class ImageActionArrayImp : public IImageArray
{
public:
    ImageActionArrayImp(std::shared_ptr<IImageArray> source, std::shared_ptr<IImageAction> action);

    size_t Count() override;
    std::shared_ptr<IImage> GetImage(size_t index) override;

private:
    std::shared_ptr<IImageArray> m_source;
    std::shared_ptr<IImageAction> m_action;
};

// Empty when either argument is empty.
std::shared_ptr<IImageArray> CreateImageActionArray(std::shared_ptr<IImageArray> source,
                                                    std::shared_ptr<IImageAction> action);

} // namespace vimage
