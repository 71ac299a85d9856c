/*
 * Builds OpenGL textures from files and images and keeps two sets of them: a map by name and a
 * fixed array of built-ins. A file is read into an image, brought into the upload layout and then
 * turned into a texture. Whatever creates a texture first asks for the current context and gives
 * an empty pointer without it. LoadBuiltIns has to run before GetBuiltInTexture can give anything.
 */
#include "render/texturepool/TexturePool.h"

#include "render/core/RenderRegistry.h"
#include "render/texturepool/UploadImage.h"

#include <QImage>
#include <QImageReader>

// Resources of a static library are registered by hand, outside any
// namespace.
static void InitTextureResources()
{
    Q_INIT_RESOURCE(render_textures);
}

namespace VexaRender {

TexturePool::TexturePool(IRenderManager* manager)
    : m_manager(manager)
{
}

TexturePool::~TexturePool()
{
    // Comes before the clearing because a QOpenGLTexture needs its context current to free the GL
    // texture. A built-in that a caller still holds outlives the reset below.
    EnsureCurrent(m_manager);
    m_named.Clear();
    for (auto& texture : m_builtIns)
        texture.reset();
}

void TexturePool::LoadBuiltIns()
{
    InitTextureResources();
    if (!EnsureCurrent(m_manager))
        return;
    // A picture that fails to load leaves its slot empty and the loop goes on with the next.
    for (int index = 0; index < BuiltInTextureCount; ++index)
        m_builtIns[index] = LoadTexture(QStringLiteral(":/VexaRender/Textures/") + BuiltInTextureFileName(index),
                                        QOpenGLTexture::DontGenerateMipMaps);
}

std::shared_ptr<QOpenGLTexture> TexturePool::LoadTexture(const QString& path, int mipmapGeneration)
{
    if (!EnsureCurrent(m_manager))
        return nullptr;
    QImageReader reader(path);
    // An orientation stored in the file is not applied, so the pixels keep their stored order.
    reader.setAutoTransform(false);
    const QImage image = reader.read();
    if (image.isNull())
        return nullptr;
    return CreateTextureFromImage(image, mipmapGeneration);
}

std::shared_ptr<QOpenGLTexture> TexturePool::CreateTextureFromImage(const QImage& image, int mipmapGeneration)
{
    // A null image would give a texture without storage that reads as
    // nothing; callers get an empty pointer instead.
    if (image.isNull() || !EnsureCurrent(m_manager))
        return nullptr;
    // Only GenerateMipMaps (0) asks for mipmaps; 1 and any other value, such as 5, become
    // DontGenerateMipMaps.
    const auto generation = mipmapGeneration == QOpenGLTexture::GenerateMipMaps ? QOpenGLTexture::GenerateMipMaps
                                                                                 : QOpenGLTexture::DontGenerateMipMaps;
    // Handed over in the layout it uploads, Qt's texture converts nothing
    // (see ToUploadFormat).
    const QImage upload = ToUploadFormat(image);
    if (upload.isNull())
        return nullptr;
    return std::make_shared<QOpenGLTexture>(upload, generation);
}

std::shared_ptr<QOpenGLTexture> TexturePool::CreateTexture(int target)
{
    if (!EnsureCurrent(m_manager))
        return nullptr;
    auto texture = std::make_shared<QOpenGLTexture>(static_cast<QOpenGLTexture::Target>(target));
    // Gives the texture its GL name, which needs the current context; size and format are left to
    // the caller.
    texture->create();
    return texture;
}

int TexturePool::Add(const QString& name, std::shared_ptr<QOpenGLTexture> texture)
{
    return m_named.Add(name, std::move(texture));
}

bool TexturePool::RemoveObject(const std::shared_ptr<QOpenGLTexture>& texture)
{
    return m_named.RemoveObject(texture);
}

bool TexturePool::RemoveByName(const QString& name)
{
    return m_named.RemoveByName(name);
}

std::shared_ptr<QOpenGLTexture> TexturePool::Get(const QString& name)
{
    return m_named.Get(name);
}

int TexturePool::Count()
{
    return m_named.Count();
}

std::shared_ptr<QOpenGLTexture> TexturePool::GetBuiltInTexture(int index)
{
    // The range is tested first, so -1 or 7 never reaches the array.
    if (index < 0 || index >= BuiltInTextureCount || !EnsureCurrent(m_manager))
        return nullptr;
    return m_builtIns[index];
}

} // namespace VexaRender
