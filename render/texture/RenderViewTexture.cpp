/*
 * Feeds image bytes into an OpenGL texture that is created and filled only in tasks posted to the
 * render scheduler. The setup methods record a size and format and queue the creation; the data
 * methods copy or decode bytes into a buffer and queue an upload. Both sides meet in one State
 * guarded by its mutex, which tasks hold weakly, so a task that finds it gone does nothing. Setup
 * comes before data: a JPEG is checked against the recorded size, and an upload is skipped until a
 * texture of that size exists.
 */
#include "render/texture/RenderViewTexture.h"

#include "Sources/Device/RecFrame.h"
#include "render/core/IRenderManager.h"
#include "render/scheduler/IScheduler.h"
#include "render/texturepool/TexturePool.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QOpenGLPixelTransferOptions>
#include <QOpenGLTexture>
#include <QSize>

#include <cstring>

// Kept in a shared pointer apart from the RenderViewTexture, so a running task can keep it alive
// while that object is destroyed.
struct RenderViewTexture::State : VexaRender::TaskUserData
{
    mutable std::mutex mutex;
    std::shared_ptr<QOpenGLTexture> texture;
    // The newest bytes handed in; empty means there is nothing to upload.
    std::vector<std::uint8_t> pixels;
    int width = 0;
    int height = 0;
    // Pixel type of the last frame given to SetupForFrame; the other setups leave it as it is.
    std::int32_t framePixelType = 0;
    TextureFormat format;
};

namespace {

using StatePtr = std::shared_ptr<RenderViewTexture::State>;

// Bytes an upload of the stored size and format reads; 0 when unknown.
std::int64_t UploadBytes(int width, int height, const TextureFormat& format)
{
    if (width <= 0 || height <= 0)
        return 0;
    // Widened before multiplying so that large sizes do not overflow int. 640 x 480 at 3 bytes a
    // pixel needs 921600 bytes.
    return std::int64_t(width) * height * textureformat::BytesPerPixel(format.pixelFormat, format.pixelType);
}

bool IsFedPixelType(std::int32_t pixelType)
{
    // Infrared (1 byte a pixel) and point clouds (16 bytes a pixel) have no
    // texture format of their own.
    return pixelType != RecFrameInfo::Infrared8 && pixelType != RecFrameInfo::PointCloud;
}

} // namespace

RenderViewTexture::RenderViewTexture(VexaRender::IRenderManager* manager)
    : m_manager(manager)
    , m_state(std::make_shared<State>())
{
    m_state->owner = this;
}

RenderViewTexture::~RenderViewTexture()
{
    // Waits for a task that is inside its locked part before the owner is cleared.
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->owner = nullptr;
}

// The caller holds the mutex. The task locks the same non-recursive mutex, so PostTask has to
// queue it and not run it on the spot. Without a manager or scheduler the size and format are
// still recorded.
void RenderViewTexture::Setup(int width, int height, const TextureFormat& format)
{
    State& s = *m_state;
    s.width = width;
    s.height = height;
    s.format = format;
    VexaRender::IScheduler* scheduler = m_manager ? m_manager->GetScheduler() : nullptr;
    if (!scheduler)
        return;
    std::weak_ptr<State> weak = m_state;
    scheduler->PostTask(
        [weak](VexaRender::IRenderManager* manager, std::weak_ptr<VexaRender::TaskUserData>) {
            StatePtr state = weak.lock();
            if (!state || !manager)
                return;
            // Declared after the strong reference, so the mutex is unlocked before the state can
            // be destroyed.
            std::lock_guard<std::mutex> lock(state->mutex);
            // The previous texture goes first: a failed creation leaves none,
            // and the next setup queues another.
            state->texture.reset();
            if (state->width <= 0 || state->height <= 0 || !manager->GetTexturePool())
                return;
            std::shared_ptr<QOpenGLTexture> texture = manager->GetTexturePool()->CreateTexture(textureformat::Texture2D);
            if (!texture)
                return;
            // Size, mip levels and format cannot be changed once storage is allocated, so they are
            // set before it.
            texture->setSize(state->width, state->height, 1);
            texture->setMipLevels(1);
            texture->setFormat(static_cast<QOpenGLTexture::TextureFormat>(state->format.internalFormat));
            texture->allocateStorage(static_cast<QOpenGLTexture::PixelFormat>(state->format.pixelFormat),
                                     static_cast<QOpenGLTexture::PixelType>(state->format.pixelType));
            if (!texture->isStorageAllocated())
                return;
            // With a single mip level the minifying filter must not ask for mipmaps.
            texture->setMinMagFilters(QOpenGLTexture::Nearest, QOpenGLTexture::Nearest);
            texture->setWrapMode(QOpenGLTexture::ClampToEdge);
            // Published only when complete: the early returns above leave the pointer null, so
            // GetTexture does not hand out a half-made texture.
            state->texture = std::move(texture);
        },
        m_state);
}

