#pragma once

#include "render/core/NamedObjectMap.h"

#include <QMatrix4x4>

#include <memory>
#include <vector>

namespace VexaRender {

class IRenderManager;

// A drawable object: its world matrix and visibility so far; its render
// parts come with the scene renderer.
class IRenderObject
{
public:
    virtual ~IRenderObject() = default;
    virtual void SetWorld(const QMatrix4x4& world) = 0;
    virtual QMatrix4x4 GetWorld() const = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual bool IsVisible() const = 0;
};

// An ordered list of render objects with the camera they are seen with.
class IScene
{
public:
    virtual ~IScene() = default;
    virtual void SetView(const QMatrix4x4& view) = 0;
    virtual QMatrix4x4 GetView() const = 0;
    virtual void SetProj(const QMatrix4x4& proj) = 0;
    virtual QMatrix4x4 GetProj() const = 0;
    // The new object's index.
    virtual size_t AddObject(std::shared_ptr<IRenderObject> object) = 0;
    // True when an entry holding the object was erased; later ones move up.
    virtual bool RemoveObject(const std::shared_ptr<IRenderObject>& object) = 0;
    virtual void RemoveAllObjects() = 0;
    // Empty outside the range.
    virtual std::shared_ptr<IRenderObject> GetObject(size_t index) const = 0;
    virtual size_t ObjectCount() const = 0;
};

class IRenderObjectsPool
{
public:
    virtual ~IRenderObjectsPool() = default;
    // A new, empty, visible object; empty when the context cannot be made
    // current.
    virtual std::shared_ptr<IRenderObject> CreateObject() = 0;
    virtual int Add(const QString& name, std::shared_ptr<IRenderObject> object) = 0;
    virtual bool RemoveObject(const std::shared_ptr<IRenderObject>& object) = 0;
    virtual bool RemoveByName(const QString& name) = 0;
    virtual std::shared_ptr<IRenderObject> Get(const QString& name) = 0;
    virtual int Count() = 0;
};

class IScenesPool
{
public:
    virtual ~IScenesPool() = default;
    virtual std::shared_ptr<IScene> CreateScene() = 0;
    virtual int Add(const QString& name, std::shared_ptr<IScene> scene) = 0;
    virtual bool RemoveObject(const std::shared_ptr<IScene>& scene) = 0;
    virtual bool RemoveByName(const QString& name) = 0;
    virtual std::shared_ptr<IScene> Get(const QString& name) = 0;
    virtual int Count() = 0;
};

class RenderObjectsPool : public IRenderObjectsPool
{
public:
    // The manager is not owned and outlives the pool.
    explicit RenderObjectsPool(IRenderManager* manager);
    ~RenderObjectsPool() override;

    std::shared_ptr<IRenderObject> CreateObject() override;
    int Add(const QString& name, std::shared_ptr<IRenderObject> object) override;
    bool RemoveObject(const std::shared_ptr<IRenderObject>& object) override;
    bool RemoveByName(const QString& name) override;
    std::shared_ptr<IRenderObject> Get(const QString& name) override;
    int Count() override;

private:
    IRenderManager* m_manager;
    NamedObjectMap<IRenderObject> m_named;
};

class ScenesPool : public IScenesPool
{
public:
    explicit ScenesPool(IRenderManager* manager);
    ~ScenesPool() override;

    std::shared_ptr<IScene> CreateScene() override;
    int Add(const QString& name, std::shared_ptr<IScene> scene) override;
    bool RemoveObject(const std::shared_ptr<IScene>& scene) override;
    bool RemoveByName(const QString& name) override;
    std::shared_ptr<IScene> Get(const QString& name) override;
    int Count() override;

private:
    IRenderManager* m_manager;
    NamedObjectMap<IScene> m_named;
};

} // namespace VexaRender
