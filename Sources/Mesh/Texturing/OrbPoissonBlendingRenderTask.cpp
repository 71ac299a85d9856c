/*
 * Draws texture-space triangles and seam lines into an offscreen target and reads the passes back
 * into byte buffers for a blend on the CPU. SetInput keeps the caller's pointers and builds one
 * scene object whose four parts are the possible draws; a pass shows one of them, and m_pass
 * decides which buffer its read-back lands in. GL work goes through Execute or the hooks of a
 * render, where the context is current. The programs must exist before SetInput, since the parts
 * take them while the scene is built, and the scene must exist before a render.
 */
#include "Sources/Mesh/Texturing/OrbPoissonBlendingRenderTask.h"

#include "Sources/Utils/LogHub/LogHub.h"

#include "render/core/IRenderManager.h"
#include "render/geometry/Geometry.h"
#include "render/geometrypool/GeometryPool.h"
#include "render/objects/RenderObjects.h"
#include "render/shaderspool/ShadersPool.h"
#include "render/system/RenderManager.h"
#include "render/texturepool/TexturePool.h"

#include <QOpenGLShaderProgram>
#include <QOpenGLTexture>

#include <algorithm>
#include <cstring>

namespace {

// GL values of the target and the draws.
constexpr int kRgba8 = 0x8058, kBgra = 0x80E1, kUnsignedByte = 0x1401;
constexpr int kDepth24 = 0x81A6, kDepthComponent = 0x1902, kUnsignedInt = 0x1405;
constexpr int kLines = 0x0001, kTriangles = 0x0004;
// Geometry layouts: 4 position floats; 4 position floats and 2 texture floats.
constexpr int kPositions = 2, kPositionsAndTexCoords = 18;

// Maps u and v from 0 .. 1 to clip space and turns v over: (0.25, 0.25) becomes (-0.5, 0.5). So v
// = 1 lands at clip -1, the row GL reads back first, which makes the read-back start at the
// image's v = 1 side.
const char kPlainVertex[] = "\n#version 130\n"
                            "attribute highp vec4 position;\n"
                            "\n"
                            "void main() \n"
                            "{\t\n"
                            "\tgl_Position =  vec4( 2.0 * position.x - 1.0, -2.0 * position.y + 1.0, 0.5, 1.0 );\n"
                            "}\n\n";
// Sets byte 0 of a covered pixel to 255 while the clear leaves it 0, so readers can test that one
// byte.
const char kWhiteFragment[] = "\n#version 130\n"
                              "void main() \n"
                              "{\n"
                              "\tgl_FragColor = vec4(1.0, 1.0, 1.0, 1.0);\n"
                              "}\n\n";
// The position formula must stay equal to the one in kPlainVertex: the textured and the white edge
// draws have to light the same pixels for the edge mask to fit the edge texture.
const char kTexturedVertex[] = "\n\n#version 130\n"
                               "attribute highp vec4 position;\n"
                               "attribute highp vec2 texCoord;\n"
                               "\n"
                               "varying highp vec2 outTexCoord;\n"
                               "\n"
                               "void main() \n"
                               "{\t\n"
                               "\toutTexCoord = texCoord;\n"
                               "\tgl_Position =  vec4( 2.0 * position.x - 1.0, -2.0 * position.y + 1.0, 0.5, 1.0 );\n"
                               "}\n\n";
// Keeps the source's own alpha. Over the opaque black clear, a black seam pixel then looks like an
// undrawn one, which is why this pass needs the separate white edge pass beside it.
const char kTexturedFragment[] = "\n#version 130\n"
                                 "\n"
                                 "varying vec2 outTexCoord;\n"
                                 "uniform sampler2D slot0;\n"
                                 "\n"
                                 "void main() \n"
                                 "{\n"
                                 "\tgl_FragColor = texture2D(slot0, outTexCoord);\n"
                                 "}\n\n";

// The edge texture whose alpha marks the drawn pixels: the pass clears to
// alpha 0, so one render gives both the neighbour's colours and the edge
// mask.
const char kMarkedTexturedFragment[] = "\n#version 130\n"
                                       "\n"
                                       "varying vec2 outTexCoord;\n"
                                       "uniform sampler2D slot0;\n"
                                       "\n"
                                       "void main() \n"
                                       "{\n"
                                       "\tgl_FragColor = vec4(texture2D(slot0, outTexCoord).rgb, 1.0);\n"
                                       "}\n\n";

} // namespace

