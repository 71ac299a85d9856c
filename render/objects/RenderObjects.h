#pragma once

#include "render/core/NamedObjectMap.h"

#include <QColor>
#include <QMatrix4x4>
#include <QVector3D>
#include <QVector4D>

class QOpenGLShaderProgram;
class QOpenGLTexture;

#include <memory>
#include <vector>

namespace VexaRender {

class IRenderManager;

class IGeometry;

// GL render state a part applies before it draws (defaults as listed).
struct RenderState
{
    unsigned char blendEnabled = 0;
    int blendSource = 0x0302;      // GL_SRC_ALPHA
    int blendDestination = 0x0303; // GL_ONE_MINUS_SRC_ALPHA
    int blendEquation = 0x8006;    // GL_FUNC_ADD
    unsigned char depthTestEnabled = 1;
    unsigned char depthWriteEnabled = 1;
    int depthFunction = 0x0201; // GL_LESS
    unsigned char cullingEnabled = 1;
    int frontFace = 0x0900; // GL_CW (issued as GL_CCW, see RenderPart)
    unsigned char polygonOffsetEnabled = 0;
    float polygonOffsetFactor = 1.0f;
    float polygonOffsetUnits = 1.0f;
    int lineWidth = 1;
    // Applied even when the object shares the previous part's state.
    unsigned char alwaysApplyState = 0;
};

// Material uniforms: ambient, diffuse, specular (w = exponent), params0-7.
struct Material
{
    float ambient[4] = {1, 1, 1, 1};
    float diffuse[4] = {0, 0, 0, 0};
    float specular[4] = {0, 0, 0, 0};
    float params[8][4] = {};
};

constexpr int RenderPartTextureSlots = 8;

// One draw call: geometry, program, textures, local matrix, state, material.
class IRenderPart
{
public:
    virtual ~IRenderPart() = default;
    // By name from the manager's pools; empty when the pool has none.
    virtual void SetGeometry(const QString& name) = 0;
    virtual void SetGeometry(std::shared_ptr<IGeometry> geometry) = 0;
    virtual void SetShader(const QString& name) = 0;
    virtual void SetShader(std::shared_ptr<QOpenGLShaderProgram> program) = 0;
    // Slots 0 to 7; others are ignored.
    virtual void SetTexture(int slot, const QString& name) = 0;
    virtual void SetTexture(int slot, std::shared_ptr<QOpenGLTexture> texture) = 0;
    virtual void SetLocal(const QMatrix4x4& local) = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void SetPrimitive(int mode) = 0;
    virtual std::shared_ptr<IGeometry> GetGeometry() const = 0;
    virtual std::shared_ptr<QOpenGLShaderProgram> GetShader() const = 0;
    virtual std::shared_ptr<QOpenGLTexture> GetTexture(int slot) const = 0;
    virtual QMatrix4x4 GetLocal() const = 0;
    virtual bool IsVisible() const = 0;
    virtual int GetPrimitive() const = 0;
    virtual void ResetRenderState() = 0;
    virtual void ResetMaterial() = 0;
    virtual RenderState& GetRenderState() = 0;
    virtual Material& GetMaterial() = 0;
};

// A drawable object: world matrix, visibility and its parts in draw order.
class IRenderObject
{
public:
    virtual ~IRenderObject() = default;
    // Owned by the object; valid while it lives.
    virtual IRenderPart* AddPart() = 0;
    virtual IRenderPart* GetPart(size_t index) const = 0;
    virtual size_t PartCount() const = 0;
    virtual void SetWorld(const QMatrix4x4& world) = 0;
    virtual QMatrix4x4 GetWorld() const = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual bool IsVisible() const = 0;
    // Parts after the first visible one skip their render state.
    virtual void SetStateSharing(bool sharing) = 0;
};

// An ordered list of render objects with the camera they are seen with.
class IScene
{
public:
    virtual ~IScene() = default;
    virtual void SetClearEnabled(bool enabled) = 0;
    virtual void SetClearColorEnabled(bool enabled) = 0;
    virtual void SetClearDepthEnabled(bool enabled) = 0;
    virtual void SetClearColor(const QColor& color) = 0;
    virtual void SetClearColor(const QVector4D& color) = 0;
    virtual void SetClearColor(float r, float g, float b, float a) = 0;
    virtual void SetClearDepth(float depth) = 0;
    virtual void SetView(const QMatrix4x4& view) = 0;
    virtual QMatrix4x4 GetView() const = 0;
    virtual void SetProj(const QMatrix4x4& proj) = 0;
    virtual QMatrix4x4 GetProj() const = 0;
    virtual void SetLightDir(const QVector3D& direction) = 0;
    virtual QVector3D GetLightDir() const = 0;
    virtual void SetViewDir(const QVector3D& direction) = 0;
    virtual QVector3D GetViewDir() const = 0;
    // The new object's index.
    virtual size_t AddObject(std::shared_ptr<IRenderObject> object) = 0;
    // True when an entry holding the object was erased; later ones move up.
    virtual bool RemoveObject(const std::shared_ptr<IRenderObject>& object) = 0;
    virtual void RemoveAllObjects() = 0;
    // Empty outside the range.
    virtual std::shared_ptr<IRenderObject> GetObject(size_t index) const = 0;
    virtual size_t ObjectCount() const = 0;
    // Clears as set, then draws every object in order, into whatever
    // framebuffer and viewport are bound.
    virtual void Draw() = 0;
};

class IRenderObjectsPool
{
public:
    virtual ~IRenderObjectsPool() = default;
    // A new, empty, visible object; empty when the context cannot be made
    // current.
    virtual std::shared_ptr<IRenderObject> CreateObject() = 0;
    // An object filled from an OBJ file and its materials; empty when the
    // file cannot be read.
    virtual std::shared_ptr<IRenderObject> LoadObject(const QString& path) = 0;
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
    std::shared_ptr<IRenderObject> LoadObject(const QString& path) override;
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