// The caller holds the mutex, as for Setup. The task reads the pixels when it runs, so two quick
// updates may upload the newer image twice, but not a mix of both.
void RenderViewTexture::QueueUpload()
{
    VexaRender::IScheduler* scheduler = m_manager ? m_manager->GetScheduler() : nullptr;
    if (!scheduler)
        return;
    std::weak_ptr<State> weak = m_state;
    scheduler->PostTask(
        [weak](VexaRender::IRenderManager*, std::weak_ptr<VexaRender::TaskUserData>) {
            StatePtr state = weak.lock();
            if (!state)
                return;
            std::lock_guard<std::mutex> lock(state->mutex);
            QOpenGLTexture* texture = state->texture.get();
            // Covers a creation that has failed or not run yet, and a newer Setup with another
            // size. This upload is then skipped, and creating the texture does not queue another.
            if (!texture || texture->width() != state->width || texture->height() != state->height)
                return;
            const std::int64_t needed = UploadBytes(state->width, state->height, state->format);
            // setData gets a bare pointer and would read past the end of a shorter buffer.
            if (needed <= 0 || std::int64_t(state->pixels.size()) < needed)
                return;
            // Rows are packed: a 3-byte row of odd width has no padding.
            QOpenGLPixelTransferOptions packed;
            packed.setAlignment(1);
            texture->setData(static_cast<QOpenGLTexture::PixelFormat>(state->format.pixelFormat),
                             static_cast<QOpenGLTexture::PixelType>(state->format.pixelType),
                             static_cast<const void*>(state->pixels.data()),
                             &packed);
        },
        m_state);
}

// Any other byte count changes nothing: the earlier size, format and texture stay.
void RenderViewTexture::SetupColor(int width, int height, int bytesPerPixel)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    // Four bytes a pixel come only from recorded streams, whose colour is
    // stored blue, green, red, alpha.
    if (bytesPerPixel == 3)
        Setup(width, height, textureformat::Rgb);
    else if (bytesPerPixel == 4)
        Setup(width, height, textureformat::Bgra);
}

void RenderViewTexture::SetupDepth16(int width, int height)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    Setup(width, height, textureformat::Depth16);
}

void RenderViewTexture::SetupBgra(int width, int height)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    Setup(width, height, textureformat::Bgra);
}

void RenderViewTexture::SetupColorToDepthMap(int width, int height)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    Setup(width, height, textureformat::ColorToDepthMap);
}

void RenderViewTexture::SetupFormat(int width, int height, int internalFormat, int pixelFormat, int pixelType)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    Setup(width, height, TextureFormat{internalFormat, pixelFormat, pixelType});
}

void RenderViewTexture::SetupForFrame(const RecFrame& frame)
{
    const RecFrameInfo& info = frame.Info();
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->framePixelType = info.PixelType();
    Setup(GetResolutionX(info), GetResolutionY(info), textureformat::ForPixelType(info.PixelType()));
}

