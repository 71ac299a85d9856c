#pragma once

#include "render/scheduler/IScheduler.h"

#include <QVector3D>
#include <QVector4D>

#include <cstdint>
#include <memory>
#include <vector>

class OrbFusion;
class OrbMesh;
class QOpenGLTexture;
class RecMesh2;
class TexturedMesh;
struct FusionShot;

namespace VexaRender {

class IGeometry;
class IRenderManager;

// One vertex of the solid lists, as vertex format 26 reads it: position
// (w = 1), normal (w = 0), texture coordinate (u, 1 - v).
struct RenderVertex
{
    float position[4];
    float normal[4];
    float texCoord[2];
};
static_assert(sizeof(RenderVertex) == 40, "the geometry stride");

// A source picture of one texture list: 4 bytes per pixel (B, G, R, A),
// rows from the top. The pixels need to live only while a load runs.
struct ShotImage
{
    int64_t width = 0;
    int64_t height = 0;
    int32_t reserved = 0;
    const uint8_t* pixels = nullptr;
    int64_t extra = 0;
};

// The GPU copy of one mesh: a triangle list per texture, each with its shot
// texture, and a line geometry of every face's edges. Loaded once on the
// thread that owns the render context; afterwards it keeps only the GPU
// objects, the bounds and the shot records.
class MeshRenderResources
{
public:
    // The manager is not owned and outlives the resources.
    explicit MeshRenderResources(IRenderManager* manager);
    ~MeshRenderResources();
    MeshRenderResources(const MeshRenderResources&) = delete;
    MeshRenderResources& operator=(const MeshRenderResources&) = delete;

    // The fusion's mesh with one list per decoded shot, flipped to the
    // renderer's axes. Reads the shot list without a lock: call it only once
    // the fusion's mesh (event 6) or texturing (event 8) has finished.
    // Nothing happens without a fusion or its preset.
    void LoadFusion(const OrbFusion* fusion, int downscale);
    // A component mesh with the pictures of its shots (list t + 1 for tag t).
    void LoadShotRecords(const RecMesh2& mesh, const std::vector<FusionShot>& records, int downscale);
    void LoadTexturedMesh(const TexturedMesh& texturedMesh, int downscale, bool flip);

    // The steps of a load, open for the loaders above and their tests.
    void BuildFromOrbMesh(const OrbMesh& mesh, int listCount, bool flip);
    void BuildFromRecMesh(const RecMesh2& mesh);
    void Upload();
    void SetShots(std::vector<ShotImage> shots) { m_shots = std::move(shots); }
    void SetTextureDownscale(int downscale) { m_textureDownscale = downscale; }

    bool IsTextured() const { return m_textured; }
    int GetTextureDownscale() const { return m_textureDownscale; }
    const std::vector<std::vector<RenderVertex>>& VertexLists() const { return m_vertexLists; }
    const std::vector<QVector4D>& WirePositions() const { return m_wirePositions; }
    const std::vector<uint32_t>& WireIndices() const { return m_wireIndices; }
    const std::vector<std::shared_ptr<IGeometry>>& SolidGeometries() const { return m_solidGeometries; }
    const std::shared_ptr<IGeometry>& LinesGeometry() const { return m_linesGeometry; }
    const std::vector<std::shared_ptr<QOpenGLTexture>>& Textures() const { return m_textures; }
    const std::vector<ShotImage>& Shots() const { return m_shots; }
    QVector3D GetBoundsMin() const { return m_boundsMin; }
    QVector3D GetBoundsMax() const { return m_boundsMax; }
    bool HasBounds() const;
    std::shared_ptr<TaskUserData> UserData() const { return m_userData; }

    // Geometry layouts (Geometry::Build flags): position, normal and one
    // texture coordinate for the solid lists; position only for the lines.
    static constexpr int SolidVertexFormat = 26;
    static constexpr int WireVertexFormat = 2;

private:
    void ClearLists();
    void ResetBounds();
    void AddToBounds(const QVector3D& point);
    void AppendWireFace(const QVector3D (&corners)[3]);
    void AppendTexture(const ShotImage& shot);
    void ReleaseGpuObjects();

    IRenderManager* m_manager;
    bool m_textured = false;
    int m_textureDownscale = 0;
    std::vector<std::vector<RenderVertex>> m_vertexLists;
    std::vector<QVector4D> m_wirePositions;
    std::vector<uint32_t> m_wireIndices;
    std::vector<std::shared_ptr<IGeometry>> m_solidGeometries;
    std::shared_ptr<IGeometry> m_linesGeometry;
    std::vector<std::shared_ptr<QOpenGLTexture>> m_textures;
    QVector3D m_boundsMin{1, 1, 1};
    QVector3D m_boundsMax{-1, -1, -1};
    std::shared_ptr<TaskUserData> m_userData;
    std::vector<ShotImage> m_shots;
};

} // namespace VexaRender
