#include "render/geometrypool/BuiltInGeometries.h"

#include <QVector2D>
#include <QVector3D>

#include <array>
#include <cmath>
#include <cstring>

namespace VexaRender {

namespace {

constexpr int PositionBit = 2;
constexpr int NormalBit = 8;
constexpr int TexCoordBit = 16;
constexpr int ColourBit = 256;
constexpr int Segments = 32;
constexpr float SegmentAngle = 0.19634955f;

class Writer
{
public:
    explicit Writer(int flags) { m_data.flags = flags; }

    void Vertex(const QVector3D& p, const QVector3D& n = {}, const QVector2D& uv = {},
                const std::array<uint8_t, 4>& rgba = {})
    {
        Floats({p.x(), p.y(), p.z(), 1.0f});
        if (m_data.flags & NormalBit)
            Floats({n.x(), n.y(), n.z(), 0.0f});
        if (m_data.flags & TexCoordBit)
            Floats({uv.x(), uv.y()});
        if (m_data.flags & ColourBit)
            m_data.vertices.append(reinterpret_cast<const char*>(rgba.data()), 4);
        ++m_data.vertexCount;
    }
    // Corners bottom-left, bottom-right, top-left, top-right, two
    // counter-clockwise triangles.
    void Quad(const QVector3D (&corners)[4], const QVector3D& normal, const QVector2D (&uv)[4])
    {
        const auto base = static_cast<uint32_t>(m_data.vertexCount);
        for (int i = 0; i < 4; ++i)
            Vertex(corners[i], normal, uv[i]);
        m_data.indices.insert(m_data.indices.end(), {base, base + 1, base + 2, base + 2, base + 1, base + 3});
    }
    GeometryData Take() { return std::move(m_data); }

private:
    void Floats(std::initializer_list<float> values)
    {
        for (float f : values)
            m_data.vertices.append(reinterpret_cast<const char*>(&f), sizeof f);
    }
    GeometryData m_data;
};

const QVector2D DownwardUv[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
const QVector2D UpwardUv[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};

QVector3D Rim(int k, float y)
{
    const float a = k * SegmentAngle;
    return {std::cos(a), y, std::sin(a)};
}

GeometryData MakePlane()
{
    Writer w(PositionBit | NormalBit | TexCoordBit);
    w.Quad({{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}}, {0, 0, 1}, DownwardUv);
    return w.Take();
}

GeometryData MakeCube()
{
    Writer w(PositionBit | NormalBit | TexCoordBit);
    const float h = 0.5f;
    // +z, +x, -z, -x, +y, -y; each bottom-left, bottom-right, top-left,
    // top-right seen from outside.
    w.Quad({{-h, -h, h}, {h, -h, h}, {-h, h, h}, {h, h, h}}, {0, 0, 1}, DownwardUv);
    w.Quad({{h, -h, h}, {h, -h, -h}, {h, h, h}, {h, h, -h}}, {1, 0, 0}, DownwardUv);
    w.Quad({{h, -h, -h}, {-h, -h, -h}, {h, h, -h}, {-h, h, -h}}, {0, 0, -1}, DownwardUv);
    w.Quad({{-h, -h, -h}, {-h, -h, h}, {-h, h, -h}, {-h, h, h}}, {-1, 0, 0}, DownwardUv);
    w.Quad({{-h, h, h}, {h, h, h}, {-h, h, -h}, {h, h, -h}}, {0, 1, 0}, DownwardUv);
    w.Quad({{-h, -h, -h}, {h, -h, -h}, {-h, -h, h}, {h, -h, h}}, {0, -1, 0}, DownwardUv);
    return w.Take();
}

GeometryData MakeScreenQuad(bool flipped)
{
    Writer w(PositionBit | TexCoordBit);
    w.Quad({{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, 1, 0}}, {}, flipped ? DownwardUv : UpwardUv);
    return w.Take();
}

GeometryData MakeCylinder()
{
    Writer w(PositionBit | NormalBit);
    const QVector3D up(0, 1, 0), down(0, -1, 0);
    for (int k = 0; k < Segments; ++k) {
        w.Vertex(Rim(k, 1), up);
        w.Vertex({0, 1, 0}, up);
        w.Vertex(Rim(k + 1, 1), up);
    }
    for (int k = 0; k < Segments; ++k) {
        w.Vertex(Rim(k + 1, 0), down);
        w.Vertex({0, 0, 0}, down);
        w.Vertex(Rim(k, 0), down);
    }
    auto side = [&](int j, float y) { w.Vertex(Rim(j, y), Rim(j, 0)); };
    for (int k = 0; k < Segments; ++k) {
        side(k + 1, 1);
        side(k, 0);
        side(k, 1);
        side(k + 1, 0);
        side(k, 0);
        side(k + 1, 1);
    }
    return w.Take();
}

GeometryData MakeAxisBox()
{
    Writer w(PositionBit | ColourBit);
    const float h = 0.5f;
    const QVector3D A(-h, -h, -h), B(h, -h, -h), C(-h, -h, h), D(h, -h, h), E(-h, h, -h), F(h, h, -h),
        G(-h, h, h), H(h, h, h);
    const std::array<uint8_t, 4> red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255};
    const QVector3D edges[12][2] = {{A, B}, {C, D}, {E, F}, {G, H}, {A, E}, {B, F},
                                    {C, G}, {D, H}, {A, C}, {B, D}, {E, G}, {F, H}};
    for (int i = 0; i < 12; ++i) {
        const auto& colour = i < 4 ? red : i < 8 ? green : blue;
        w.Vertex(edges[i][0], {}, {}, colour);
        w.Vertex(edges[i][1], {}, {}, colour);
    }
    return w.Take();
}

GeometryData MakeSquareOutline()
{
    Writer w(PositionBit);
    const float h = 0.5f;
    for (const auto& p : {QVector3D(-h, 0, -h), QVector3D(h, 0, -h), QVector3D(-h, 0, h), QVector3D(h, 0, h),
                          QVector3D(-h, 0, -h), QVector3D(-h, 0, h), QVector3D(h, 0, -h), QVector3D(h, 0, h)})
        w.Vertex(p);
    return w.Take();
}

GeometryData MakeCircle()
{
    Writer w(PositionBit);
    for (int k = 0; k < Segments; ++k) {
        w.Vertex(Rim(k, 0));
        w.Vertex(Rim(k + 1, 0));
    }
    return w.Take();
}

GeometryData MakeUnitLine()
{
    Writer w(PositionBit);
    w.Vertex({0, 0, 0});
    w.Vertex({0, 1, 0});
    return w.Take();
}

} // namespace

GeometryData BuiltInGeometryData(int index)
{
    switch (index) {
    case Plane: return MakePlane();
    case Cube: return MakeCube();
    case ScreenQuadFlipped: return MakeScreenQuad(true);
    case Cylinder: return MakeCylinder();
    case AxisBox: return MakeAxisBox();
    case SquareOutline: return MakeSquareOutline();
    case Circle: return MakeCircle();
    case UnitLine: return MakeUnitLine();
    case ScreenQuad: return MakeScreenQuad(false);
    default: return {};
    }
}

} // namespace VexaRender