const char* OrbPoissonBlendingRenderTask::PlainVertexShader() { return kPlainVertex; }
const char* OrbPoissonBlendingRenderTask::WhiteFragmentShader() { return kWhiteFragment; }
const char* OrbPoissonBlendingRenderTask::TexturedVertexShader() { return kTexturedVertex; }
const char* OrbPoissonBlendingRenderTask::TexturedFragmentShader() { return kTexturedFragment; }

OrbPoissonBlendingRenderTask::OrbPoissonBlendingRenderTask(bool onRenderThread)
    : OrbTexturingBaseTask(onRenderThread),
      m_plainVertex(QString::fromLatin1(kPlainVertex)),
      m_texturedVertex(QString::fromLatin1(kTexturedVertex)),
      m_whiteFragment(QString::fromLatin1(kWhiteFragment)),
      m_texturedFragment(QString::fromLatin1(kTexturedFragment)),
      m_markedTexturedFragment(QString::fromLatin1(kMarkedTexturedFragment))
{
}

OrbPoissonBlendingRenderTask::~OrbPoissonBlendingRenderTask()
{
    // The programs and the source texture are GL objects too: they go in
    // the same last job as the target.
    if (m_whiteProgram || m_texturedProgram || m_markedProgram || m_sourceTexture || !m_keptSources.empty())
        Execute([this](VexaRender::IRenderManager* manager) {
            // Deleting GL objects needs a current context, so this comes before the resets.
            manager->MakeCurrent();
            m_whiteProgram.reset();
            m_texturedProgram.reset();
            m_markedProgram.reset();
            DropSourceTextures();
            ReleaseJob(manager);
        });
    // Covers the case where the job did not run; after it did, these resets meet null pointers and
    // do nothing.
    m_whiteProgram.reset();
    m_texturedProgram.reset();
    m_markedProgram.reset();
    DropSourceTextures();
}

bool OrbPoissonBlendingRenderTask::PrepareShaders()
{
    // One job builds the three programs. Without a current context or a pool all of them become
    // null, which also drops those of an earlier call, and the job signals failure.
    return Execute([this](VexaRender::IRenderManager* manager) {
        VexaRender::IShadersPool* pool = manager->MakeCurrent() ? manager->GetShadersPool() : nullptr;
        m_whiteProgram = pool ? pool->CreateProgram(m_plainVertex, m_whiteFragment) : nullptr;
        m_texturedProgram = pool ? pool->CreateProgram(m_texturedVertex, m_texturedFragment) : nullptr;
        m_markedProgram = pool ? pool->CreateProgram(m_texturedVertex, m_markedTexturedFragment) : nullptr;
        SignalDone(m_whiteProgram && m_texturedProgram && m_markedProgram);
    });
}

bool OrbPoissonBlendingRenderTask::CreateTarget(int width, int height)
{
    // The product is taken in size_t because an int would overflow for large targets: 30000 x
    // 20000 x 4 is 2.4 billion. A size of zero or less gives empty buffers.
    const size_t bytes = width > 0 && height > 0 ? static_cast<size_t>(width) * static_cast<size_t>(height) * 4 : 0;
    m_mask.assign(bytes, 0);
    m_edgeTexture.assign(bytes, 0);
    m_edgeMask.assign(bytes, 0);
    const bool complete = OrbTexturingBaseTask::CreateTarget(width, height, kRgba8, kBgra, kUnsignedByte, kDepth24,
                                                             kDepthComponent, kUnsignedInt);
    // Logged once per task, so a caller that retries does not flood the log; the result still
    // tells of each failure.
    if (!complete && !m_warnedIncomplete) {
        m_warnedIncomplete = true;
        LogHub::Log(QStringLiteral("Texturing render target of %1 x %2 is not complete").arg(width).arg(height), false);
    }
    return complete;
}

bool OrbPoissonBlendingRenderTask::SetInput(const float* triangleVertices, int triangleVertexCount,
                                            const float* edgeVertices, int edgeVertexCount,
                                            const uint8_t* sourcePixels, int sourceWidth, int sourceHeight,
                                            int sourceKey)
{
    // Nothing is copied here: the job below reads the arrays through these pointers. The source's
    // size is also the size OnPixels expects of a read-back, so it has to be stored before a pass
    // runs.
    m_sourceKey = sourceKey;
    m_triangles = triangleVertices;
    m_triangleCount = std::max(0, triangleVertexCount);
    m_edges = edgeVertices;
    m_edgeCount = std::max(0, edgeVertexCount);
    m_source = sourcePixels;
    m_targetWidth = sourceWidth;
    m_targetHeight = sourceHeight;
    return Execute([this](VexaRender::IRenderManager* manager) { BuildScene(manager); });
}

