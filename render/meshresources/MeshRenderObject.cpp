/*
 * Turns a loaded mesh into two drawable objects, faces and edges, and keeps their visibility,
 * shader and material in step with a set of display flags. SetResources drives the flow: it copies
 * the bounds, Build makes new objects with their geometry and textures, and ApplyState writes on
 * top what the flags decide. The flag setters store a value and rerun ApplyState alone, so
 * toggling never rebuilds geometry. Scene membership is not tracked here, so the objects have to
 * leave a scene before Build or Release drops the pointers to them.
 */
#include "render/meshresources/MeshRenderObject.h"

#include "render/core/IRenderManager.h"
#include "render/core/RenderRegistry.h"
#include "render/meshresources/MeshRenderResources.h"
#include "render/objects/RenderObjects.h"
#include "render/shaderspool/ShadersPool.h"

namespace VexaRender {

namespace {

constexpr int kGlLines = 0x0001;

// The block's 11 vectors are three colours followed by eight parameters, so params[p] comes from
// block[3 + p]; params[7] reads block[10], the last one.
void CopyInto(const MaterialBlock& block, Material& material)
{
    for (int k = 0; k < 4; ++k) {
        material.ambient[k] = block[0][k];
        material.diffuse[k] = block[1][k];
        material.specular[k] = block[2][k];
        for (int p = 0; p < 8; ++p)
            material.params[p][k] = block[3 + p][k];
    }
}

} // namespace

std::shared_ptr<MeshRenderObject> MeshRenderObject::Create(IRenderManager* manager)
{
    return std::shared_ptr<MeshRenderObject>(new MeshRenderObject(manager));
}

MeshRenderObject::MeshRenderObject(IRenderManager* manager)
    : m_manager(manager)
    , m_userData(std::make_shared<TaskUserData>())
{
    m_userData->owner = this;
    m_litMaterial.fill(QVector4D());
    m_litMaterial[0] = QVector4D(0.3f, 0.3f, 0.45f, 1.0f);
    m_litMaterial[1] = QVector4D(0.6f, 0.6f, 0.3f, 0.0f);
    m_litMaterial[2] = QVector4D(0.0f, 0.0f, 0.0f, 32.0f);
    m_unlitMaterial.fill(QVector4D());
    m_unlitMaterial[0] = QVector4D(1, 1, 1, 1);
}

MeshRenderObject::~MeshRenderObject()
{
    Release();
}

void MeshRenderObject::SetResources(std::shared_ptr<MeshRenderResources> resources)
{
    m_resources = std::move(resources);
    m_boundsMin = m_resources ? m_resources->GetBoundsMin() : QVector3D();
    m_boundsMax = m_resources ? m_resources->GetBoundsMax() : QVector3D();
    Build();
    ApplyState();
}

void MeshRenderObject::Build()
{
    // Cleared before the checks, so null resources or a missing pool leave no stale objects
    // behind.
    m_solidObject.reset();
    m_wireObject.reset();
    IRenderObjectsPool* objects = m_manager ? m_manager->GetRenderObjectsPool() : nullptr;
    if (!m_resources || !objects)
        return;
    IShadersPool* shaders = m_manager->GetShadersPool();
    const auto& geometries = m_resources->SolidGeometries();
    const auto& textures = m_resources->Textures();
    // Textures pair with geometries by index, which needs equal counts; with three geometries and
    // two textures no part gets a texture.
    const bool texturing = !textures.empty() && textures.size() == geometries.size();

    m_wireObject = objects->CreateObject();
    if (m_wireObject) {
        IRenderPart* part = m_wireObject->AddPart();
        part->SetGeometry(m_resources->LinesGeometry());
        part->SetShader(shaders ? shaders->GetBuiltInProgram(ColoredProgram) : nullptr);
        part->GetMaterial().diffuse[3] = 1.0f; // opaque black lines
        part->SetPrimitive(kGlLines);
        part->GetRenderState().polygonOffsetEnabled = 0;
    }
    m_solidObject = objects->CreateObject();
    if (m_solidObject) {
        for (size_t i = 0; i < geometries.size(); ++i) {
            IRenderPart* part = m_solidObject->AddPart();
            part->SetGeometry(geometries[i]);
            if (texturing)
                part->SetTexture(0, textures[i]);
            // Pushed back so the wireframe draws over the faces.
            part->GetRenderState().polygonOffsetEnabled = 1;
        }
    }
}

void MeshRenderObject::ApplyState()
{
    // Until Build has made both objects the setters only store their flags; SetResources applies
    // them once the objects exist.
    if (!m_solidObject || !m_wireObject)
        return;
    m_solidObject->SetVisible(m_visible && m_solid);
    m_wireObject->SetVisible(m_visible && m_wireframe);
    IShadersPool* shaders = m_manager ? m_manager->GetShadersPool() : nullptr;
    const auto program
        = shaders ? shaders->GetBuiltInProgram(m_textured ? BlinnTexturedProgram : BlinnProgram) : nullptr;
    for (size_t i = 0; i < m_solidObject->PartCount(); ++i) {
        IRenderPart* part = m_solidObject->GetPart(i);
        // The material is copied, so an edit through LitMaterial() or UnlitMaterial() shows only
        // after the next ApplyState. The wire part is not in this loop and keeps the shader and
        // diffuse that Build gave it.
        CopyInto(m_lighted ? m_litMaterial : m_unlitMaterial, part->GetMaterial());
        part->SetShader(program);
    }
}

void MeshRenderObject::SetVisible(bool visible)
{
    m_visible = visible;
    ApplyState();
}

void MeshRenderObject::SetLighted(bool lighted)
{
    m_lighted = lighted;
    ApplyState();
}

void MeshRenderObject::SetTextured(bool textured)
{
    m_textured = textured;
    ApplyState();
}

void MeshRenderObject::SetSolid(bool solid)
{
    m_solid = solid;
    ApplyState();
}

void MeshRenderObject::SetWireframe(bool wireframe)
{
    m_wireframe = wireframe;
    ApplyState();
}

void MeshRenderObject::AddToScene(IScene& scene)
{
    if (m_solidObject)
        scene.AddObject(m_solidObject);
    if (m_wireObject)
        scene.AddObject(m_wireObject);
}

void MeshRenderObject::RemoveFromScene(IScene& scene)
{
    if (m_solidObject)
        scene.RemoveObject(m_solidObject);
    if (m_wireObject)
        scene.RemoveObject(m_wireObject);
}

// The matrix is stored in the render objects alone: a call before Build is lost, and a rebuild
// does not carry the old matrix over.
void MeshRenderObject::SetTransform(const QMatrix4x4& transform)
{
    if (m_solidObject)
        m_solidObject->SetWorld(transform);
    if (m_wireObject)
        m_wireObject->SetWorld(transform);
}

QMatrix4x4 MeshRenderObject::GetTransform() const
{
    return m_solidObject ? m_solidObject->GetWorld() : QMatrix4x4();
}

void MeshRenderObject::Release()
{
    // A repeated call stops here, so the destructor does not touch the context after an explicit
    // Release. The bounds keep their last values.
    if (!m_solidObject && !m_wireObject && !m_resources)
        return;
    // The parts free their GPU references in the render context.
    EnsureCurrent(m_manager);
    m_solidObject.reset();
    m_wireObject.reset();
    m_resources.reset();
}

} // namespace VexaRender
