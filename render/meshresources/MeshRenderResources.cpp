/*
 * Converts a mesh and its pictures into triangle lists on the CPU, then into GPU geometries and
 * textures. Each loader keeps the same order: fill m_shots and m_textureDownscale, build the
 * lists, then call Upload. The order matters, because BuildFromRecMesh sizes its lists from
 * m_shots and Upload takes the picture for list i from m_shots[i]. The builders also collect the
 * edges and the bounds. Upload replaces the earlier GPU objects and empties the CPU lists, so
 * those can be read only between a build and its upload.
 */
#include "render/meshresources/MeshRenderResources.h"

#include "Sources/Mesh/Fusion/FusionShot.h"
#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "Sources/Mesh/MeshFiles/TexturedObjWriter.h"
#include "Sources/Mesh/OrbMesh/OrbMesh.h"
#include "Sources/Mesh/RecMesh2/RecMesh2.h"
#include "Sources/Mesh/TextureAtlas/TexturedMesh.h"
#include "render/core/IRenderManager.h"
#include "render/core/RenderRegistry.h"
#include "render/geometry/Geometry.h"
#include "render/geometrypool/GeometryPool.h"
#include "render/texturepool/TexturePool.h"

#include <QImage>
#include <QOpenGLTexture>

#include <algorithm>
#include <cstring>

