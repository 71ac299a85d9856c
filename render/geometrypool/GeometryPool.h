#pragma once

#include "render/geometrypool/BuiltInGeometries.h"
#include "render/core/NamedObjectMap.h"

#include <array>
#include <memory>

namespace VexaRender {

class IGeometry;
class IRenderManager;

class IGeometryPool
{
public:
    virtual ~IGeometryPool() = default;
    // A new, empty geometry of the render manager, not added to the map.
    virtual std::shared_ptr<IGeometry> NewGeometry() = 0;
    virtual int Add(const QString& name, std::shared_ptr<IGeometry> geometry) = 0;
    virtual bool RemoveObject(const std::shared_ptr<IGeometry>& geometry) = 0;
    virtual bool RemoveByName(const QString& name) = 0;
    virtual std::shared_ptr<IGeometry> Get(const QString& name) = 0;
    virtual int Count() = 0;
    // The built-in at index 0 to 10 (BuiltInGeometry); empty otherwise or
    // when it could not be built.
    virtual std::shared_ptr<IGeometry> GetBuiltInGeometry(int index) = 0;
};

// Creates the renderer's geometries and holds the eleven built-ins. GUI
// thread, in the render manager's context.
class GeometryPool : public IGeometryPool
{
public:
    // The manager is not owned and outlives the pool.
    explicit GeometryPool(IRenderManager* manager);
    // Releases the geometries with the context current.
    ~GeometryPool() override;
    GeometryPool(const GeometryPool&) = delete;
    GeometryPool& operator=(const GeometryPool&) = delete;

    // Builds every built-in (the render manager calls it once, before
    // textures and programs load). The sphere and the arrow come from
    // ":/VexaRender/Meshes/sphere.bin" and ":/VexaRender/Meshes/arrow3D.bin".
    void LoadBuiltIns();

    std::shared_ptr<IGeometry> NewGeometry() override;
    int Add(const QString& name, std::shared_ptr<IGeometry> geometry) override;
    bool RemoveObject(const std::shared_ptr<IGeometry>& geometry) override;
    bool RemoveByName(const QString& name) override;
    std::shared_ptr<IGeometry> Get(const QString& name) override;
    int Count() override;
    std::shared_ptr<IGeometry> GetBuiltInGeometry(int index) override;

private:
    IRenderManager* m_manager;
    NamedObjectMap<IGeometry> m_named;
    std::array<std::shared_ptr<IGeometry>, BuiltInGeometryCount> m_builtIns;
};

} // namespace VexaRender