void OrbPoissonBlendingRenderTask::BuildScene(VexaRender::IRenderManager* manager)
{
    // The old scene goes first, so a failure further down leaves no scene and ShowOnlyPart has
    // nothing to switch, rather than drawing the previous pair again.
    m_scene.reset();
    m_sourceTexture.reset();
    if (!manager->MakeCurrent()) {
        SignalDone(false);
        return;
    }
    std::shared_ptr<VexaRender::IScene> scene = manager->GetScenesPool()->CreateScene();
    std::shared_ptr<VexaRender::IRenderObject> object = manager->GetRenderObjectsPool()->CreateObject();
    std::shared_ptr<VexaRender::IGeometry> triangles = manager->GetGeometryPool()->NewGeometry();
    std::shared_ptr<VexaRender::IGeometry> edges = manager->GetGeometryPool()->NewGeometry();
    if (!scene || !object || !triangles || !edges) {
        SignalDone(false);
        return;
    }
    scene->AddObject(object);
    // A missing or empty list leaves its geometry unbuilt, but its parts are still added below, so
    // the part numbers do not shift.
    if (m_triangles && m_triangleCount > 0)
        triangles->Build(kPositions, m_triangleCount, m_triangles, 0, 0, nullptr);
    if (m_edges && m_edgeCount > 0)
        edges->Build(kPositionsAndTexCoords, m_edgeCount, m_edges, 0, 0, nullptr);

    if (m_source && m_targetWidth > 0 && m_targetHeight > 0)
        m_sourceTexture = SourceTexture(manager);

    auto addPart = [&](const std::shared_ptr<QOpenGLShaderProgram>& program,
                       const std::shared_ptr<VexaRender::IGeometry>& geometry, int primitive) {
        VexaRender::IRenderPart* part = object->AddPart();
        part->SetShader(program);
        part->SetGeometry(geometry);
        part->SetPrimitive(primitive);
        // Texture-space triangles come in either winding.
        part->GetRenderState().cullingEnabled = 0;
        return part;
    };
    // The order is a contract: parts 0, 1 and 2 are the mask, edge texture and edge mask that
    // RenderPasses picks by index, and part 3 is the marked edge draw of BeginMarkedEdges. A new
    // part belongs at the end.
    addPart(m_whiteProgram, triangles, kTriangles);
    addPart(m_texturedProgram, edges, kLines)->SetTexture(0, m_sourceTexture);
    addPart(m_whiteProgram, edges, kLines);
    addPart(m_markedProgram, edges, kLines)->SetTexture(0, m_sourceTexture);

    // Opaque black is the resting clear colour. The marked edge pass changes its alpha for one
    // render and puts it back.
    scene->SetClearEnabled(true);
    scene->SetClearColorEnabled(true);
    scene->SetClearDepthEnabled(true);
    scene->SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // Set last, so m_scene is either null or complete with its four parts.
    m_scene = scene;
    SignalDone(true);
}

