#pragma once

#include "imageprocessing/vimage/IImageAction.h"

#include <mutex>
#include <vector>

namespace vimage {

// An action made of actions applied one after another.
class IImageCompositeAction : public IImageAction
{
public:
    // An empty action is ignored.
    virtual void AddAction(const std::shared_ptr<IImageAction>& action) = 0;
    virtual void AddAction(std::shared_ptr<IImageAction>&& action) = 0;
    virtual void ClearActions() = 0;
};

// Apply works on a copy of the list taken under the lock, so the chain may
// be changed while an Apply runs; the actions themselves run unlocked. A
// step that yields no image ends the chain with an empty result: no later
// step ever receives a null image.
class ImageCompositeActionImp : public IImageCompositeAction
{
public:
    std::shared_ptr<IImage> Apply(const IImage* image) override;
    void AddAction(const std::shared_ptr<IImageAction>& action) override;
    void AddAction(std::shared_ptr<IImageAction>&& action) override;
    void ClearActions() override;

private:
    std::mutex m_mutex;
    std::vector<std::shared_ptr<IImageAction>> m_actions;
};

std::shared_ptr<IImageCompositeAction> CreateImageCompositeAction();

} // namespace vimage
