#include "render/geometrypool/GeometryPool.h"

#include "render/binarymesh/BinaryMesh.h"
#include "render/geometry/Geometry.h"
#include "render/core/RenderRegistry.h"

// Resources of a static library are registered by hand, outside any
// namespace.
static void InitMeshResources()
{
    Q_INIT_RESOURCE(render_meshes);
}

namespace VexaRender {

namespace {

constexpr int GlUnsignedInt = 0x1405;

} // namespace

GeometryPool::GeometryPool(IRenderManager* manager)
    : m_manager(manager)
{
}

GeometryPool::~GeometryPool()
{
    EnsureCurrent(m_manager);
    for (auto& geometry : m_builtIns)
        geometry.reset();
    m_named.Clear();
}

void GeometryPool::LoadBuiltIns()
{
    InitMeshResources();
    // Built in this order; each geometry makes the context current itself.
    const int order[] = {Cube, Plane, ScreenQuadFlipped, ScreenQuad, Cylinder, Sphere, Arrow,
                         AxisBox, SquareOutline, Circle, UnitLine};
    for (int index : order) {
        if (index == Sphere) {
            m_builtIns[index] = ReadBinaryMesh(m_manager, QStringLiteral(":/VexaRender/Meshes/sphere.bin"));
            continue;
        }
        if (index == Arrow) {
            m_builtIns[index] = ReadBinaryMesh(m_manager, QStringLiteral(":/VexaRender/Meshes/arrow3D.bin"));
            continue;
        }
        const GeometryData data = BuiltInGeometryData(index);
        auto geometry = NewGeometry();
        geometry->Build(data.flags, data.vertexCount, data.vertices.constData(),
                        static_cast<int>(data.indices.size()), data.indices.empty() ? 0 : GlUnsignedInt,
                        data.indices.empty() ? nullptr : data.indices.data());
        m_builtIns[index] = std::move(geometry);
    }
}

std::shared_ptr<IGeometry> GeometryPool::NewGeometry()
{
    return std::make_shared<Geometry>(m_manager);
}

int GeometryPool::Add(const QString& name, std::shared_ptr<IGeometry> geometry)
{
    return m_named.Add(name, std::move(geometry));
}

bool GeometryPool::RemoveObject(const std::shared_ptr<IGeometry>& geometry)
{
    return m_named.RemoveObject(geometry);
}

bool GeometryPool::RemoveByName(const QString& name)
{
    return m_named.RemoveByName(name);
}

std::shared_ptr<IGeometry> GeometryPool::Get(const QString& name)
{
    return m_named.Get(name);
}

int GeometryPool::Count()
{
    return m_named.Count();
}

std::shared_ptr<IGeometry> GeometryPool::GetBuiltInGeometry(int index)
{
    if (index < 0 || index >= BuiltInGeometryCount)
        return {};
    return m_builtIns[static_cast<size_t>(index)];
}

} // namespace VexaRender
