#pragma once

#include <memory>

class QImage;
class QOpenGLTexture;

namespace cv {
class Mat;
}

namespace VexaRender {
class IRenderManager;
}

namespace VexaImgProc {

class ImgProcLib;

// One preview texture fed from CPU pixels of a fixed layout: storage of
// `InternalFormat`, uploads of `PixelFormat` bytes with `Channels` bytes a
// pixel. Every GL call needs the render manager's context current.
class TextureBase
{
public:
    TextureBase(ImgProcLib* engine, VexaRender::IRenderManager* manager, int internalFormat, int pixelFormat,
                int channels);
    virtual ~TextureBase();
    TextureBase(const TextureBase&) = delete;
    TextureBase& operator=(const TextureBase&) = delete;

    // (Re)allocates width x height storage with a full mip chain.
    void Create(int width, int height);
    // A 32 x 32 texture of zero bytes (black; transparent for RGBA).
    void Clear();

    std::shared_ptr<QOpenGLTexture> Texture() const { return m_texture; }
    int Width() const;
    int Height() const;
    // How often storage was allocated since construction.
    int StorageAllocations() const { return m_allocations; }

protected:
    // Replaces level 0 with the bytes, rebuilding the mip chain; false
    // without a usable context.
    bool UploadLevel0(int width, int height, const void* bytes);
    bool ContextUsable() const;

private:
    const int m_internalFormat;
    const int m_pixelFormat;
    const int m_pixelType;
    const int m_channels;
    ImgProcLib* m_engine;
    VexaRender::IRenderManager* m_manager;
    std::shared_ptr<QOpenGLTexture> m_texture;
    int m_allocations = 0;
};

template <int InternalFormat, int PixelFormat, int Channels>
class TextureBaseTemplate : public TextureBase
{
public:
    TextureBaseTemplate(ImgProcLib* engine, VexaRender::IRenderManager* manager)
        : TextureBase(engine, manager, InternalFormat, PixelFormat, Channels)
    {
    }
};

// The photo: 8-bit three-channel frames in blue, green, red order.
class TextureFromMat : public TextureBaseTemplate<0x8051 /*GL_RGB8*/, 0x80E0 /*GL_BGR*/, 3>
{
public:
    using TextureBaseTemplate::TextureBaseTemplate;
    // A CV_8UC3 mat with contiguous rows; anything else clears the texture
    // and answers false.
    bool Upload(const cv::Mat& mat);
};

// The mask overlay: RGBA8888 images only.
class TextureFromQImage : public TextureBaseTemplate<0x8058 /*GL_RGBA8*/, 0x1908 /*GL_RGBA*/, 4>
{
public:
    using TextureBaseTemplate::TextureBaseTemplate;
    bool Upload(const QImage& image);
};

} // namespace VexaImgProc
