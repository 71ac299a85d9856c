#pragma once

#include "render/core/NamedObjectMap.h"
#include "render/texturepool/BuiltInTextureImages.h"

#include <QOpenGLTexture>

#include <array>
#include <memory>

class QImage;

namespace VexaRender {

class IRenderManager;

class ITexturePool
{
public:
    virtual ~ITexturePool() = default;
    // Mipmap generation as QOpenGLTexture takes it: 0 generate, 1 do not.
    // Empty when the file is not a readable image or nothing is current.
    virtual std::shared_ptr<QOpenGLTexture> LoadTexture(const QString& path, int mipmapGeneration) = 0;
    virtual std::shared_ptr<QOpenGLTexture> CreateTextureFromImage(const QImage& image, int mipmapGeneration) = 0;
    // Created, without storage.
    virtual std::shared_ptr<QOpenGLTexture> CreateTexture(int target) = 0;
    virtual int Add(const QString& name, std::shared_ptr<QOpenGLTexture> texture) = 0;
    virtual bool RemoveObject(const std::shared_ptr<QOpenGLTexture>& texture) = 0;
    virtual bool RemoveByName(const QString& name) = 0;
    virtual std::shared_ptr<QOpenGLTexture> Get(const QString& name) = 0;
    virtual int Count() = 0;
    // Index 0 to 6 (BuiltInTexture); empty otherwise.
    virtual std::shared_ptr<QOpenGLTexture> GetBuiltInTexture(int index) = 0;
};

// GUI thread, in the render manager's context.
class TexturePool : public ITexturePool
{
public:
    // The manager is not owned and outlives the pool.
    explicit TexturePool(IRenderManager* manager);
    // Releases the textures with the context current.
    ~TexturePool() override;
    TexturePool(const TexturePool&) = delete;
    TexturePool& operator=(const TexturePool&) = delete;

    // The seven textures from ":/VexaRender/Textures/", without mipmaps.
    void LoadBuiltIns();

    std::shared_ptr<QOpenGLTexture> LoadTexture(const QString& path, int mipmapGeneration) override;
    std::shared_ptr<QOpenGLTexture> CreateTextureFromImage(const QImage& image, int mipmapGeneration) override;
    std::shared_ptr<QOpenGLTexture> CreateTexture(int target) override;
    int Add(const QString& name, std::shared_ptr<QOpenGLTexture> texture) override;
    bool RemoveObject(const std::shared_ptr<QOpenGLTexture>& texture) override;
    bool RemoveByName(const QString& name) override;
    std::shared_ptr<QOpenGLTexture> Get(const QString& name) override;
    int Count() override;
    std::shared_ptr<QOpenGLTexture> GetBuiltInTexture(int index) override;

private:
    IRenderManager* m_manager;
    NamedObjectMap<QOpenGLTexture> m_named;
    std::array<std::shared_ptr<QOpenGLTexture>, BuiltInTextureCount> m_builtIns;
};

} // namespace VexaRender
