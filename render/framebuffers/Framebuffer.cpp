/*
 * Wraps an OpenGL framebuffer object with up to four colour textures and one depth texture, and
 * reads their pixels back into byte vectors. The object is generated by the first attach, and the
 * textures are held here so that they live as long as they are attached. Public calls that need
 * OpenGL make the manager's context current first; the private helpers rely on that. Work on the
 * object is bracketed by RememberBinding and RestoreBinding, so drawing can go on in the pool's
 * target or the surface.
 */
#include "render/framebuffers/Framebuffer.h"

#include "render/framebuffers/FramebuffersPool.h"
#include "render/framebuffers/TexelSize.h"
#include "render/core/IRenderManager.h"

#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLTexture>

#include <algorithm>
#include <cstdint>

namespace VexaRender {

namespace {

QOpenGLExtraFunctions* Functions(IRenderManager* manager)
{
    QOpenGLContext* context = manager->GetContext();
    return context && context->isValid() ? context->extraFunctions() : nullptr;
}

} // namespace

Framebuffer::Framebuffer(IRenderManager* manager)
    : m_manager(manager)
{
}

Framebuffer::~Framebuffer()
{
    // Framebuffer objects belong to one context and are not shared, so the name can only be
    // deleted with the manager's context current.
    if (m_id != 0 && m_manager->MakeCurrent()) {
        if (QOpenGLExtraFunctions* gl = Functions(m_manager))
            gl->glDeleteFramebuffers(1, &m_id);
    }
}

// Works out the binding to return to from the pool's target, falling back to the surface's
// framebuffer, instead of asking OpenGL what is bound.
void Framebuffer::RememberBinding()
{
    IFramebuffersPool* pool = m_manager->GetFramebuffersPool();
    const std::shared_ptr<IFramebuffer> target = pool ? pool->GetTarget() : nullptr;
    m_remembered = target ? target->GetFramebufferId() : m_manager->GetSurfaceFramebufferId();
}

void Framebuffer::RestoreBinding(bool toSurfaceFirst)
{
    QOpenGLExtraFunctions* gl = Functions(m_manager);
    if (!gl)
        return;
    const unsigned int surface = m_manager->GetSurfaceFramebufferId();
    if (toSurfaceFirst)
        gl->glBindFramebuffer(GL_FRAMEBUFFER, surface);
    if (surface != m_remembered) {
        gl->glBindFramebuffer(GL_FRAMEBUFFER, m_remembered);
        m_remembered = 0;
    }
}

void Framebuffer::Attach(unsigned int attachment, const std::shared_ptr<QOpenGLTexture>& texture)
{
    RememberBinding();
    QOpenGLExtraFunctions* gl = Functions(m_manager);
    if (!gl)
        return;
    if (m_id == 0)
        gl->glGenFramebuffers(1, &m_id);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, m_id);
    // A null texture becomes name 0, which detaches whatever was on that attachment point.
    gl->glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture ? texture->textureId() : 0, 0);
    RestoreBinding(true);
}

void Framebuffer::AttachColorTexture(int index, std::shared_ptr<QOpenGLTexture> texture)
{
    if (index < 0 || index > 3 || !m_manager->MakeCurrent())
        return;
    // Attached before it is stored: the move would leave nothing to attach, and the old texture
    // stays alive until the new one has taken its place.
    Attach(GL_COLOR_ATTACHMENT0 + static_cast<unsigned int>(index), texture);
    m_color[static_cast<size_t>(index)] = std::move(texture);
}

void Framebuffer::AttachDepthTexture(std::shared_ptr<QOpenGLTexture> texture)
{
    if (!m_manager->MakeCurrent())
        return;
    Attach(GL_DEPTH_ATTACHMENT, texture);
    m_depth = std::move(texture);
}

std::shared_ptr<QOpenGLTexture> Framebuffer::GetColorTexture(int index)
{
    return index < 0 || index > 3 ? nullptr : m_color[static_cast<size_t>(index)];
}

std::shared_ptr<QOpenGLTexture> Framebuffer::GetDepthTexture()
{
    return m_depth;
}

bool Framebuffer::IsComplete()
{
    if (!m_manager->MakeCurrent() || m_id == 0)
        return false;
    // With nothing attached the answer is false without asking the driver.
    bool any = static_cast<bool>(m_depth);
    for (const auto& texture : m_color)
        any = any || texture;
    QOpenGLExtraFunctions* gl = Functions(m_manager);
    if (!any || !gl)
        return false;
    RememberBinding();
    gl->glBindFramebuffer(GL_FRAMEBUFFER, m_id);
    const GLenum status = gl->glCheckFramebufferStatus(GL_FRAMEBUFFER);
    RestoreBinding(true);
    return status == GL_FRAMEBUFFER_COMPLETE;
}

