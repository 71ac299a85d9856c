/*
 * Implements scenes, the objects in them and the parts objects are made of, plus the pools that
 * create them and keep them by name. Drawing runs downwards: a scene clears the target and draws
 * its objects, an object draws its visible parts, and a part applies its GL state, fills the
 * program's uniforms, binds textures and draws its geometry. Ownership is shared at each level, so
 * GL resources can go when a last reference does; the destructors therefore make the manager's
 * context current first. The manager is held as a plain pointer and must outlive everything
 * created here.
 */
#include "render/objects/RenderObjects.h"

#include "render/core/IRenderManager.h"
#include "render/core/RenderRegistry.h"
#include "render/geometry/Geometry.h"
#include "render/geometrypool/GeometryPool.h"
#include "render/objects/ObjLoader.h"
#include "render/shaderspool/ShadersPool.h"
#include "render/texturepool/TexturePool.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QOpenGLTexture>

#include <array>

#include <algorithm>

namespace VexaRender {

namespace {

// The context when it can be made current and has a function table.
QOpenGLContext* DrawableContext(IRenderManager* manager)
{
    // Current comes before the other checks: functions() is only useful for GL calls once the
    // context is current on this thread.
    if (!manager || !EnsureCurrent(manager))
        return nullptr;
    QOpenGLContext* context = manager->GetContext();
    if (!context || !context->isValid() || !context->functions())
        return nullptr;
    return context;
}

// Declared early because RenderPart::Draw takes a Scene; its body follows the Scene class, whose
// getters it calls.
class Scene;

// The smallest drawable unit. Geometry, program and textures are shared references that other
// parts or the pools may hold too; matrix, state and material belong to this part alone. Nothing
// is drawn until both geometry and program are set.
class RenderPart : public IRenderPart
{
public:
    explicit RenderPart(IRenderManager* manager)
        : m_manager(manager)
    {
    }
    // Members are destroyed after this body has run, so the context made current here is still
    // current when the last references are dropped.
    ~RenderPart() override
    {
        // Geometry, program and textures may go with the part.
        EnsureCurrent(m_manager);
    }

    // The name is looked up once, at this call; the part keeps the object found and does not
    // follow later changes in the pool. Without a manager or pool the geometry is cleared.
    void SetGeometry(const QString& name) override
    {
        IGeometryPool* pool = m_manager ? m_manager->GetGeometryPool() : nullptr;
        m_geometry = pool ? pool->Get(name) : nullptr;
    }
    void SetGeometry(std::shared_ptr<IGeometry> geometry) override { m_geometry = std::move(geometry); }
    void SetShader(const QString& name) override
    {
        IShadersPool* pool = m_manager ? m_manager->GetShadersPool() : nullptr;
        m_program = pool ? pool->Get(name) : nullptr;
    }
    void SetShader(std::shared_ptr<QOpenGLShaderProgram> program) override { m_program = std::move(program); }
    void SetTexture(int slot, const QString& name) override
    {
        // A slot out of range is ignored and changes nothing, while a valid slot without a pool to
        // ask is emptied.
        if (slot < 0 || slot >= RenderPartTextureSlots)
            return;
        ITexturePool* pool = m_manager ? m_manager->GetTexturePool() : nullptr;
        m_textures[slot] = pool ? pool->Get(name) : nullptr;
    }
    void SetTexture(int slot, std::shared_ptr<QOpenGLTexture> texture) override
    {
        if (slot >= 0 && slot < RenderPartTextureSlots)
            m_textures[slot] = std::move(texture);
    }
    void SetLocal(const QMatrix4x4& local) override { m_local = local; }
    void SetVisible(bool visible) override { m_visible = visible; }
    void SetPrimitive(int mode) override { m_primitive = mode; }
    std::shared_ptr<IGeometry> GetGeometry() const override { return m_geometry; }
    std::shared_ptr<QOpenGLShaderProgram> GetShader() const override { return m_program; }
    std::shared_ptr<QOpenGLTexture> GetTexture(int slot) const override
    {
        return slot >= 0 && slot < RenderPartTextureSlots ? m_textures[slot] : nullptr;
    }
    QMatrix4x4 GetLocal() const override { return m_local; }
    bool IsVisible() const override { return m_visible; }
    int GetPrimitive() const override { return m_primitive; }
    // Assigns in place, so references handed out earlier by GetRenderState stay valid and see the
    // defaults.
    void ResetRenderState() override { m_state = RenderState(); }
    void ResetMaterial() override { m_material = Material(); }
    // A live reference: edits count from the next Draw that applies the state, without a setter
    // call. It must not be kept beyond the part's life.
    RenderState& GetRenderState() override { return m_state; }
    Material& GetMaterial() override { return m_material; }

