#include "render/objects/RenderObjects.h"

#include "render/core/RenderRegistry.h"

#include <algorithm>

namespace VexaRender {

namespace {

class RenderObject : public IRenderObject
{
public:
    void SetWorld(const QMatrix4x4& world) override { m_world = world; }
    QMatrix4x4 GetWorld() const override { return m_world; }
    void SetVisible(bool visible) override { m_visible = visible; }
    bool IsVisible() const override { return m_visible; }

private:
    QMatrix4x4 m_world;
    bool m_visible = true;
};

class Scene : public IScene
{
public:
    void SetView(const QMatrix4x4& view) override { m_view = view; }
    QMatrix4x4 GetView() const override { return m_view; }
    void SetProj(const QMatrix4x4& proj) override { m_proj = proj; }
    QMatrix4x4 GetProj() const override { return m_proj; }
    size_t AddObject(std::shared_ptr<IRenderObject> object) override
    {
        m_objects.push_back(std::move(object));
        return m_objects.size() - 1;
    }
    bool RemoveObject(const std::shared_ptr<IRenderObject>& object) override
    {
        const auto found = std::find(m_objects.begin(), m_objects.end(), object);
        if (found == m_objects.end())
            return false;
        m_objects.erase(found);
        return true;
    }
    void RemoveAllObjects() override { m_objects.clear(); }
    std::shared_ptr<IRenderObject> GetObject(size_t index) const override
    {
        return index < m_objects.size() ? m_objects[index] : nullptr;
    }
    size_t ObjectCount() const override { return m_objects.size(); }

private:
    QMatrix4x4 m_view;
    QMatrix4x4 m_proj;
    std::vector<std::shared_ptr<IRenderObject>> m_objects;
};

} // namespace

RenderObjectsPool::RenderObjectsPool(IRenderManager* manager)
    : m_manager(manager)
{
}

RenderObjectsPool::~RenderObjectsPool()
{
    // Objects may hold GL resources of their parts.
    EnsureCurrent(m_manager);
    m_named.Clear();
}

std::shared_ptr<IRenderObject> RenderObjectsPool::CreateObject()
{
    if (!EnsureCurrent(m_manager))
        return nullptr;
    return std::make_shared<RenderObject>();
}

int RenderObjectsPool::Add(const QString& name, std::shared_ptr<IRenderObject> object)
{
    return m_named.Add(name, std::move(object));
}

bool RenderObjectsPool::RemoveObject(const std::shared_ptr<IRenderObject>& object)
{
    return m_named.RemoveObject(object);
}

bool RenderObjectsPool::RemoveByName(const QString& name)
{
    return m_named.RemoveByName(name);
}

std::shared_ptr<IRenderObject> RenderObjectsPool::Get(const QString& name)
{
    return m_named.Get(name);
}

int RenderObjectsPool::Count()
{
    return m_named.Count();
}

ScenesPool::ScenesPool(IRenderManager* manager)
    : m_manager(manager)
{
}

ScenesPool::~ScenesPool()
{
    EnsureCurrent(m_manager);
    m_named.Clear();
}

std::shared_ptr<IScene> ScenesPool::CreateScene()
{
    return std::make_shared<Scene>();
}

int ScenesPool::Add(const QString& name, std::shared_ptr<IScene> scene)
{
    return m_named.Add(name, std::move(scene));
}

bool ScenesPool::RemoveObject(const std::shared_ptr<IScene>& scene)
{
    return m_named.RemoveObject(scene);
}

bool ScenesPool::RemoveByName(const QString& name)
{
    return m_named.RemoveByName(name);
}

std::shared_ptr<IScene> ScenesPool::Get(const QString& name)
{
    return m_named.Get(name);
}

int ScenesPool::Count()
{
    return m_named.Count();
}

} // namespace VexaRender
