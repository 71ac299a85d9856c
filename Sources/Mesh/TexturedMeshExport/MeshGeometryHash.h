#pragma once

#include <QByteArray>

class OrbMesh;

// Digest of a mesh's geometry: SHA-256 (lower-case hex, 64 characters) of
// the x, y, z (little-endian float32) of every face's three corner
// positions in face order, deleted marks not consulted. Texture
// coordinates and normals do not take part. Empty for a mesh without faces.
// A corner whose reference leads nowhere counts as (0, 0, 0).
class MeshGeometryHash
{
public:
    explicit MeshGeometryHash(const OrbMesh& mesh);

    void Compute();
    const char* Data() const { return m_digest.constData(); }
    int Size() const { return m_digest.size(); }
    const QByteArray& Digest() const { return m_digest; }

    static QByteArray Of(const OrbMesh& mesh);

private:
    const OrbMesh* m_mesh;
    QByteArray m_digest;
};
