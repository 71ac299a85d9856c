#pragma once

#include "Sources/Mesh/Texturing/SeamBand.h"
#include "Sources/Mesh/TexturingTasks/OrbTexturingBaseTask.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class QOpenGLShaderProgram;

// The seam-blending renders in a view's texture space: texture-space
// triangles drawn white (the mask), seam edges drawn with the colours of
// the source image (the edge texture) and seam edges drawn white (the
// edge mask). Vertices are texture coordinates (u, v) in 0 .. 1; the
// read-back row r holds v = 1 - (r + 0.5) / H, the row r of a shot image
// stored from its top row.
//
// Calling order: PrepareShaders, CreateTarget, then per view pair
// SetInput, RenderPasses and the three getters; ReleaseTarget at the end.
//
// A source given with a key stays uploaded for later pairs with the same
// key (within a memory budget), until ForgetSource says its pixels changed.
class OrbPoissonBlendingRenderTask : public OrbTexturingBaseTask
{
public:
    enum Pass { kNoPass = 0, kMaskPass = 1, kEdgeTexturePass = 2, kEdgeMaskPass = 3 };

    explicit OrbPoissonBlendingRenderTask(bool onRenderThread);
    ~OrbPoissonBlendingRenderTask() override;

    // Builds the white and the textured program.
    bool PrepareShaders();
    // Sizes the three buffers to width x height x 4 bytes and creates an
    // RGBA8 target with a 24-bit depth buffer.
    bool CreateTarget(int width, int height);
    using OrbTexturingBaseTask::CreateTarget;
    // Triangle vertices: 4 floats each (u, v, 0, 1); edge vertices: 6 floats
    // each (u, v, 0, 1, texture u, texture v), two per seam segment. The
    // source has 4 bytes per pixel (B, G, R, A) and must have the target's
    // size; the arrays must stay alive until the next SetInput.
    bool SetInput(const float* triangleVertices, int triangleVertexCount, const float* edgeVertices,
                  int edgeVertexCount, const uint8_t* sourcePixels, int sourceWidth, int sourceHeight,
                  int sourceKey = -1);
    // The source of that key was written to: its next use uploads it again.
    void ForgetSource(int sourceKey);
    // The mask, edge texture and edge mask renders (the mask only when
    // asked: it depends on the triangles alone, which a caller may know to
    // be those of its last render); the selector is 0 after.
    void RenderPasses(bool withMask = true);
    // The mask when asked and one edge texture whose alpha byte is 255 on
    // the seam edges' pixels and 0 elsewhere (the edge mask read from
    // byte 3: EdgeMaskOf); the edge mask buffer is not rendered. One pass
    // less per pair than RenderPasses, the same pixels set. A region given
    // for a pass reads back only its pixels (see ReadOnlyRegion): the
    // caller looks at nothing else.
    void RenderSeamPasses(bool withMask, const ReadRegion* maskRegion = nullptr,
                          const ReadRegion* edgeRegion = nullptr);
    // RenderSeamPasses for several pairs of one target at once, their
    // edges given to SetInput together: the mask as there, then one edge
    // texture drawn inside `drawRegion`, each pair's region read into its
    // own buffer. Each buffer holds what the pair's own render would read
    // in its region when no pair's edges reach into another's region.
    void RenderSeamPassesFor(bool withMask, const ReadRegion* maskRegion, const ReadRegion& drawRegion,
                             const std::vector<ReadRegion>& edgeRegions,
                             const std::vector<std::vector<uint8_t>*>& edgeTextures);
    // A band window's pixels as a read-back region (rows counted from the
    // bottom).
    static ReadRegion RegionOf(const SeamBand::Window& window);
    // The edge mask inside a marked edge texture, for readers that test
    // byte 0 of each 4-byte pixel: the pointer sits on the alpha byte.
    static const uint8_t* EdgeMaskOf(const std::vector<uint8_t>& markedEdgeTexture)
    {
        return markedEdgeTexture.size() >= 4 ? markedEdgeTexture.data() + 3 : nullptr;
    }
    void OnPixels(const std::vector<unsigned char>& pixels) override;
    void ReleaseTarget() override;

