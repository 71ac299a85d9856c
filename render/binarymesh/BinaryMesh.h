#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>


namespace VexaRender {

class IGeometry;
class IRenderManager;

// A binary mesh file: a 64-byte little-endian header tagged "OrbiquantBIN",
// then groups, positions, normals, texture coordinates and 32-bit indices,
// each present only when its count is above 0.
struct BinaryMesh
{
    static constexpr int HeaderSize = 64;
    // Position (x, y, z, 1), normal (x, y, z, 0), texture coordinate (u, v).
    static constexpr int FloatsPerVertex = 10;
    // Layout bits of the built geometry: 4-float position and normal, one
    // texture coordinate.
    static constexpr int GeometryFlags = 26;

    std::vector<int32_t> groups; // first face, face count
    std::vector<float> positions; // 3 per position
    std::vector<float> normals; // 3 per normal
    std::vector<float> texCoords; // 2 per coordinate
    std::vector<uint32_t> indices;

    int PositionCount() const { return static_cast<int>(positions.size() / 3); }

    // Parses a whole file. False, with the reason in `error`, on a short
    // header, a wrong tag, a face layout other than triangles, arrays
    // shorter than their counts or indices at or past the position count.
    bool Parse(const QByteArray& bytes, QString* error = nullptr);
    // One interleaved vertex per position (FloatsPerVertex floats each);
    // missing normals and texture coordinates are zero.
    std::vector<float> InterleavedVertices() const;
    // The file bytes of this mesh (version 2, one group when `groups` is
    // empty and there are indices).
    QByteArray Serialize() const;
};

// Reads a file (a path or a Qt resource path) into an indexed geometry in
// the render manager's context; empty on any failure or without positions.
std::shared_ptr<IGeometry> ReadBinaryMesh(IRenderManager* manager, const QString& path);

} // namespace VexaRender