// Reads the whole texture, or the part of it inside region, into a vector laid out for the whole
// texture with the bottom row first. The callers have checked that the texture is not null and
// made the context current. False when nothing was read.
bool Framebuffer::Read(const std::shared_ptr<QOpenGLTexture>& texture, int readBuffer, int format, int type,
                       std::vector<unsigned char>& bytes, const Region* region)
{
    QOpenGLExtraFunctions* gl = Functions(m_manager);
    if (!gl)
        return false;
    const int width = texture->width(), height = texture->height();
    Region read{0, 0, width, height};
    if (region) {
        // Clipping to the texture keeps every write inside the vector. A region from -5 to 15
        // becomes 0 to 15; one wholly outside ends up with left not below right and reads nothing.
        read.left = std::max(0, region->left);
        read.bottom = std::max(0, region->bottom);
        read.right = std::min(width, region->right);
        read.top = std::min(height, region->top);
    }
    RememberBinding();
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, m_id);
    const int texel = texture->target() == QOpenGLTexture::Target2D ? TexelSize(texture->format()) : 0;
    // A read whose pixels are wider than the texels reads more than the
    // texture holds; narrower ones read some of its channels (the first
    // float of a float target, say), the vector sized by what is read.
    const int pixel = PixelTransferSize(format, type);
    const bool fits = texel != 0 && pixel != 0 && pixel <= texel;
    // A format that does not fit gives 0, which empties the vector and skips the read.
    const size_t whole = fits ? static_cast<size_t>(width) * height * pixel : 0;
    // A region read keeps the bytes it does not read: resizing adds zeros
    // and keeps the values already there.
    bytes.resize(whole);
    const bool reads = !bytes.empty() && read.left < read.right && read.bottom < read.top;
    // The read buffer is state of the bound framebuffer, so it is chosen after the bind. Depth
    // reads pass -1, as they do not depend on it.
    if (readBuffer >= 0)
        gl->glReadBuffer(static_cast<GLenum>(readBuffer));
    if (reads) {
        // Tightly packed rows, as the vector is sized; a region's rows
        // keep the whole texture's stride.
        GLint alignment = 4, rowLength = 0;
        gl->glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
        gl->glGetIntegerv(GL_PACK_ROW_LENGTH, &rowLength);
        // With an alignment of 4, a row of five 3-byte pixels would take 16 bytes instead of 15
        // and run past the vector's layout. The old values are put back after the read.
        gl->glPixelStorei(GL_PACK_ALIGNMENT, 1);
        gl->glPixelStorei(GL_PACK_ROW_LENGTH, width);
        // Into the vector, not into a pack buffer left bound.
        gl->glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
        // Offset of the region's first pixel: with width 100, left 10, bottom 5 and 4 bytes a
        // pixel it is (5 * 100 + 10) * 4 = 2040, and the next row begins 400 bytes later.
        const size_t first = (static_cast<size_t>(read.bottom) * width + read.left) * pixel;
        gl->glReadPixels(read.left, read.bottom, read.right - read.left, read.top - read.bottom,
                         static_cast<GLenum>(format), static_cast<GLenum>(type), bytes.data() + first);
        gl->glPixelStorei(GL_PACK_ROW_LENGTH, rowLength);
        gl->glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    }
    if (readBuffer >= 0)
        gl->glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    RestoreBinding(false);
    return reads;
}

void Framebuffer::ReadColorPixels(int index, int format, int type, std::vector<unsigned char>& bytes)
{
    // A bad index, an empty slot or a context that cannot be made current leaves the caller's
    // vector untouched.
    if (index < 0 || index > 3 || !m_color[static_cast<size_t>(index)] || !m_manager->MakeCurrent())
        return;
    Read(m_color[static_cast<size_t>(index)], static_cast<int>(GL_COLOR_ATTACHMENT0) + index, format, type, bytes);
}

bool Framebuffer::ReadColorRegion(int index, int left, int bottom, int columns, int rows, int format, int type,
                                  std::vector<unsigned char>& bytes)
{
    if (index < 0 || index > 3 || !m_color[static_cast<size_t>(index)] || !m_manager->MakeCurrent())
        return false;
    // Clipped in 64 bits: a rectangle reaching past INT_MAX is clipped, not wrapped.
    const auto end = [](int start, int count) {
        // A start of 2147483000 with a count of 1000 ends at 2147483647. A negative count is taken
        // as 0, which makes the region empty.
        return static_cast<int>(std::min<int64_t>(INT32_MAX, int64_t(start) + std::max(0, count)));
    };
    const Region region{left, bottom, end(left, columns), end(bottom, rows)};
    return Read(m_color[static_cast<size_t>(index)], static_cast<int>(GL_COLOR_ATTACHMENT0) + index, format, type,
                bytes, &region);
}

void Framebuffer::ReadDepthPixels(int format, int type, std::vector<unsigned char>& bytes)
{
    if (!m_depth || !m_manager->MakeCurrent())
        return;
    Read(m_depth, -1, format, type, bytes);
}

} // namespace VexaRender
