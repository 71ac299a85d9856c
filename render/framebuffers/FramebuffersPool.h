#pragma once

#include "render/framebuffers/Framebuffer.h"
#include "render/core/NamedObjectMap.h"

namespace VexaRender {

class IFramebuffersPool
{
public:
    virtual ~IFramebuffersPool() = default;
    // Empty when the context cannot be made current; not added to the map.
    virtual std::shared_ptr<IFramebuffer> CreateFramebuffer() = 0;
    virtual int Add(const QString& name, std::shared_ptr<IFramebuffer> framebuffer) = 0;
    virtual bool RemoveObject(const std::shared_ptr<IFramebuffer>& framebuffer) = 0;
    virtual bool RemoveByName(const QString& name) = 0;
    virtual std::shared_ptr<IFramebuffer> Get(const QString& name) = 0;
    virtual int Count() = 0;
    // Binds the framebuffer, draws into each colour slot holding a texture
    // and sets the viewport to the first such texture.
    virtual void SetTarget(std::shared_ptr<IFramebuffer> framebuffer) = 0;
    // Back to the render surface's framebuffer and the widget's viewport.
    virtual void ResetTarget() = 0;
    // The target while it lives, else empty.
    virtual std::shared_ptr<IFramebuffer> GetTarget() = 0;
};

class FramebuffersPool : public IFramebuffersPool
{
public:
    explicit FramebuffersPool(IRenderManager* manager);
    ~FramebuffersPool() override;
    FramebuffersPool(const FramebuffersPool&) = delete;
    FramebuffersPool& operator=(const FramebuffersPool&) = delete;

    std::shared_ptr<IFramebuffer> CreateFramebuffer() override;
    int Add(const QString& name, std::shared_ptr<IFramebuffer> framebuffer) override;
    bool RemoveObject(const std::shared_ptr<IFramebuffer>& framebuffer) override;
    bool RemoveByName(const QString& name) override;
    std::shared_ptr<IFramebuffer> Get(const QString& name) override;
    int Count() override;
    void SetTarget(std::shared_ptr<IFramebuffer> framebuffer) override;
    void ResetTarget() override;
    std::shared_ptr<IFramebuffer> GetTarget() override;

private:
    IRenderManager* m_manager;
    NamedObjectMap<IFramebuffer> m_named;
    std::weak_ptr<IFramebuffer> m_target;
};

} // namespace VexaRender