std::shared_ptr<QOpenGLTexture> OrbPoissonBlendingRenderTask::SourceTexture(VexaRender::IRenderManager* manager)
{
    // Forgotten keys are dropped before the lookup, or a source whose pixels changed would be
    // found again with its old texture. It happens here because the textures should be released
    // inside a render job.
    for (int key : m_staleKeys)
        m_keptSources.erase(std::remove_if(m_keptSources.begin(), m_keptSources.end(),
                                           [key](const KeptSource& kept) { return kept.key == key; }),
                            m_keptSources.end());
    m_staleKeys.clear();
    const size_t bytes = static_cast<size_t>(m_targetWidth) * static_cast<size_t>(m_targetHeight) * 4;
    if (m_sourceKey >= 0) {
        const auto kept = std::find_if(m_keptSources.begin(), m_keptSources.end(), [this](const KeptSource& k) {
            return k.key == m_sourceKey;
        });
        if (kept != m_keptSources.end()) {
            // Copied before the erase, which invalidates the iterator. Putting the entry back at
            // the end marks it as the most recently used; on a size mismatch it stays out and a
            // new upload follows.
            KeptSource found = *kept;
            m_keptSources.erase(kept);
            // Same key, other size: the caller's pixels are not what was kept.
            if (found.bytes == bytes && found.texture->width() == m_targetWidth
                && found.texture->height() == m_targetHeight) {
                m_keptSources.push_back(found);
                return found.texture;
            }
        }
    }
    std::shared_ptr<QOpenGLTexture> texture = manager->GetTexturePool()->CreateTexture(QOpenGLTexture::Target2D);
    if (!texture)
        return texture;
    // Size and format have to be set before allocateStorage, which fixes them for the texture's
    // life.
    texture->setSize(m_targetWidth, m_targetHeight, 1);
    texture->setFormat(QOpenGLTexture::RGBA8_UNorm);
    texture->allocateStorage(QOpenGLTexture::BGRA, QOpenGLTexture::UInt8);
    // Nearest filtering hands a texel's colour over unmixed, so the seam gets colours that occur
    // in the source.
    texture->setMinMagFilters(QOpenGLTexture::Nearest, QOpenGLTexture::Nearest);
    texture->setWrapMode(QOpenGLTexture::ClampToEdge);
    texture->setData(QOpenGLTexture::BGRA, QOpenGLTexture::UInt8, m_source);
    if (m_sourceKey >= 0 && bytes <= kKeptSourceBytes) {
        size_t total = bytes;
        for (const KeptSource& kept : m_keptSources)
            total += kept.bytes;
        size_t dropped = 0;
        // The total already counts the new source, and the oldest entries go until it fits.
        // Sources of 4096 x 4096 take 64 MiB, so four fill the 256 MiB budget and a fifth pushes
        // out the first. The loop ends within the budget because a source larger than it was
        // refused above.
        while (total > kKeptSourceBytes && dropped < m_keptSources.size())
            total -= m_keptSources[dropped++].bytes;
        m_keptSources.erase(m_keptSources.begin(), m_keptSources.begin() + static_cast<std::ptrdiff_t>(dropped));
        m_keptSources.push_back({m_sourceKey, texture, bytes});
    }
    return texture;
}

// Only queues the key; the texture goes when SourceTexture next runs. A key that is not kept, or
// is queued twice, matches nothing there. The scene already built keeps its texture until the next
// SetInput.
void OrbPoissonBlendingRenderTask::ForgetSource(int sourceKey) { m_staleKeys.push_back(sourceKey); }

void OrbPoissonBlendingRenderTask::DropSourceTextures()
{
    // With no texture kept there is nothing left to forget, so the queued keys go too. Callers
    // that still hold GL textures should run this with the context current.
    m_sourceTexture.reset();
    m_keptSources.clear();
    m_staleKeys.clear();
}

void OrbPoissonBlendingRenderTask::ReleaseTarget()
{
    // The uploaded sources go with the target, so a keyed source is uploaded again afterwards. The
    // programs stay.
    Execute([this](VexaRender::IRenderManager* manager) {
        manager->MakeCurrent();
        DropSourceTextures();
        ReleaseJob(manager);
    });
}

void OrbPoissonBlendingRenderTask::ShowOnlyPart(size_t shown)
{
    // Numbers follow the order of the addPart calls in BuildScene. A number past the last part
    // hides them all.
    if (!m_scene || m_scene->ObjectCount() == 0)
        return;
    std::shared_ptr<VexaRender::IRenderObject> object = m_scene->GetObject(0);
    for (size_t i = 0; object && i < object->PartCount(); ++i)
        object->GetPart(i)->SetVisible(i == shown);
}

void OrbPoissonBlendingRenderTask::RenderPasses(bool withMask)
{
    const Pass passes[] = {kMaskPass, kEdgeTexturePass, kEdgeMaskPass};
    // Index i is both the place in passes and the part's number. Without the mask the loop starts
    // at 1 and m_mask keeps what it held.
    for (size_t i = withMask ? 0 : 1; i < 3; ++i) {
        // Must be set before the render, since ReadBackBuffer and OnPixels choose their vector by
        // it.
        m_pass = passes[i];
        // The parts belong to the render thread: switch them in a job.
        Execute([this, i](VexaRender::IRenderManager*) {
            ShowOnlyPart(i);
            SignalDone(true);
        });
        RenderAndRead();
    }
    // From here on a read-back goes to the base class's buffer and leaves the three renders alone.
    m_pass = kNoPass;
}

