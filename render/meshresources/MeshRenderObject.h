#pragma once

#include "render/scheduler/IScheduler.h"

#include <QMatrix4x4>
#include <QVector3D>
#include <QVector4D>

#include <array>
#include <memory>

namespace VexaRender {

class IRenderManager;
class IRenderObject;
class IScene;
class MeshRenderResources;

// Material block of a render part: ambient, diffuse, specular, params0-7.
using MaterialBlock = std::array<QVector4D, 11>;

// Shows one MeshRenderResources in a scene as two render objects: the solid
// mesh (one part per texture list) and its wireframe, with the display
// switches visible, lighted, textured, solid and wireframe. GUI thread.
class MeshRenderObject
{
public:
    // The manager is not owned and outlives the object.
    static std::shared_ptr<MeshRenderObject> Create(IRenderManager* manager);
    ~MeshRenderObject();
    MeshRenderObject(const MeshRenderObject&) = delete;
    MeshRenderObject& operator=(const MeshRenderObject&) = delete;

    // Rebuilds both render objects; a caller holding them in a scene takes
    // them out first and adds them again afterwards.
    void SetResources(std::shared_ptr<MeshRenderResources> resources);
    void Build();
    void ApplyState();

    void SetVisible(bool visible);
    void SetLighted(bool lighted);
    void SetTextured(bool textured);
    void SetSolid(bool solid);
    void SetWireframe(bool wireframe);
    bool IsVisible() const { return m_visible; }
    bool IsLighted() const { return m_lighted; }
    bool IsSolid() const { return m_solid; }
    bool IsTextured() const { return m_textured; }
    bool IsWireframe() const { return m_wireframe; }

    void AddToScene(IScene& scene);
    void RemoveFromScene(IScene& scene);

    void SetTransform(const QMatrix4x4& transform);
    // Identity while there is no solid object.
    QMatrix4x4 GetTransform() const;
    QVector3D GetBoundsMin() const { return m_boundsMin; }
    QVector3D GetBoundsMax() const { return m_boundsMax; }

    // Drops both render objects and the resources.
    void Release();

    const std::shared_ptr<MeshRenderResources>& Resources() const { return m_resources; }
    const std::shared_ptr<IRenderObject>& SolidObject() const { return m_solidObject; }
    const std::shared_ptr<IRenderObject>& WireObject() const { return m_wireObject; }
    MaterialBlock& LitMaterial() { return m_litMaterial; }
    MaterialBlock& UnlitMaterial() { return m_unlitMaterial; }

private:
    explicit MeshRenderObject(IRenderManager* manager);

    IRenderManager* m_manager;
    std::shared_ptr<MeshRenderResources> m_resources;
    std::shared_ptr<IRenderObject> m_solidObject;
    std::shared_ptr<IRenderObject> m_wireObject;
    bool m_visible = true;
    bool m_lighted = false;
    bool m_textured = true;
    bool m_solid = true;
    bool m_wireframe = false;
    MaterialBlock m_litMaterial;
    MaterialBlock m_unlitMaterial;
    QVector3D m_boundsMin;
    QVector3D m_boundsMax;
    std::shared_ptr<TaskUserData> m_userData;
};

} // namespace VexaRender