    // Sets a vec4 uniform only when the program declares it.
    void SetUniform(const char* name, const QVector4D& value)
    {
        // The program has to be bound already, since setUniformValue writes to the current
        // program; Draw calls this only after bind().
        if (!m_program)
            return;
        // The location is -1 also for a uniform that is declared but unused, because the GLSL
        // compiler may remove it.
        const int location = m_program->uniformLocation(name);
        if (location >= 0)
            m_program->setUniformValue(location, value);
    }

    void Draw(const Scene* scene, const IRenderObject* object, bool skipState);

private:
    void ApplyState(QOpenGLFunctions* gl);

    IRenderManager* m_manager;
    std::shared_ptr<IGeometry> m_geometry;
    std::shared_ptr<QOpenGLShaderProgram> m_program;
    std::array<std::shared_ptr<QOpenGLTexture>, RenderPartTextureSlots> m_textures;
    QMatrix4x4 m_local;
    bool m_visible = true;
    // Matches the loose triangle lists that AssembleObjVertices produces.
    int m_primitive = GL_TRIANGLES;
    RenderState m_state;
    Material m_material;
};

// A list of parts under one world matrix. Parts are drawn in the order they were added, which
// matters for blending and for state sharing.
class RenderObject : public IRenderObject
{
public:
    explicit RenderObject(IRenderManager* manager)
        : m_manager(manager)
    {
    }
    ~RenderObject() override
    {
        EnsureCurrent(m_manager);
        m_parts.clear();
    }

    // The pointer stays owned by the object. Parts are held by shared_ptr, so growth of the vector
    // does not move them, and as no method here removes a part, the pointer is valid for the
    // object's life.
    IRenderPart* AddPart() override
    {
        m_parts.push_back(std::make_shared<RenderPart>(m_manager));
        return m_parts.back().get();
    }
    IRenderPart* GetPart(size_t index) const override
    {
        return index < m_parts.size() ? m_parts[index].get() : nullptr;
    }
    size_t PartCount() const override { return m_parts.size(); }
    void SetWorld(const QMatrix4x4& world) override { m_world = world; }
    QMatrix4x4 GetWorld() const override { return m_world; }
    void SetVisible(bool visible) override { m_visible = visible; }
    bool IsVisible() const override { return m_visible; }
    void SetStateSharing(bool sharing) override { m_stateSharing = sharing; }

    void Draw(const Scene* scene)
    {
        if (!m_manager || !EnsureCurrent(m_manager) || !m_visible)
            return;
        // With sharing on and three visible parts, the first is called with skipState false and
        // the other two with true, so they run on the state already set unless their
        // alwaysApplyState is on. Hidden parts do not count as first. With sharing off, each
        // visible part applies its own state.
        bool first = true;
        for (const auto& part : m_parts) {
            if (!part->IsVisible())
                continue;
            part->Draw(scene, this, first ? false : m_stateSharing);
            first = false;
        }
    }

private:
    IRenderManager* m_manager;
    std::vector<std::shared_ptr<RenderPart>> m_parts;
    QMatrix4x4 m_world;
    bool m_visible = true;
    bool m_stateSharing = true;
};

// Holds camera, light and clear settings and the objects to draw. It has no GL resources of its
// own, so it can be built and filled before a context exists.
class Scene : public IScene
{
public:
    explicit Scene(IRenderManager* manager)
        : m_manager(manager)
    {
    }
    ~Scene() override
    {
        EnsureCurrent(m_manager);
        m_objects.clear();
    }

