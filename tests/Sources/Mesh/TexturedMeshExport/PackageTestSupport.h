/*
 * Builds small meshes and textures for the export tests, reads numbers back out of exported bytes,
 * and hands files to command-line tools for an independent opinion. The helpers report failure
 * through their return values, so callers have to assert on them.
 */
#pragma once

#include "Sources/Mesh/Import/OrbTexturedMesh.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstring>
#include <vector>

namespace packagetest {

using vmesh::Float2;
using vmesh::Float3;

inline MeshTexture SolidTexture(int width, int height, uint8_t b, uint8_t g, uint8_t r)
{
    // The cast comes first so that the whole product is computed in size_t, not int.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = b;
        pixels[i + 1] = g;
        pixels[i + 2] = r;
        pixels[i + 3] = 255;
    }
    return MeshTexture::FromPixels(width, height, 1, std::move(pixels));
}

// A unit square of two faces sharing an edge; every corner has its own
// vertex record, so sharing in the output comes from equal values.
inline void AddSquare(OrbMesh& mesh, float x, int32_t tagA, int32_t tagB)
{
    const Float3 corners[4] = {{x, 0, 0}, {x + 1, 0, 0}, {x + 1, 1, 0}, {x, 1, 0}};
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int k = 0; k < 6; ++k) {
        const Float3& p = corners[order[k]];
        // Subtracting x keeps the texture coordinates in 0..1 wherever the square stands: at x = 5
        // the corner at 6 still gets u = 1.
        mesh.AddVertex(p, Float3{0, 0, 1}, Float2{p.x - x, p.y}, -1);
    }
    // Counted back from the end so squares can be added in turn: after a second one, 12 - 6 = 6.
    const int32_t first = static_cast<int32_t>(mesh.Vertices().size()) - 6;
    mesh.AddFace(first, first + 1, first + 2, tagA);
    mesh.AddFace(first + 3, first + 4, first + 5, tagB);
}

inline uint32_t U32(const QByteArray& bytes, int offset)
{
    uint32_t value = 0;
    // Copying works at unaligned offsets, but nothing checks the range: offset + 4 must not exceed
    // the size.
    std::memcpy(&value, bytes.constData() + offset, sizeof(value));
    return value;
}

inline float F32(const QByteArray& bytes, int offset)
{
    float value = 0;
    std::memcpy(&value, bytes.constData() + offset, sizeof(value));
    return value;
}

inline bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Runs a program and returns its standard output; empty on failure.
inline QByteArray RunTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QByteArray();
    return process.readAllStandardOutput();
}

} // namespace packagetest
