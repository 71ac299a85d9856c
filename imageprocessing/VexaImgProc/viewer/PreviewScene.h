#pragma once

#include "imageprocessing/VexaImgProc/viewer/PreviewTextures.h"

#include <array>
#include <memory>

class QColor;
class QImage;
class QOpenGLShaderProgram;
class QOpenGLTexture;

namespace cv {
class Mat;
}

namespace VexaRender {
class IFramebuffer;
class IGeometry;
class IRenderManager;
} // namespace VexaRender

namespace VexaImgProc {

class ImgProcLib;

// The first stage of the photo preview: draws one photo frame (8-bit BGR)
// and its mask overlay (RGBA) into an offscreen colour texture of the
// view's size, sharpened by the colour settings' sharpness when asked.
// GUI thread, with the render manager's context; no locks.
class PreviewScene
{
public:
    // Sixteen floats, column-major; a pair is the photo's matrix, then the
    // overlay's.
    using MatrixPair = std::array<float, 32>;

    PreviewScene(ImgProcLib* engine, VexaRender::IRenderManager* manager);
    ~PreviewScene();
    PreviewScene(const PreviewScene&) = delete;
    PreviewScene& operator=(const PreviewScene&) = delete;

    // Takes the "simpletex" and "sharpness" programs and the two quads
    // from the render manager's pools and makes 100 x 100 framebuffers.
    void Init();
    // New framebuffers of that size; nothing when either side is 0 or less.
    void Resize(int width, int height);
    // False for frames the texture does not take (it is cleared then).
    bool SetImage(const cv::Mat& image);
    bool SetOverlay(const QImage& overlay);
    void ClearOverlay();
    void SetBackgroundColor(const QColor& colour);
    void SetSharpen(bool sharpen) { m_sharpen = sharpen; }
    bool Sharpen() const { return m_sharpen; }
    // Texture coordinates' matrices (local) and vertex positions' (world).
    void SetLocalPair(const MatrixPair& pair);
    void SetWorldPair(const MatrixPair& pair);
    // Draws into the output texture; skipped without framebuffers or a
    // usable context.
    void Render();
    // Null until framebuffers exist.
    std::shared_ptr<QOpenGLTexture> OutputTexture() const { return m_colour2; }

    const TextureFromMat& ImageTexture() const { return m_imageTexture; }
    const TextureFromQImage& OverlayTexture() const { return m_overlayTexture; }

private:
    void CreateFramebuffers(int width, int height);
    void DropFramebuffers();
    std::shared_ptr<QOpenGLTexture> NewTargetTexture(int width, int height, bool depth);
    void DrawLayer(const float* local, const float* world, QOpenGLTexture* texture, int unit);
    void RenderPlain();
    void RenderSharpened();
    bool ContextUsable() const;

    ImgProcLib* m_engine;
    VexaRender::IRenderManager* m_manager;
    std::shared_ptr<QOpenGLShaderProgram> m_imageProgram;
    std::shared_ptr<QOpenGLShaderProgram> m_sharpenProgram;
    std::shared_ptr<VexaRender::IFramebuffer> m_framebuffer1;
    std::shared_ptr<VexaRender::IFramebuffer> m_framebuffer2;
    std::shared_ptr<QOpenGLTexture> m_colour1;
    std::shared_ptr<QOpenGLTexture> m_colour2;
    std::shared_ptr<QOpenGLTexture> m_depth;
    TextureFromMat m_imageTexture;
    TextureFromQImage m_overlayTexture;
    std::shared_ptr<VexaRender::IGeometry> m_layerGeometry;
    std::shared_ptr<VexaRender::IGeometry> m_screenGeometry;
    MatrixPair m_local;
    MatrixPair m_world;
    std::array<float, 4> m_clearColour{{1, 1, 1, 1}};
    bool m_sharpen = true;
};

} // namespace VexaImgProc