void OrbPoissonBlendingRenderTask::RenderSeamPasses(bool withMask, const ReadRegion* maskRegion,
                                                    const ReadRegion* edgeRegion)
{
    // The parts belong to the render thread: each render switches them in
    // its own job, one round trip per pass.
    if (withMask)
        RenderMaskPass(maskRegion);
    m_pass = kEdgeTexturePass;
    if (edgeRegion)
        ReadOnlyRegion(*edgeRegion);
    OrbTexturingBaseTask::RenderAndRead([this] { BeginMarkedEdges(); }, [this] { EndMarkedEdges(); });
    // The region is a setting that outlasts the call, so it is put back for later renders.
    ReadWholeFrames();
    m_pass = kNoPass;
}

void OrbPoissonBlendingRenderTask::RenderMaskPass(const ReadRegion* region)
{
    // The selector is left on the mask pass; both callers set the next one themselves.
    m_pass = kMaskPass;
    if (region)
        ReadOnlyRegion(*region);
    else
        ReadWholeFrames();
    OrbTexturingBaseTask::RenderAndRead([this] { ShowOnlyPart(0); }, {});
    ReadWholeFrames();
}

void OrbPoissonBlendingRenderTask::BeginMarkedEdges()
{
    // The clear's alpha of 0 is what makes byte 3 a mask: a drawn pixel reads back as B, G, R, 255
    // and an undrawn one as 0, 0, 0, 0.
    ShowOnlyPart(3);
    if (m_scene)
        m_scene->SetClearColor(0.0f, 0.0f, 0.0f, 0.0f);
}

void OrbPoissonBlendingRenderTask::EndMarkedEdges()
{
    // RenderPasses uses the same scene and expects the opaque clear.
    if (m_scene)
        m_scene->SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
}

OrbTexturingBaseTask::ReadRegion OrbPoissonBlendingRenderTask::RegionOf(const SeamBand::Window& window)
{
    // A window's top row is the read-back's lowest.
    ReadRegion region;
    // Only the names change sides, not the values: window rows 10 to 30 become bottom 10 and top
    // 30. No image height is needed because the vertex shader has already turned v over.
    region.left = window.left;
    region.right = window.right;
    region.bottom = window.top;
    region.top = window.bottom;
    return region;
}

void OrbPoissonBlendingRenderTask::RenderSeamPassesFor(bool withMask, const ReadRegion* maskRegion,
                                                       const ReadRegion& drawRegion,
                                                       const std::vector<ReadRegion>& edgeRegions,
                                                       const std::vector<std::vector<uint8_t>*>& edgeTextures)
{
    if (withMask)
        RenderMaskPass(maskRegion);
    m_pass = kEdgeTexturePass;
    // Regions and buffers go together by index. The hooks run around the one draw, so the edges of
    // all pairs share a single render.
    RenderAndReadRegions([this] { BeginMarkedEdges(); }, [this] { EndMarkedEdges(); }, drawRegion, edgeRegions,
                         edgeTextures);
    m_pass = kNoPass;
}

std::vector<uint8_t>* OrbPoissonBlendingRenderTask::PassTarget()
{
    // Null outside a pass, which both callers take as a sign to leave the three renders alone.
    return m_pass == kMaskPass          ? &m_mask
         : m_pass == kEdgeTexturePass ? &m_edgeTexture
         : m_pass == kEdgeMaskPass    ? &m_edgeMask
                                      : nullptr;
}

std::vector<unsigned char>& OrbPoissonBlendingRenderTask::ReadBackBuffer()
{
    // Handing out the pass's own vector lets the read-back land there directly and saves a copy of
    // the frame; OnPixels recognises this case by the address.
    std::vector<uint8_t>* target = PassTarget();
    return target ? *target : OrbTexturingBaseTask::ReadBackBuffer();
}

void OrbPoissonBlendingRenderTask::OnPixels(const std::vector<unsigned char>& pixels)
{
    std::vector<uint8_t>* target = PassTarget();
    if (!target || m_targetWidth <= 0 || m_targetHeight <= 0)
        return;
    // A 100 x 50 source, for example, needs a read-back of 20000 bytes.
    const size_t bytes = static_cast<size_t>(m_targetWidth) * static_cast<size_t>(m_targetHeight) * 4;
    if (&pixels == target) {
        // Read in place. A target of another size than the source gave no
        // render of the source's size: an empty one says so, where stale
        // bytes would pass for this pair's.
        if (pixels.size() < bytes)
            target->clear();
        else
            target->resize(bytes);
        return;
    }
    // A source larger than the target would read past the read-back.
    if (pixels.size() < bytes)
        return;
    // Reached when the pixels came in another buffer; bytes beyond the source's size are left out.
    target->assign(pixels.begin(), pixels.begin() + static_cast<std::ptrdiff_t>(bytes));
}