bool RenderViewTexture::IsCompatible(const RecFrame& frame) const
{
    const RecFrameInfo& info = frame.Info();
    std::lock_guard<std::mutex> lock(m_state->mutex);
    const QOpenGLTexture* texture = m_state->texture.get();
    // The size is taken from the texture itself, not from the recorded fields, so the answer is
    // false before the first creation has run and after a failed one.
    return texture && m_state->framePixelType == info.PixelType() && texture->width() == GetResolutionX(info)
        && texture->height() == GetResolutionY(info);
}

bool RenderViewTexture::HasSize(int width, int height) const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    const QOpenGLTexture* texture = m_state->texture.get();
    return texture && texture->width() == width && texture->height() == height;
}

namespace {

// Copies the bytes, or decodes the JPEG to RGBA; an image that does not
// decode, or is of another size than the texture's, leaves the buffer empty
// so nothing is uploaded. The size a JPEG declares is checked before it is
// decoded: a few hundred bytes can declare a picture of gigabytes, which
// the decoder would allocate first.
void CopyIn(RenderViewTexture::State& s, const std::uint8_t* data, int byteCount, bool isJpeg)
{
    // The caller holds the mutex. Clearing also stops an upload still waiting in the queue, which
    // then fails its byte check.
    if (!data || byteCount <= 0) {
        s.pixels.clear();
        return;
    }
    if (!isJpeg) {
        s.pixels.assign(data, data + byteCount);
        return;
    }
    // Wraps the caller's memory without copying it; the data only has to last until this function
    // returns.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), byteCount);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpg");
    if (reader.size() != QSize(s.width, s.height)) {
        s.pixels.clear();
        return;
    }
    QImage image = reader.read();
    // Checked again after decoding, since the reader's size comes from the header alone and the
    // data behind it may be damaged.
    if (image.isNull() || image.width() != s.width || image.height() != s.height) {
        s.pixels.clear();
        return;
    }
    image = image.convertToFormat(QImage::Format_RGBA8888);
    // Row by row: QImage rows are padded to 4 bytes (RGBA rows never are,
    // but the copy does not rely on it).
    const int rowBytes = image.width() * 4;
    // Four bytes a pixel after the conversion: 640 x 480 gives 1228800 bytes.
    s.pixels.resize(std::size_t(rowBytes) * image.height());
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(s.pixels.data() + std::size_t(y) * rowBytes, image.constScanLine(y), rowBytes);
}

} // namespace

void RenderViewTexture::SetDataFromFrame(const RecFrame& frame)
{
    const std::int32_t pixelType = frame.Info().PixelType();
    // Left before the lock, so the bytes of the previous frame stay in place.
    if (!IsFedPixelType(pixelType))
        return;
    const std::vector<std::uint8_t>& bytes = frame.Data();
    std::lock_guard<std::mutex> lock(m_state->mutex);
    CopyIn(*m_state, bytes.data(), static_cast<int>(bytes.size()), pixelType == RecFrameInfo::Encoded);
    // With nothing usable no upload is queued, and the texture keeps the image it last received.
    if (!m_state->pixels.empty())
        QueueUpload();
}

void RenderViewTexture::SetData(const std::uint8_t* data, int byteCount, bool isJpeg)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    CopyIn(*m_state, data, byteCount, isJpeg);
    if (!m_state->pixels.empty())
        QueueUpload();
}

// Null until the creation task has succeeded. The shared pointer keeps the texture alive for its
// holder even after a later setup replaces it.
std::shared_ptr<QOpenGLTexture> RenderViewTexture::GetTexture() const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->texture;
}

// The size last asked for, which can be ahead of the texture while its creation is still queued.
int RenderViewTexture::Width() const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->width;
}

int RenderViewTexture::Height() const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->height;
}

TextureFormat RenderViewTexture::Format() const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->format;
}
