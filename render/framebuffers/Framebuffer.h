#pragma once

#include <array>
#include <memory>
#include <vector>

class QOpenGLTexture;

namespace VexaRender {

class IRenderManager;

class IFramebuffer
{
public:
    virtual ~IFramebuffer() = default;
    // Index 0 to 3; an empty texture detaches. Other indices do nothing.
    virtual void AttachColorTexture(int index, std::shared_ptr<QOpenGLTexture> texture) = 0;
    virtual void AttachDepthTexture(std::shared_ptr<QOpenGLTexture> texture) = 0;
    virtual std::shared_ptr<QOpenGLTexture> GetColorTexture(int index) = 0;
    virtual std::shared_ptr<QOpenGLTexture> GetDepthTexture() = 0;
    // False without a framebuffer name or any attached texture.
    virtual bool IsComplete() = 0;
    // Sizes `bytes` to width × height × pixel size of the format and type
    // and reads the attached texture; a pixel narrower than the texel reads
    // its first channels (GL_RED of a float target gives each texel's first
    // float). A format and type whose pixels are wider than the texels, or
    // an internal format without a known size, give an empty vector and no
    // read.
    virtual void ReadColorPixels(int index, int format, int type, std::vector<unsigned char>& bytes) = 0;
    virtual void ReadDepthPixels(int format, int type, std::vector<unsigned char>& bytes) = 0;
    // Reads only the texels [left, left + columns) x [bottom, bottom + rows)
    // (rows counted from the bottom, as the read-back stores them) into a
    // vector laid out and sized as ReadColorPixels gives the whole texture:
    // a caller that needs a small part of a large frame skips the rest of
    // the transfer. Bytes outside the rectangle keep their values (added
    // room is zero). The rectangle is clipped to the texture. False when
    // nothing was read: an empty slot (the vector as it was), a format as
    // ReadColorPixels refuses (the vector emptied), or an empty rectangle.
    virtual bool ReadColorRegion(int index, int left, int bottom, int columns, int rows, int format, int type,
                                 std::vector<unsigned char>& bytes) = 0;
    // 0 before the first attachment.
    virtual unsigned int GetFramebufferId() = 0;
};

// An OpenGL framebuffer object keeping its attached textures alive. Every
// operation leaves the current render target bound as it found it: the
// pool's target, else the render surface's framebuffer.
class Framebuffer : public IFramebuffer
{
public:
    explicit Framebuffer(IRenderManager* manager);
    ~Framebuffer() override;
    Framebuffer(const Framebuffer&) = delete;
    Framebuffer& operator=(const Framebuffer&) = delete;

    void AttachColorTexture(int index, std::shared_ptr<QOpenGLTexture> texture) override;
    void AttachDepthTexture(std::shared_ptr<QOpenGLTexture> texture) override;
    std::shared_ptr<QOpenGLTexture> GetColorTexture(int index) override;
    std::shared_ptr<QOpenGLTexture> GetDepthTexture() override;
    bool IsComplete() override;
    void ReadColorPixels(int index, int format, int type, std::vector<unsigned char>& bytes) override;
    void ReadDepthPixels(int format, int type, std::vector<unsigned char>& bytes) override;
    bool ReadColorRegion(int index, int left, int bottom, int columns, int rows, int format, int type,
                         std::vector<unsigned char>& bytes) override;
    unsigned int GetFramebufferId() override { return m_id; }

private:
    void RememberBinding();
    void RestoreBinding(bool toSurfaceFirst);
    void Attach(unsigned int attachment, const std::shared_ptr<QOpenGLTexture>& texture);
    // Texels [left, right) x [bottom, top) of the texture; a null region
    // is the whole texture.
    struct Region
    {
        int left, bottom, right, top;
    };
    bool Read(const std::shared_ptr<QOpenGLTexture>& texture, int readBuffer, int format, int type,
              std::vector<unsigned char>& bytes, const Region* region = nullptr);

    IRenderManager* m_manager;
    std::array<std::shared_ptr<QOpenGLTexture>, 4> m_color;
    std::shared_ptr<QOpenGLTexture> m_depth;
    unsigned int m_id = 0;
    unsigned int m_remembered = 0;
};

} // namespace VexaRender
