/*
 * Keeps one mipmapped OpenGL texture per object and fills it from packed CPU pixels, taken from a
 * cv::Mat or a QImage. Upload checks the input's layout and hands the bytes to UploadLevel0, which
 * calls Create if the size differs or storage is missing and then writes level 0. Input that fails
 * the check goes to Clear, which swaps the picture for a small zeroed one if the context is
 * usable. ContextUsable also makes the render manager's context current, so it runs before the GL
 * work.
 */
#include "imageprocessing/VexaImgProc/viewer/PreviewTextures.h"

#include "render/core/IRenderManager.h"
#include "render/texturepool/TexturePool.h"

#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLPixelTransferOptions>
#include <QOpenGLTexture>

#include <opencv2/core.hpp>

#include <vector>

namespace VexaImgProc {

namespace {

// Sets GL_UNPACK_ALIGNMENT to 1 and puts the old value back on scope exit.
class TightUnpack
{
public:
    // BGR rows take 3 bytes a pixel, so a row 5 pixels wide has 15 bytes; with an alignment of 4,
    // GL would step 16 bytes per row and skew the picture.
    explicit TightUnpack(QOpenGLFunctions* gl)
        : m_gl(gl)
    {
        m_gl->glGetIntegerv(GL_UNPACK_ALIGNMENT, &m_saved);
        m_gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    }
    ~TightUnpack() { m_gl->glPixelStorei(GL_UNPACK_ALIGNMENT, m_saved); }

private:
    QOpenGLFunctions* m_gl;
    GLint m_saved = 4;
};

QOpenGLPixelTransferOptions Packed()
{
    QOpenGLPixelTransferOptions options;
    options.setAlignment(1);
    return options;
}

} // namespace

// Without a manager or a pool m_texture stays null; Width and Height then give 0 and Create
// returns at once.
TextureBase::TextureBase(ImgProcLib* engine, VexaRender::IRenderManager* manager, int internalFormat,
                         int pixelFormat, int channels)
    : m_internalFormat(internalFormat)
    , m_pixelFormat(pixelFormat)
    , m_pixelType(GL_UNSIGNED_BYTE)
    , m_channels(channels)
    , m_engine(engine)
    , m_manager(manager)
{
    (void)m_engine;
    if (m_manager && m_manager->GetTexturePool())
        m_texture = m_manager->GetTexturePool()->CreateTexture(GL_TEXTURE_2D);
}

// The texture pool's objects release their GL names in its context.
TextureBase::~TextureBase() = default;

// More than a query: the last operand makes the context current, so GL calls may follow a true
// result directly. The earlier operands keep MakeCurrent from being reached without a valid
// context.
bool TextureBase::ContextUsable() const
{
    if (!m_texture || !m_manager)
        return false;
    QOpenGLContext* context = m_manager->GetContext();
    return context && context->isValid() && context->functions() && m_manager->MakeCurrent();
}

int TextureBase::Width() const
{
    return m_texture ? m_texture->width() : 0;
}

int TextureBase::Height() const
{
    return m_texture ? m_texture->height() : 0;
}

void TextureBase::Create(int width, int height)
{
    if (!m_texture)
        return;
    // The old storage is destroyed before the size is checked, so a width or height of 0 leaves
    // the texture without storage. Callers detect that through isStorageAllocated.
    const bool usable = ContextUsable();
    if (usable)
        m_texture->destroy();
    if (!usable || width <= 0 || height <= 0)
        return;
    TightUnpack unpack(m_manager->GetContext()->functions());
    m_texture->create();
    m_texture->setSize(width, height, 1);
    m_texture->setFormat(QOpenGLTexture::TextureFormat(m_internalFormat));
    // The level count is derived from the size, so setSize has to come first: 32 x 32 gives 6
    // levels (32, 16, 8, 4, 2, 1). Size, format and level count must all be set before
    // allocateStorage fixes them.
    m_texture->setMipLevels(m_texture->maximumMipLevels());
    m_texture->allocateStorage(QOpenGLTexture::PixelFormat(m_pixelFormat), QOpenGLTexture::PixelType(m_pixelType));
    m_texture->setMinMagFilters(QOpenGLTexture::LinearMipMapLinear, QOpenGLTexture::Linear);
    m_texture->setWrapMode(QOpenGLTexture::ClampToEdge);
    ++m_allocations;
}

void TextureBase::Clear()
{
    Create(32, 32);
    if (!ContextUsable() || !m_texture->isStorageAllocated())
        return;
    const std::vector<unsigned char> zeros(std::size_t(m_channels) * 32 * 32, 0);
    UploadLevel0(32, 32, zeros.data());
}

bool TextureBase::UploadLevel0(int width, int height, const void* bytes)
{
    // Frames of an unchanged size reuse the storage, so m_allocations grows only when the size
    // changes or storage was missing.
    if (m_texture->width() != width || m_texture->height() != height || !m_texture->isStorageAllocated())
        Create(width, height);
    if (!ContextUsable() || !m_texture->isStorageAllocated())
        return false;
    TightUnpack unpack(m_manager->GetContext()->functions());
    const QOpenGLPixelTransferOptions options = Packed();
    // Level 0 only; the texture rebuilds the rest of the chain from it.
    m_texture->setData(0, QOpenGLTexture::PixelFormat(m_pixelFormat), QOpenGLTexture::PixelType(m_pixelType), bytes,
                       &options);
    return true;
}

bool TextureFromMat::Upload(const cv::Mat& mat)
{
    if (!mat.data || mat.cols <= 0 || mat.rows <= 0 || mat.type() != CV_8UC3) {
        Clear();
        return false;
    }
    // A view into a larger image has gaps between its rows; the texture
    // takes packed rows only.
    const cv::Mat packed = mat.isContinuous() ? mat : mat.clone();
    return UploadLevel0(packed.cols, packed.rows, packed.data);
}

bool TextureFromQImage::Upload(const QImage& image)
{
    if (image.isNull() || image.width() < 1 || image.height() < 1 || image.format() != QImage::Format_RGBA8888) {
        Clear();
        return false;
    }
    // Rows of a QImage are padded to 4 bytes, which RGBA rows already are.
    return UploadLevel0(image.width(), image.height(), image.constBits());
}

} // namespace VexaImgProc