namespace VexaRender {

namespace {

constexpr int kGlUnsignedInt = 0x1405;

// (u, v) as stored: the source's (u, 1 - v), or (0, 0) for a corner that
// has no coordinate.
RenderVertex MakeVertex(const QVector3D& position, const QVector3D& normal, float u, float v)
{
    RenderVertex vertex{};
    vertex.position[0] = position.x();
    vertex.position[1] = position.y();
    vertex.position[2] = position.z();
    vertex.position[3] = 1.0f;
    vertex.normal[0] = normal.x();
    vertex.normal[1] = normal.y();
    vertex.normal[2] = normal.z();
    vertex.normal[3] = 0.0f;
    vertex.texCoord[0] = u;
    vertex.texCoord[1] = v;
    return vertex;
}

// Mesh indices are signed, so the sign is tested before the cast; -1 and an index equal to the
// size are both rejected.
template <typename Array>
bool Within(int64_t index, const Array& array)
{
    return index >= 0 && static_cast<size_t>(index) < array.size();
}

// The list a face with texture index `tag` goes to: t + 1 while that list
// exists, else list 0, which is drawn untextured.
int ListOf(int32_t tag, bool perTexture, size_t listCount)
{
    // With three lists, tag 1 gives list 2, while tag 2 would need list 3 and falls back to 0. The
    // sum is done in size_t, so even the largest tag does not overflow.
    if (!perTexture || tag < 0 || static_cast<size_t>(tag) + 1 >= listCount)
        return 0;
    return tag + 1;
}

} // namespace

MeshRenderResources::MeshRenderResources(IRenderManager* manager)
    : m_manager(manager)
    , m_userData(std::make_shared<TaskUserData>())
{
    m_userData->owner = this;
}

MeshRenderResources::~MeshRenderResources()
{
    ReleaseGpuObjects();
}

void MeshRenderResources::ReleaseGpuObjects()
{
    // With nothing uploaded the context is left alone, as on the first Upload or when an object
    // that never loaded is destroyed.
    if (m_solidGeometries.empty() && !m_linesGeometry && m_textures.empty())
        return;
    // Buffers and textures are freed in the context they were made in.
    EnsureCurrent(m_manager);
    m_solidGeometries.clear();
    m_linesGeometry.reset();
    m_textures.clear();
}

bool MeshRenderResources::HasBounds() const
{
    // A minimum above the maximum on any axis marks an empty box, which is what ResetBounds sets
    // up with 1 and -1. A single point, where both are equal, counts as bounds.
    return m_boundsMin.x() <= m_boundsMax.x() && m_boundsMin.y() <= m_boundsMax.y()
        && m_boundsMin.z() <= m_boundsMax.z();
}

void MeshRenderResources::ResetBounds()
{
    m_boundsMin = QVector3D(1, 1, 1);
    m_boundsMax = QVector3D(-1, -1, -1);
}

void MeshRenderResources::AddToBounds(const QVector3D& point)
{
    // The first point replaces the empty markers instead of merging with them; merged, a lone
    // point (5, 5, 5) would give a box from 1 to 5.
    if (!HasBounds()) {
        m_boundsMin = m_boundsMax = point;
        return;
    }
    for (int axis = 0; axis < 3; ++axis) {
        m_boundsMin[axis] = std::min(m_boundsMin[axis], point[axis]);
        m_boundsMax[axis] = std::max(m_boundsMax[axis], point[axis]);
    }
}

void MeshRenderResources::ClearLists()
{
    m_vertexLists.clear();
    m_wirePositions.clear();
    m_wireIndices.clear();
    m_textured = false;
    ResetBounds();
}

void MeshRenderResources::AppendWireFace(const QVector3D (&corners)[3])
{
    // Read before the corners are added, so it is the index of this face's first corner. Faces
    // share no positions: the second face starts at 3 and adds the edges 3-4, 4-5 and 5-3.
    const auto first = static_cast<uint32_t>(m_wirePositions.size());
    for (const QVector3D& corner : corners) {
        m_wirePositions.emplace_back(corner, 1.0f);
        AddToBounds(corner);
    }
    const uint32_t edges[6] = {first, first + 1, first + 1, first + 2, first + 2, first};
    m_wireIndices.insert(m_wireIndices.end(), std::begin(edges), std::end(edges));
}

void MeshRenderResources::BuildFromOrbMesh(const OrbMesh& mesh, int listCount, bool flip)
{
    ClearLists();
    if (mesh.Faces().empty())
        return;
    const auto& positions = mesh.Positions();
    const auto& normals = mesh.Normals();
    const auto& texCoords = mesh.TexCoords();
    const auto& vertices = mesh.Vertices();

    // Fewer than two lists, or a mesh without coordinates, gives a single untextured list.
    // Otherwise list 0 takes the faces whose tag names no usable list.
    m_textured = listCount >= 2 && !texCoords.empty();
    m_vertexLists.resize(m_textured ? static_cast<size_t>(listCount) : 1);
    // Negating y and z together is a half turn about the x axis and not a mirroring, so the
    // winding of the faces is kept. Normals take the same sign to stay matched to the positions.
    const float sign = flip ? -1.0f : 1.0f;

    for (size_t f = 0; f < mesh.Faces().size(); ++f) {
        // Deleted faces are gone from the mesh; only compaction has not
        // dropped them yet.
        if (mesh.IsFaceDeleted(f))
            continue;
        const OrbMesh::Face& face = mesh.Faces()[f];
        const int list = ListOf(face.tag, m_textured, m_vertexLists.size());
        const bool faceTextured = m_textured && face.tag >= 0 && list > 0;
        QVector3D corners[3];
        for (int c = 0; c < 3; ++c) {
            const int32_t v = face.corner[c];
            QVector3D position, normal;
            float u = 0.0f, t = 0.0f;
            // A bad index does not drop the corner: whatever it should have supplied stays zero.
            // Each face thus still adds three vertices, which a plain triangle list needs to stay
            // aligned.
            if (Within(v, vertices)) {
                const OrbMesh::Vertex& vertex = vertices[static_cast<size_t>(v)];
                if (Within(vertex.position, positions)) {
                    const auto& p = positions[static_cast<size_t>(vertex.position)];
                    position = QVector3D(p[0], sign * p[1], sign * p[2]);
                }
                if (Within(vertex.normal, normals)) {
                    const auto& n = normals[static_cast<size_t>(vertex.normal)];
                    normal = QVector3D(n[0], sign * n[1], sign * n[2]);
                }
                if (faceTextured && Within(vertex.texCoord, texCoords)) {
                    const auto& uv = texCoords[static_cast<size_t>(vertex.texCoord)];
                    u = uv.u;
                    t = 1.0f - uv.v;
                }
            }
            corners[c] = position;
            m_vertexLists[static_cast<size_t>(list)].push_back(MakeVertex(position, normal, u, t));
        }
        AppendWireFace(corners);
    }
}

void MeshRenderResources::BuildFromRecMesh(const RecMesh2& mesh)
{
    ClearLists();
    if (mesh.FaceCount() <= 0)
        return;
    // m_shots has to be set before this runs. No shots give one untextured list, one shot gives
    // one textured list for all faces, and from two shots on the tag picks the list.
    const size_t shotCount = m_shots.size();
    m_textured = shotCount >= 1 && mesh.HasTexCoords();
    const bool perShot = m_textured && shotCount > 1;
    m_vertexLists.resize(m_textured ? shotCount : 1);

    for (int32_t f = 0; f < mesh.FaceCount(); ++f) {
        const RecMesh2::Face& face = mesh.GetFace(f);
        const int list = ListOf(face.tag, perShot, m_vertexLists.size());
        // With one shot every face draws from list 0 and its texture.
        const bool faceTextured = m_textured && face.tag >= 0 && (list > 0 || !perShot);
        QVector3D corners[3];
        for (int c = 0; c < 3; ++c) {
            const vmesh::Float3 p = mesh.CornerPosition(f, c);
            const vmesh::Float3 n = mesh.CornerNormal(f, c);
            const QVector3D position(p[0], p[1], p[2]);
            float u = 0.0f, t = 0.0f;
            const int32_t texCoord = face.corners[c].texCoord;
            if (faceTextured && texCoord >= 0 && texCoord < mesh.TexCoordCount()) {
                u = mesh.GetTexCoord(texCoord).u;
                t = 1.0f - mesh.GetTexCoord(texCoord).v;
            }
            corners[c] = position;
            m_vertexLists[static_cast<size_t>(list)].push_back(
                MakeVertex(position, QVector3D(n[0], n[1], -n[2]), u, t));
        }
        AppendWireFace(corners);
    }
}

void MeshRenderResources::AppendTexture(const ShotImage& shot)
{
    // A skipped shot makes m_textures shorter, and MeshRenderObject::Build uses the textures only
    // when their count equals that of the geometries.
    if (shot.width <= 0 || shot.height <= 0 || !shot.pixels)
        return;
    ITexturePool* pool = m_manager ? m_manager->GetTexturePool() : nullptr;
    if (!pool)
        return;
    QImage image(static_cast<int>(shot.width), static_cast<int>(shot.height), QImage::Format_RGBA8888);
    if (image.isNull())
        return;
    const size_t rowBytes = static_cast<size_t>(shot.width) * 4;
    // Source rows are packed at width * 4 bytes, 2560 for 640 pixels, and are copied one by one
    // into the image's own scan lines. Alpha is overwritten, so the texture is opaque whatever the
    // source holds.
    for (int y = 0; y < image.height(); ++y) {
        uchar* row = image.scanLine(y);
        std::memcpy(row, shot.pixels + rowBytes * static_cast<size_t>(y), rowBytes);
        for (size_t x = 0; x < rowBytes; x += 4) {
            std::swap(row[x], row[x + 2]); // B, G, R, A to R, G, B, A
            row[x + 3] = 255;
        }
    }
    // Values below 2 keep the full size. A width of 3 with a downscale of 4 divides to 0 and is
    // raised to 1.
    if (m_textureDownscale >= 2) {
        // At least one texel on each side: a texture of no size cannot exist.
        const int width = std::max(1, image.width() / m_textureDownscale);
        const int height = std::max(1, image.height() / m_textureDownscale);
        // Smooth scaling may return another pixel format, so the result is converted back before
        // it goes to the pool.
        image = image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                    .convertToFormat(QImage::Format_RGBA8888);
    }
    if (auto texture = pool->CreateTextureFromImage(image, QOpenGLTexture::GenerateMipMaps))
        m_textures.push_back(std::move(texture));
}

void MeshRenderResources::Upload()
{
    // The new geometries and textures are appended below, so without this a second load would add
    // to the first one.
    ReleaseGpuObjects();
    IGeometryPool* geometries = m_manager ? m_manager->GetGeometryPool() : nullptr;
    bool anyList = false;
    for (size_t i = 0; i < m_vertexLists.size(); ++i) {
        const std::vector<RenderVertex>& list = m_vertexLists[i];
        // An empty list takes neither a geometry nor a texture, which keeps the two vectors in
        // step: with lists 0 and 2 filled, list 2 becomes entry 1 in both.
        if (list.empty())
            continue;
        anyList = true;
        if (geometries) {
            if (std::shared_ptr<IGeometry> geometry = geometries->NewGeometry()) {
                // No indices are passed, because the builders store each corner separately and in
                // drawing order.
                geometry->Build(SolidVertexFormat, static_cast<int>(list.size()), list.data(), 0, 0, nullptr);
                m_solidGeometries.push_back(std::move(geometry));
            }
        }
        // A list without a shot gets no texture; the object then binds none.
        if (m_textured && i < m_shots.size())
            AppendTexture(m_shots[i]);
    }
    if (anyList && geometries && !m_wirePositions.empty() && !m_wireIndices.empty()) {
        if (std::shared_ptr<IGeometry> lines = geometries->NewGeometry()) {
            lines->Build(WireVertexFormat, static_cast<int>(m_wirePositions.size()), m_wirePositions.data(),
                         static_cast<int>(m_wireIndices.size()), kGlUnsignedInt, m_wireIndices.data());
            m_linesGeometry = std::move(lines);
        }
    }
    // clear() would keep the capacity; swapping with an empty temporary gives the memory back.
    std::vector<std::vector<RenderVertex>>().swap(m_vertexLists);
    std::vector<QVector4D>().swap(m_wirePositions);
    std::vector<uint32_t>().swap(m_wireIndices);
}

void MeshRenderResources::LoadFusion(const OrbFusion* fusion, int downscale)
{
    if (!fusion || !fusion->GetPreset())
        return;
    std::vector<ShotImage> shots;
    for (int i = 0; i < fusion->GetShotCount(); ++i) {
        const vmesh::ShotImage* shot = fusion->GetShot(i);
        if (!shot)
            continue;
        ShotImage image;
        // A negative size becomes 0, which AppendTexture skips.
        image.width = std::max<int64_t>(0, shot->width);
        image.height = std::max<int64_t>(0, shot->height);
        image.pixels = shot->pixels;
        image.extra = fusion->GetShotByteCount(i);
        shots.push_back(image);
    }
    m_shots = std::move(shots);
    m_textureDownscale = downscale;
    BuildFromOrbMesh(*fusion->GetMesh(), fusion->GetShotCount(), true);
    Upload();
}

void MeshRenderResources::LoadShotRecords(const RecMesh2& mesh, const std::vector<FusionShot>& records, int downscale)
{
    std::vector<ShotImage> shots;
    shots.reserve(records.size());
    for (const FusionShot& record : records) {
        ShotImage image;
        // Kept in 64 bits for the size check below: 40000 by 40000 pixels of 4 bytes is
        // 6400000000, more than 32 bits can hold.
        image.width = std::max<int32_t>(0, record.Width());
        image.height = std::max<int32_t>(0, record.Height());
        // Only raw pixels of the full size make a picture; anything shorter
        // (a compressed shot, a damaged record) would be read past its end.
        const bool raw = !record.IsCompressed()
            && static_cast<int64_t>(record.data.size()) >= image.width * image.height * 4;
        // An unusable record stays in the list with null pixels instead of being left out, so the
        // later shots keep the index that their list expects.
        image.pixels = raw && !record.data.empty() ? record.data.data() : nullptr;
        image.extra = record.DataLength();
        shots.push_back(image);
    }
    m_shots = std::move(shots);
    m_textureDownscale = downscale;
    BuildFromRecMesh(mesh);
    Upload();
}

void MeshRenderResources::LoadTexturedMesh(const TexturedMesh& texturedMesh, int downscale, bool flip)
{
    std::vector<ShotImage> shots;
    // Each texture index gets an entry, even one whose size is clamped to 0, so m_shots[i] stays
    // the picture of list i.
    for (int i = 0; i < texturedMesh.GetTextureCount(); ++i) {
        ShotImage image;
        image.width = std::max<int64_t>(0, texturedMesh.GetTextureWidth(i));
        image.height = std::max<int64_t>(0, texturedMesh.GetTextureHeight(i));
        image.pixels = texturedMesh.GetTextureData(i);
        image.extra = texturedMesh.GetTextureParam(i);
        shots.push_back(image);
    }
    m_shots = std::move(shots);
    m_textureDownscale = downscale;
    BuildFromOrbMesh(texturedMesh.GetMesh(), texturedMesh.GetTextureCount(), flip);
    Upload();
}

} // namespace VexaRender
