/*
 * Lets an imported model or a fused scan be read through the one textured mesh interface, by
 * forwarding each call to the adapted object and copying no pixels. For the model, the index is
 * checked here before a texture record is touched. For the scan, the index is passed on as it is
 * and a null shot is turned into a null pointer or a size of 0.
 */
#include "Sources/Mesh/TextureAtlas/TexturedMeshAdapters.h"

#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "Sources/Mesh/Import/OrbTexturedMesh.h"

// Per-texture calls outside 0 .. count - 1 answer nothing rather than read
// past the lists.

int OrbTexturedMeshAsTexturedMesh::GetTextureCount() const { return static_cast<int>(m_mesh.TextureCount()); }

const uint8_t* OrbTexturedMeshAsTexturedMesh::GetTextureData(int i) const
{
    return i >= 0 && i < GetTextureCount() ? m_mesh.Texture(i).Pixels() : nullptr;
}

int64_t OrbTexturedMeshAsTexturedMesh::GetTextureWidth(int i) const
{
    return i >= 0 && i < GetTextureCount() ? m_mesh.Texture(i).width : 0;
}

int64_t OrbTexturedMeshAsTexturedMesh::GetTextureHeight(int i) const
{
    return i >= 0 && i < GetTextureCount() ? m_mesh.Texture(i).height : 0;
}

const OrbMesh& OrbTexturedMeshAsTexturedMesh::GetMesh() const { return m_mesh; }

int64_t OrbTexturedMeshAsTexturedMesh::GetTextureParam(int i) const
{
    if (i < 0 || i >= GetTextureCount())
        return 0;
    // The default texture shares one static buffer and owns no bytes.
    const MeshTexture& texture = m_mesh.Texture(i);
    // Pixels without owned bytes are sized from the dimensions at 4 bytes a pixel, so a 2 x 2
    // texture of this kind reports 16 rather than 0.
    if (texture.ByteCount() == 0 && texture.HasPixels())
        return texture.width * texture.height * 4;
    return texture.ByteCount();
}

int32_t OrbTexturedMeshAsTexturedMesh::GetTextureKind(int i) const
{
    return i >= 0 && i < GetTextureCount() ? m_mesh.Texture(i).flag : 0;
}

int OrbFusionAsTexturedMesh::GetTextureCount() const { return m_fusion.GetShotCount(); }

const uint8_t* OrbFusionAsTexturedMesh::GetTextureData(int i) const
{
    const vmesh::ShotImage* shot = m_fusion.GetShot(i);
    return shot != nullptr ? shot->pixels : nullptr;
}

int64_t OrbFusionAsTexturedMesh::GetTextureWidth(int i) const
{
    const vmesh::ShotImage* shot = m_fusion.GetShot(i);
    return shot != nullptr ? shot->width : 0;
}

int64_t OrbFusionAsTexturedMesh::GetTextureHeight(int i) const
{
    const vmesh::ShotImage* shot = m_fusion.GetShot(i);
    return shot != nullptr ? shot->height : 0;
}

// The fusion's mesh pointer is dereferenced without a test, so the fusion must have a mesh before
// this is called.
const OrbMesh& OrbFusionAsTexturedMesh::GetMesh() const { return *m_fusion.GetMesh(); }

int64_t OrbFusionAsTexturedMesh::GetTextureParam(int i) const { return m_fusion.GetShotByteCount(i); }

int32_t OrbFusionAsTexturedMesh::GetTextureKind(int i) const { return m_fusion.GetShotKind(i); }