    void SetClearEnabled(bool enabled) override { m_clear = enabled; }
    void SetClearColorEnabled(bool enabled) override { m_clearColor = enabled; }
    void SetClearDepthEnabled(bool enabled) override { m_clearDepth = enabled; }
    // The QColor channels are read as floats from 0 to 1, the range glClearColor expects.
    void SetClearColor(const QColor& color) override
    {
        m_clearRgba = QVector4D(float(color.redF()), float(color.greenF()), float(color.blueF()), float(color.alphaF()));
    }
    void SetClearColor(const QVector4D& color) override { m_clearRgba = color; }
    void SetClearColor(float r, float g, float b, float a) override { m_clearRgba = QVector4D(r, g, b, a); }
    void SetClearDepth(float depth) override { m_clearDepthValue = depth; }
    void SetView(const QMatrix4x4& view) override { m_view = view; }
    QMatrix4x4 GetView() const override { return m_view; }
    void SetProj(const QMatrix4x4& proj) override { m_proj = proj; }
    QMatrix4x4 GetProj() const override { return m_proj; }
    void SetLightDir(const QVector3D& direction) override { m_lightDir = direction; }
    QVector3D GetLightDir() const override { return m_lightDir; }
    void SetViewDir(const QVector3D& direction) override { m_viewDir = direction; }
    QVector3D GetViewDir() const override { return m_viewDir; }
    // The index returned is good only until an earlier object is removed: after removing index 0
    // of three, the object at 2 is at 1. Neither null nor duplicates are refused; null is passed
    // over in Draw, and an object added twice is drawn twice.
    size_t AddObject(std::shared_ptr<IRenderObject> object) override
    {
        m_objects.push_back(std::move(object));
        return m_objects.size() - 1;
    }
    bool RemoveObject(const std::shared_ptr<IRenderObject>& object) override
    {
        // Compares by pointer and removes the first match only, so an object added twice stays in
        // the scene once.
        const auto found = std::find(m_objects.begin(), m_objects.end(), object);
        if (found == m_objects.end())
            return false;
        m_objects.erase(found);
        return true;
    }
    // Objects dropped for good here make the context current in their own destructors.
    void RemoveAllObjects() override { m_objects.clear(); }
    std::shared_ptr<IRenderObject> GetObject(size_t index) const override
    {
        return index < m_objects.size() ? m_objects[index] : nullptr;
    }
    size_t ObjectCount() const override { return m_objects.size(); }

