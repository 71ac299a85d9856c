#pragma once

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace VexaRender {

enum BuiltInGeometry
{
    Plane = 0,
    Cube = 1,
    ScreenQuadFlipped = 2,
    Cylinder = 3,
    Sphere = 4,
    Arrow = 5,
    AxisBox = 6,
    SquareOutline = 7,
    Circle = 8,
    UnitLine = 9,
    ScreenQuad = 10,
    BuiltInGeometryCount = 11,
};

// The vertex data of one built-in geometry as Geometry::Build takes it:
// interleaved position (x, y, z, 1), normal (x, y, z, 0), texture coordinate
// and RGBA bytes, as far as `flags` holds them.
struct GeometryData
{
    int flags = 0;
    int vertexCount = 0;
    QByteArray vertices;
    std::vector<uint32_t> indices;
};

// The data of every built-in but the sphere and the arrow, which are read
// from binary mesh resources; empty for those two and for other indices.
GeometryData BuiltInGeometryData(int index);

} // namespace VexaRender