    std::vector<uint8_t> GetMask() const { return m_mask; }
    std::vector<uint8_t> GetEdgeTexture() const { return m_edgeTexture; }
    std::vector<uint8_t> GetEdgeMask() const { return m_edgeMask; }
    // Hands the three renders over without a copy (the task keeps the
    // given vectors' room for its next passes).
    void TakeRenders(std::vector<uint8_t>& mask, std::vector<uint8_t>& edgeTexture, std::vector<uint8_t>& edgeMask)
    {
        m_mask.swap(mask);
        m_edgeTexture.swap(edgeTexture);
        m_edgeMask.swap(edgeMask);
    }
    void TakeEdgeTexture(std::vector<uint8_t>& edgeTexture) { m_edgeTexture.swap(edgeTexture); }
    void TakeMask(std::vector<uint8_t>& mask) { m_mask.swap(mask); }
    void TakeMaskAndEdgeTexture(std::vector<uint8_t>& mask, std::vector<uint8_t>& edgeTexture)
    {
        m_mask.swap(mask);
        m_edgeTexture.swap(edgeTexture);
    }
    void TakeEdgeRenders(std::vector<uint8_t>& edgeTexture, std::vector<uint8_t>& edgeMask)
    {
        m_edgeTexture.swap(edgeTexture);
        m_edgeMask.swap(edgeMask);
    }
    int GetPassSelector() const { return m_pass; }

    static const char* PlainVertexShader();
    static const char* WhiteFragmentShader();
    static const char* TexturedVertexShader();
    static const char* TexturedFragmentShader();

protected:
    void BuildScene(VexaRender::IRenderManager* manager);
    void ShowOnlyPart(size_t part);
    // The mask pass alone, read in the region (the whole frame without one).
    void RenderMaskPass(const ReadRegion* region);
    // The marked edge pass's switches in its render job: that part alone,
    // cleared to alpha 0; and the opaque clear back after.
    void BeginMarkedEdges();
    void EndMarkedEdges();
    // The pass's own vector: the read-back lands where the render is kept.
    std::vector<unsigned char>& ReadBackBuffer() override;
    std::vector<uint8_t>* PassTarget();
    std::shared_ptr<QOpenGLTexture> SourceTexture(VexaRender::IRenderManager* manager);
    void DropSourceTextures();

    std::vector<uint8_t> m_mask;
    std::vector<uint8_t> m_edgeTexture;
    std::vector<uint8_t> m_edgeMask;
    int m_pass = kNoPass;
    QString m_plainVertex, m_texturedVertex, m_whiteFragment, m_texturedFragment, m_markedTexturedFragment;
    std::shared_ptr<QOpenGLShaderProgram> m_whiteProgram;
    std::shared_ptr<QOpenGLShaderProgram> m_texturedProgram;
    std::shared_ptr<QOpenGLShaderProgram> m_markedProgram;
    std::shared_ptr<QOpenGLTexture> m_sourceTexture;
    const float* m_triangles = nullptr;
    int m_triangleCount = 0;
    const float* m_edges = nullptr;
    int m_edgeCount = 0;
    const uint8_t* m_source = nullptr;
    int m_sourceKey = -1;
    bool m_warnedIncomplete = false;
    // Uploaded sources by key, least recently used first; touched only in
    // render jobs but for m_staleKeys, which the caller fills between them.
    struct KeptSource
    {
        int key;
        std::shared_ptr<QOpenGLTexture> texture;
        size_t bytes;
    };
    std::vector<KeptSource> m_keptSources;
    std::vector<int> m_staleKeys;
    static constexpr size_t kKeptSourceBytes = size_t(256) << 20;
};