    void Draw() override
    {
        QOpenGLContext* context = DrawableContext(m_manager);
        if (!context)
            return;
        // m_clear is the master switch; the other two choose the buffers. With all of them off,
        // the scene draws over what the target already holds.
        if (m_clear && (m_clearColor || m_clearDepth)) {
            QOpenGLFunctions* gl = context->functions();
            gl->glClearColor(m_clearRgba.x(), m_clearRgba.y(), m_clearRgba.z(), m_clearRgba.w());
            gl->glClearDepthf(m_clearDepthValue);
            GLbitfield bits = 0;
            if (m_clearColor)
                bits |= GL_COLOR_BUFFER_BIT;
            if (m_clearDepth)
                bits |= GL_DEPTH_BUFFER_BIT;
            // glClear is bounded by the scissor box, not the viewport. Draw sets neither, so the
            // caller decides which area is cleared.
            gl->glClear(bits);
        }
        // A copy: drawing must not be disturbed by a list changed meanwhile.
        const auto objects = m_objects;
        // The copied list shares ownership, so an object removed from the scene during the loop is
        // still drawn and lives at least until the loop ends.
        for (const auto& object : objects) {
            // Objects of other implementations carry no parts to draw.
            if (auto* drawable = dynamic_cast<RenderObject*>(object.get()))
                drawable->Draw(this);
        }
    }

private:
    IRenderManager* m_manager;
    // Both matrices start as identity and both directions as zero, and they reach the shaders like
    // that if never set.
    QMatrix4x4 m_view;
    QMatrix4x4 m_proj;
    QVector3D m_lightDir;
    QVector3D m_viewDir;
    std::vector<std::shared_ptr<IRenderObject>> m_objects;
    bool m_clear = true;
    bool m_clearColor = true;
    bool m_clearDepth = true;
    QVector4D m_clearRgba{1, 1, 1, 1};
    float m_clearDepthValue = 1.0f;
};

// Switches each feature off as explicitly as on, because GL state persists and would otherwise
// leak in from the part drawn before.
void RenderPart::ApplyState(QOpenGLFunctions* gl)
{
    if (m_state.blendEnabled) {
        gl->glEnable(GL_BLEND);
        gl->glBlendFunc(GLenum(m_state.blendSource), GLenum(m_state.blendDestination));
        gl->glBlendEquation(GLenum(m_state.blendEquation));
    } else {
        gl->glDisable(GL_BLEND);
    }
    if (m_state.depthTestEnabled) {
        gl->glEnable(GL_DEPTH_TEST);
        gl->glDepthFunc(GLenum(m_state.depthFunction));
    } else {
        gl->glDisable(GL_DEPTH_TEST);
    }
    // Set whatever the depth test is, though GL writes no depth while the test is disabled.
    gl->glDepthMask(m_state.depthWriteEnabled ? GL_TRUE : GL_FALSE);
    // A stored GL_CW reaches GL as GL_CCW, any other value as GL_CW. glCullFace is not called
    // here, so the side dropped is the context's current choice, GL_BACK by default.
    if (m_state.cullingEnabled) {
        gl->glEnable(GL_CULL_FACE);
        // Stored winding is that of the mesh files (y down); GL sees it mirrored.
        gl->glFrontFace(m_state.frontFace == GL_CW ? GL_CCW : GL_CW);
    } else {
        gl->glDisable(GL_CULL_FACE);
    }
    if (m_state.polygonOffsetEnabled) {
        gl->glEnable(GL_POLYGON_OFFSET_FILL);
        gl->glPolygonOffset(m_state.polygonOffsetFactor, m_state.polygonOffsetUnits);
    } else {
        gl->glDisable(GL_POLYGON_OFFSET_FILL);
    }
    gl->glLineWidth(float(m_state.lineWidth));
}

// The order matters: uniforms can be set only while the program is bound, and they and the
// textures must be in place before the geometry draws. A part lacking geometry or program returns
// early without touching GL state.
void RenderPart::Draw(const Scene* scene, const IRenderObject* object, bool skipState)
{
    if (!m_manager || !EnsureCurrent(m_manager) || !m_visible || !m_geometry || !m_program)
        return;
    QOpenGLContext* context = m_manager->GetContext();
    if (!context || !context->isValid() || !context->functions())
        return;
    QOpenGLFunctions* gl = context->functions();
    if (!skipState || m_state.alwaysApplyState)
        ApplyState(gl);
    if (!m_program->bind())
        return;
    // Matrices and vectors go through the same location test as SetUniform, so a program may
    // declare just the uniforms it needs.
    auto setMatrix = [this](const char* name, const QMatrix4x4& value) {
        const int location = m_program->uniformLocation(name);
        if (location >= 0)
            m_program->setUniformValue(location, value);
    };
    auto setVector = [this](const char* name, const QVector3D& value) {
        const int location = m_program->uniformLocation(name);
        if (location >= 0)
            m_program->setUniformValue(location, value);
    };
    // Uniform values stay in the program between draws, and one program may serve many parts, so
    // the scene's values are written again for each part.
    if (scene) {
        setMatrix("view", scene->GetView());
        setMatrix("proj", scene->GetProj());
        setVector("lightDir", scene->GetLightDir());
        setVector("viewDir", scene->GetViewDir());
    }
    if (object)
        setMatrix("world", object->GetWorld());
    auto vec4 = [](const float* v) { return QVector4D(v[0], v[1], v[2], v[3]); };
    SetUniform("diffuseColor", vec4(m_material.diffuse));
    SetUniform("ambientColor", vec4(m_material.ambient));
    SetUniform("specColor", vec4(m_material.specular));
    // Fills "params0" to "params7". The temporary QByteArray lives until the full call ends, so
    // the pointer from constData() is valid inside SetUniform.
    for (int index = 0; index < 8; ++index)
        SetUniform(QByteArray("params").append(QByteArray::number(index)).constData(), vec4(m_material.params[index]));
    // Slot number, texture unit and sampler name go together: slot 2 is bound to unit 2, and the
    // sampler "slot2" is set to 2. A texture the program has no sampler for is not bound at all.
    for (int slot = 0; slot < RenderPartTextureSlots; ++slot) {
        if (!m_textures[slot])
            continue;
        const int location = m_program->uniformLocation(QStringLiteral("slot%1").arg(slot));
        if (location < 0)
            continue;
        // ResetTextureUnit puts back the unit that was active before the bind, so the loop does
        // not leave another one selected.
        m_textures[slot]->bind(uint(slot), QOpenGLTexture::ResetTextureUnit);
        m_program->setUniformValue(location, slot);
    }
    // Leaves unit 0 active, which code that binds a texture without choosing a unit relies on.
    gl->glActiveTexture(GL_TEXTURE0);
    setMatrix("local", m_local);
    // Draws with the program still bound; releasing it afterwards keeps later GL code from using
    // it by accident.
    m_geometry->Draw(m_primitive, m_program);
    m_program->release();
}

} // namespace

RenderObjectsPool::RenderObjectsPool(IRenderManager* manager)
    : m_manager(manager)
{
}

RenderObjectsPool::~RenderObjectsPool()
{
    // Objects may hold GL resources of their parts.
    EnsureCurrent(m_manager);
    // Cleared by hand while the context is current. Only the pool's references go: an object still
    // held elsewhere lives on and will use the manager in its own destructor.
    m_named.Clear();
}

// The new object is not entered in the pool; Get finds it only after Add. Callers must expect null
// when the context cannot be made current.
std::shared_ptr<IRenderObject> RenderObjectsPool::CreateObject()
{
    if (!EnsureCurrent(m_manager))
        return nullptr;
    return std::make_shared<RenderObject>(m_manager);
}

std::shared_ptr<IRenderObject> RenderObjectsPool::LoadObject(const QString& path)
{
    if (!EnsureCurrent(m_manager))
        return nullptr;
    // Filled before it is handed out, so a failed load drops the object and the caller gets null,
    // never a half-loaded one.
    auto object = std::make_shared<RenderObject>(m_manager);
    if (!LoadObjIntoRenderObject(m_manager, path, object.get()))
        return nullptr;
    return object;
}

// The pool shares ownership with the caller; the result of the named store is passed on as it is.
int RenderObjectsPool::Add(const QString& name, std::shared_ptr<IRenderObject> object)
{
    return m_named.Add(name, std::move(object));
}

// Removal drops the pool's reference only; scenes that hold the object go on drawing it.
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

// Dropping a scene's last reference can cascade through its objects to their parts and GL
// resources, hence the current context.
ScenesPool::~ScenesPool()
{
    EnsureCurrent(m_manager);
    m_named.Clear();
}

// Unlike CreateObject this never returns null and needs no context, as a scene asks for one itself
// when drawn. The scene is not entered in the pool.
std::shared_ptr<IScene> ScenesPool::CreateScene()
{
    return std::make_shared<Scene>(m_manager);
}

int ScenesPool::Add(const QString& name, std::shared_ptr<IScene> scene)
{
    return m_named.Add(name, std::move(scene));
}

// A scene still referenced elsewhere, for instance by a View, survives its removal here.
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
