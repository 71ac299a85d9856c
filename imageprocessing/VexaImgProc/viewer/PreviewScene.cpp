/*
 * Draws the photo and the mask overlay into a framebuffer backed by a texture. The setters store
 * matrices, colour and flags or upload textures; Render then takes either the plain path, one pass
 * into the second framebuffer, or the sharpened one, which draws the photo into the first and
 * filters it into the second. Both paths end in the second colour texture, which OutputTexture
 * hands out. The two framebuffers share one depth texture, which lets the second pass find the
 * photo's pixels. Init must come before Render, and drawing waits for ContextUsable, which also
 * makes the context current.
 */
#include "imageprocessing/VexaImgProc/viewer/PreviewScene.h"

#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "render/core/IRenderManager.h"
#include "render/framebuffers/Framebuffer.h"
#include "render/framebuffers/FramebuffersPool.h"
#include "render/geometry/Geometry.h"
#include "render/geometrypool/GeometryPool.h"
#include "render/shaderspool/ShadersPool.h"
#include "render/texturepool/TexturePool.h"

#include <QColor>
#include <QMatrix4x4>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QOpenGLTexture>

#include <algorithm>

namespace VexaImgProc {

namespace {

// Ones go on the diagonal of both 4 x 4 halves: floats 0, 5, 10 and 15, then 16, 21, 26 and 31.
// Layers thus draw untransformed until the setters are called.
PreviewScene::MatrixPair IdentityPair()
{
    PreviewScene::MatrixPair pair{};
    for (int half = 0; half < 2; ++half)
        for (int i = 0; i < 4; ++i)
            pair[std::size_t(half * 16 + i * 5)] = 1.0f;
    return pair;
}

// QMatrix4x4 reads its array row by row; ours are column-major.
QMatrix4x4 FromColumnMajor(const float* values)
{
    // Without the transpose a translation in floats 12 to 14 would land in the bottom row instead
    // of the last column.
    return QMatrix4x4(values).transposed();
}

} // namespace

PreviewScene::PreviewScene(ImgProcLib* engine, VexaRender::IRenderManager* manager)
    : m_engine(engine)
    , m_manager(manager)
    , m_imageTexture(engine, manager)
    , m_overlayTexture(engine, manager)
    , m_local(IdentityPair())
    , m_world(IdentityPair())
{
}

PreviewScene::~PreviewScene() = default;

// Has a side effect that callers need: the last test makes the context current, so GL calls may
// follow a true result. The earlier tests guard the later ones, so their order matters.
bool PreviewScene::ContextUsable() const
{
    if (!m_manager)
        return false;
    QOpenGLContext* context = m_manager->GetContext();
    return context && context->isValid() && context->functions() && m_manager->MakeCurrent();
}

// A missing pool leaves its programs or quads null, and the drawing code checks for that. The 100
// x 100 targets serve until the first Resize.
void PreviewScene::Init()
{
    if (!m_manager)
        return;
    if (VexaRender::IShadersPool* shaders = m_manager->GetShadersPool()) {
        m_imageProgram = shaders->Get(QStringLiteral("simpletex"));
        m_sharpenProgram = shaders->Get(QStringLiteral("sharpness"));
    }
    CreateFramebuffers(100, 100);
    if (VexaRender::IGeometryPool* geometries = m_manager->GetGeometryPool()) {
        // The flipped quad carries photo and overlay; the plain one is for the sharpening pass
        // from texture to texture.
        m_layerGeometry = geometries->GetBuiltInGeometry(VexaRender::ScreenQuadFlipped);
        m_screenGeometry = geometries->GetBuiltInGeometry(VexaRender::ScreenQuad);
    }
}

// A collapsed view, such as 0 x 300, keeps the framebuffers it had.
void PreviewScene::Resize(int width, int height)
{
    if (width > 0 && height > 0)
        CreateFramebuffers(width, height);
}

bool PreviewScene::SetImage(const cv::Mat& image)
{
    return m_imageTexture.Upload(image);
}

bool PreviewScene::SetOverlay(const QImage& overlay)
{
    // The filters are set after the upload, which may have put a new texture object in place.
    const bool uploaded = m_overlayTexture.Upload(overlay);
    // Mask pixels are never smoothed.
    if (auto texture = m_overlayTexture.Texture(); texture && texture->isCreated() && ContextUsable())
        texture->setMinMagFilters(QOpenGLTexture::Nearest, QOpenGLTexture::Nearest);
    return uploaded;
}

void PreviewScene::ClearOverlay()
{
    m_overlayTexture.Clear();
}

void PreviewScene::SetBackgroundColor(const QColor& colour)
{
    m_clearColour = {float(colour.redF()), float(colour.greenF()), float(colour.blueF()), float(colour.alphaF())};
}

void PreviewScene::SetLocalPair(const MatrixPair& pair)
{
    m_local = pair;
}

void PreviewScene::SetWorldPair(const MatrixPair& pair)
{
    m_world = pair;
}

// Needs a manager and a current context, which CreateFramebuffers has checked. Gives null when
// there is no pool, no texture or no storage.
std::shared_ptr<QOpenGLTexture> PreviewScene::NewTargetTexture(int width, int height, bool depth)
{
    VexaRender::ITexturePool* pool = m_manager->GetTexturePool();
    auto texture = pool ? pool->CreateTexture(GL_TEXTURE_2D) : nullptr;
    if (!texture)
        return nullptr;
    // Size, mip levels and format have to be set before allocateStorage, which fixes them. One
    // level is enough, as the filters below don't use mipmaps.
    texture->setSize(width, height, 1);
    texture->setMipLevels(1);
    if (depth) {
        // 24-bit depth taken as plain unsigned ints: the packed 24_8 type
        // belongs to depth-stencil formats only.
        texture->setFormat(QOpenGLTexture::D24);
        texture->allocateStorage(QOpenGLTexture::Depth, QOpenGLTexture::UInt32);
    } else {
        // RGB8 keeps no alpha, so the clear colour's alpha is not stored in the target.
        texture->setFormat(QOpenGLTexture::RGB8_UNorm);
        texture->allocateStorage(QOpenGLTexture::BGR, QOpenGLTexture::UInt8);
    }
    texture->setMinMagFilters(QOpenGLTexture::Nearest, QOpenGLTexture::Nearest);
    texture->setWrapMode(QOpenGLTexture::ClampToEdge);
    return texture->isStorageAllocated() ? texture : nullptr;
}

// All five go together, so a framebuffer that is set implies its colour and depth textures are
// too; Render tests just the framebuffers.
void PreviewScene::DropFramebuffers()
{
    m_depth.reset();
    m_framebuffer1.reset();
    m_framebuffer2.reset();
    m_colour1.reset();
    m_colour2.reset();
}

// Builds the set in locals and stores it once both framebuffers are complete, so the members never
// hold a half-made one. A failure also drops the old set, and Render then skips. A success
// replaces the colour textures, so OutputTexture has to be asked again.
void PreviewScene::CreateFramebuffers(int width, int height)
{
    if (!ContextUsable() || !m_manager->GetFramebuffersPool()) {
        DropFramebuffers();
        return;
    }
    auto depth = NewTargetTexture(width, height, true);
    std::shared_ptr<VexaRender::IFramebuffer> framebuffers[2];
    std::shared_ptr<QOpenGLTexture> colours[2];
    for (int index = 0; index < 2; ++index) {
        framebuffers[index] = m_manager->GetFramebuffersPool()->CreateFramebuffer();
        colours[index] = NewTargetTexture(width, height, false);
        if (!depth || !framebuffers[index] || !colours[index]) {
            DropFramebuffers();
            return;
        }
        framebuffers[index]->AttachColorTexture(0, colours[index]);
        // Both framebuffers get the same depth texture: the sharpened path writes it through the
        // first and tests against it through the second.
        framebuffers[index]->AttachDepthTexture(depth);
        if (!framebuffers[index]->IsComplete()) {
            DropFramebuffers();
            return;
        }
    }
    m_depth = depth;
    m_framebuffer1 = framebuffers[0];
    m_framebuffer2 = framebuffers[1];
    m_colour1 = colours[0];
    m_colour2 = colours[1];
}

// A missing program, quad or texture skips the layer, so a scene without an overlay needs no
// special case. The unit goes to both the texture bind and the sampler uniform, and the two must
// agree. The active texture unit stays changed, which is why the render paths set it back to 0.
void PreviewScene::DrawLayer(const float* local, const float* world, QOpenGLTexture* texture, int unit)
{
    if (!m_imageProgram || !m_layerGeometry || !texture)
        return;
    m_imageProgram->bind();
    m_imageProgram->setUniformValue("local", FromColumnMajor(local));
    m_imageProgram->setUniformValue("world", FromColumnMajor(world));
    texture->bind(uint(unit));
    m_imageProgram->setUniformValue("slot0", unit);
    m_layerGeometry->Draw(GL_TRIANGLES, m_imageProgram);
    m_imageProgram->release();
}

void PreviewScene::Render()
{
    // Without framebuffers (never made, or incomplete) the frame is skipped.
    if (!m_framebuffer1 || !m_framebuffer2 || !ContextUsable())
        return;
    if (m_sharpen)
        RenderSharpened();
    else
        RenderPlain();
}

void PreviewScene::RenderPlain()
{
    QOpenGLFunctions* gl = m_manager->GetContext()->functions();
    VexaRender::IFramebuffersPool* pool = m_manager->GetFramebuffersPool();
    // With nothing to filter, the photo goes straight into the output framebuffer.
    pool->SetTarget(m_framebuffer2);
    // glClear obeys the depth mask, so writing has to be on for the depth to be cleared.
    gl->glDepthMask(GL_TRUE);
    gl->glClearColor(m_clearColour[0], m_clearColour[1], m_clearColour[2], m_clearColour[3]);
    gl->glClearDepthf(1.0f);
    gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // A mirroring matrix turns the quad's winding round, and culling could then drop it.
    gl->glDisable(GL_CULL_FACE);
    DrawLayer(m_local.data(), m_world.data(), m_imageTexture.Texture().get(), 0);
    // At the photo's own depth GL_LESS would reject the overlay, so it is drawn untested. With an
    // alpha of 0.25 the blend gives a quarter overlay and three quarters photo.
    gl->glDisable(GL_DEPTH_TEST);
    gl->glEnable(GL_BLEND);
    gl->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    DrawLayer(m_local.data() + 16, m_world.data() + 16, m_overlayTexture.Texture().get(), 1);
    pool->ResetTarget();
    // Leaves depth testing on and blending off for whatever draws next.
    gl->glEnable(GL_DEPTH_TEST);
    gl->glDepthFunc(GL_LESS);
    gl->glDisable(GL_BLEND);
    gl->glActiveTexture(GL_TEXTURE0);
}

// Needs two targets because a texture can't be sampled reliably while it is being drawn into: the
// photo is finished in the first colour texture before the filter reads it.
void PreviewScene::RenderSharpened()
{
    QOpenGLFunctions* gl = m_manager->GetContext()->functions();
    VexaRender::IFramebuffersPool* pool = m_manager->GetFramebuffersPool();
    gl->glDisable(GL_CULL_FACE);
    gl->glEnable(GL_DEPTH_TEST);
    gl->glDepthFunc(GL_LESS);
    gl->glDisable(GL_BLEND);

    // The photo and its depth.
    pool->SetTarget(m_framebuffer1);
    gl->glClearColor(m_clearColour[0], m_clearColour[1], m_clearColour[2], m_clearColour[3]);
    gl->glClearDepthf(1.0f);
    gl->glDepthMask(GL_TRUE);
    gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawLayer(m_local.data(), m_world.data(), m_imageTexture.Texture().get(), 0);

    // Sharpened where the photo lies (equal depth), the clear colour
    // elsewhere; the shared depth texture is only read.
    pool->SetTarget(m_framebuffer2);
    gl->glDepthMask(GL_FALSE);
    // The match is exact: the photo's matrix must leave its depth equal to the screen quad's, or
    // no pixel passes.
    gl->glDepthFunc(GL_EQUAL);
    // Colour alone is cleared, with the clear colour still set from the first pass; the photo's
    // outline lives in the depth texture and must survive.
    gl->glClear(GL_COLOR_BUFFER_BIT);
    if (m_sharpenProgram && m_screenGeometry) {
        m_sharpenProgram->bind();
        // Read at every sharpened render, so a new value takes effect without uploading the photo
        // again.
        m_sharpenProgram->setUniformValue("sharpness", m_engine ? m_engine->GetColorSettings().GetSharpness() : 0.0f);
        m_colour1->bind(2u);
        m_sharpenProgram->setUniformValue("slot0", 2);
        m_screenGeometry->Draw(GL_TRIANGLES, m_sharpenProgram);
        m_sharpenProgram->release();
    }

    // The mask overlay lies over the sharpened photo, itself unsharpened.
    gl->glDisable(GL_DEPTH_TEST);
    gl->glEnable(GL_BLEND);
    gl->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    DrawLayer(m_local.data() + 16, m_world.data() + 16, m_overlayTexture.Texture().get(), 1);

    pool->ResetTarget();
    gl->glEnable(GL_DEPTH_TEST);
    gl->glDepthFunc(GL_LESS);
    gl->glDisable(GL_BLEND);
    // Left off, the mask would keep a later glClear from resetting depth.
    gl->glDepthMask(GL_TRUE);
    gl->glActiveTexture(GL_TEXTURE0);
}

} // namespace VexaImgProc
