#pragma once

#include "render/texture/TextureFormat.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class QOpenGLTexture;
class RecFrame;

namespace VexaRender {
class IRenderManager;
struct TaskUserData;
} // namespace VexaRender

// A CPU pixel buffer paired with one GPU texture. Any thread may choose the
// size and format and hand over pixels; creating the texture and uploading
// the pixels are queued as one-shot tasks on the render scheduler, which
// runs them on the render thread with the context current.
//
// An upload always sends the buffer's latest pixels, and only when the
// buffer holds width x height pixels of the format and the GPU texture has
// the stored size; anything else leaves the texture's picture as it was.
// A texture destroyed with tasks still queued leaves them without effect.
class RenderViewTexture
{
public:
    // The manager is not owned and outlives the texture.
    explicit RenderViewTexture(VexaRender::IRenderManager* manager);
    ~RenderViewTexture();
    RenderViewTexture(const RenderViewTexture&) = delete;
    RenderViewTexture& operator=(const RenderViewTexture&) = delete;

    // 3 bytes a pixel: RGB; 4: RGBA; any other value changes nothing.
    void SetupColor(int width, int height, int bytesPerPixel);
    void SetupDepth16(int width, int height);
    void SetupBgra(int width, int height);
    void SetupColorToDepthMap(int width, int height);
    void SetupFormat(int width, int height, int internalFormat, int pixelFormat, int pixelType);
    // The frame's resolution and the format of its pixel type; the pixel
    // type is remembered for IsCompatible.
    void SetupForFrame(const RecFrame& frame);

    // The GPU texture exists, was set up for the frame's pixel type and has
    // its resolution.
    bool IsCompatible(const RecFrame& frame) const;
    // The GPU texture exists and has exactly this size.
    bool HasSize(int width, int height) const;

    // From a frame listener, while the producer holds the frame. A JPEG
    // frame (pixel type 3) is decoded to RGBA; frames of 1 or 16 bytes a
    // pixel are not fed.
    void SetDataFromFrame(const RecFrame& frame);
    void SetData(const std::uint8_t* data, int byteCount, bool isJpeg);

    // Empty until the creation task has run.
    std::shared_ptr<QOpenGLTexture> GetTexture() const;

    // What was last set up (size 0 x 0 before).
    int Width() const;
    int Height() const;
    TextureFormat Format() const;

    // The shared inner record (defined in the source file only).
    struct State;

private:
    // Lock held.
    void Setup(int width, int height, const TextureFormat& format);
    void QueueUpload();

    VexaRender::IRenderManager* m_manager;
    // Shared with the queued tasks through a weak pointer: a task that
    // started keeps it alive until it ends, one that did not finds it gone.
    std::shared_ptr<State> m_state;
};
