/*
 * Builds the whole mesh and both textures in the constructor; the overrides then only hand out
 * pointers and references into the object, which must therefore outlive their use.
 */
#pragma once

// A box built in code as a textured mesh: every face takes texture 1 (tag
// 0), whose upper half is green and lower half red, so an upright picture
// shows green above red. Texture 0 is a grey pixel no face uses.
#include "Sources/Mesh/OrbMesh/OrbMesh.h"
#include "Sources/Mesh/TextureAtlas/TexturedMesh.h"

#include <QColor>
#include <QVector3D>

#include <cstdint>
#include <vector>

namespace meshtest {

inline const QColor kBoxTop(0, 200, 0);
inline const QColor kBoxBottom(220, 0, 0);

class BoxMesh : public TexturedMesh
{
public:
    // The box from min to max.
    BoxMesh(const QVector3D& min, const QVector3D& max)
    {
        const QVector3D centre = (min + max) / 2.0f;
        const QVector3D half = (max - min) / 2.0f;
        struct Side
        {
            QVector3D normal, u, v;
            float fixedV; // < 0: v runs 0..1 across the face
        };
        // For each side u x v equals the normal, so the corners run counter-clockwise seen from
        // outside. The constants 0.9 and 0.1 keep the top and bottom faces wholly within one half
        // of the texture.
        const Side sides[] = {
            {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, -1},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}, -1},
            {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}, -1}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}, -1},
            {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}, 0.9f}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}, 0.1f},
        };
        int32_t next = 0;
        for (const Side& side : sides) {
            const float su[4] = {-1, 1, 1, -1};
            const float sv[4] = {-1, -1, 1, 1};
            for (int c = 0; c < 4; ++c) {
                // QVector3D multiplies component by component, so each axis picks its own half
                // extent. For a cube from -0.5 to 0.5, corner 0 of the first side is (-0.5, -0.5,
                // 0.5).
                const QVector3D p = centre + side.normal * half + side.u * (su[c] * half) + side.v * (sv[c] * half);
                const float v = side.fixedV >= 0 ? side.fixedV : (sv[c] + 1) / 2;
                m_mesh.AddVertex({p.x(), p.y(), p.z()}, {side.normal.x(), side.normal.y(), side.normal.z()},
                                 {(su[c] + 1) / 2, v}, -1);
            }
            // Two triangles share the diagonal from corner 0 to corner 2. Sides share no vertices,
            // since their normals and texture coordinates differ, so the box has 24 vertices and
            // 12 triangles.
            m_mesh.AddFace(next, next + 1, next + 2, 0);
            m_mesh.AddFace(next, next + 2, next + 3, 0);
            next += 4;
        }
        m_grey = {128, 128, 128, 255};
        const int size = 16;
        m_texture.resize(size_t(size) * size * 4);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const QColor& c = y < size / 2 ? kBoxTop : kBoxBottom;
                uint8_t* p = &m_texture[(size_t(y) * size + x) * 4];
                // Bytes are stored blue, green, red, alpha: a top texel is 0, 200, 0, 255 and a
                // bottom one 0, 0, 220, 255.
                p[0] = uint8_t(c.blue());
                p[1] = uint8_t(c.green());
                p[2] = uint8_t(c.red());
                p[3] = 255;
            }
        m_size = size;
    }

    int GetTextureCount() const override { return 2; }
    const uint8_t* GetTextureData(int i) const override { return i == 0 ? m_grey.data() : m_texture.data(); }
    int64_t GetTextureWidth(int i) const override { return i == 0 ? 1 : m_size; }
    int64_t GetTextureHeight(int i) const override { return i == 0 ? 1 : m_size; }
    const OrbMesh& GetMesh() const override { return m_mesh; }
    // The size in bytes at four per pixel: 4 for the grey pixel, 16 * 16 * 4 = 1024 for the box's
    // texture.
    int64_t GetTextureParam(int i) const override { return GetTextureWidth(i) * GetTextureHeight(i) * 4; }
    int32_t GetTextureKind(int) const override { return 0; }

private:
    OrbMesh m_mesh;
    std::vector<uint8_t> m_grey;
    std::vector<uint8_t> m_texture;
    int m_size = 0;
};

} // namespace meshtest
