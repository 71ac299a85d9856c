/*
 * Adds a two-part arrow object to the scene of the fusion view and lets the caller steer it. Init
 * builds the view first, since the arrows live in that view's scene. Afterwards the colours and
 * local transforms act on the parts, while the projection and view matrix act on the scene as a
 * whole. Part 0 is the first arrow and part 1 the second in all methods.
 */
#include "render/modes/FusionWithArrowsMode.h"

#include "render/core/IRenderManager.h"
#include "render/geometrypool/BuiltInGeometries.h"
#include "render/geometrypool/GeometryPool.h"
#include "render/modes/ModeHelpers.h"
#include "render/multiview/MultiView.h"
#include "render/multiview/View.h"
#include "render/objects/RenderObjects.h"
#include "render/shaderspool/ShadersPool.h"
#include "render/views/RenderView.h"

#include <QOpenGLContext>

using namespace VexaRender;

const QVector4D FusionWithArrowsMode::kOrange(1.0f, 0.5f, 0.0f, 0.5f);
const QVector4D FusionWithArrowsMode::kBlue(0.0862745f, 0.4431373f, 0.7215686f, 0.5f);
const QVector4D FusionWithArrowsMode::kGreen(0.0f, 1.0f, 0.0f, 0.5f);

void FusionWithArrowsMode::Init()
{
    FusionRenderMode::Init();
    BuildArrows();
}

// Looked up on each call instead of being stored, so the matrices reach whichever view is first at
// that time. Empty when there is no panel, view or scene.
std::shared_ptr<IScene> FusionWithArrowsMode::FirstScene() const
{
    std::shared_ptr<IMultiViewPanel> panel = m_viewSet.GetPanel();
    std::shared_ptr<IView> view = panel ? panel->GetView(0) : nullptr;
    return view ? view->GetScene() : nullptr;
}

void FusionWithArrowsMode::BuildArrows()
{
    std::shared_ptr<IScene> scene = FirstScene();
    IRenderManager* manager = m_parts.manager;
    // The pools are checked before anything is created, so a missing one leaves m_arrows as it
    // was.
    if (!scene || !manager || !manager->GetRenderObjectsPool() || !manager->GetGeometryPool()
        || !manager->GetShadersPool())
        return;
    m_arrows = manager->GetRenderObjectsPool()->CreateObject();
    if (!m_arrows)
        return;
    const std::shared_ptr<IGeometry> arrow = manager->GetGeometryPool()->GetBuiltInGeometry(Arrow);
    const std::shared_ptr<QOpenGLShaderProgram> program = manager->GetShadersPool()->GetBuiltInProgram(ColoredProgram);
    // The order of the AddPart calls fixes the part indices that SetArrowState and the transform
    // setters rely on.
    IRenderPart* first = m_arrows->AddPart();
    first->SetGeometry(arrow);
    first->SetShader(program);
    SetPartColour(*first, kOrange);
    first->GetRenderState().blendEnabled = 1;
    first->GetRenderState().frontFace = GL_CCW;
    // The half-transparent arrow blends with what is already drawn; without depth writes it does
    // not hide what is drawn behind it later.
    first->GetRenderState().depthWriteEnabled = 0;
    IRenderPart* second = m_arrows->AddPart();
    second->SetGeometry(arrow);
    second->SetShader(program);
    SetPartColour(*second, kBlue);
    scene->AddObject(m_arrows);
    if (RenderView* picture = m_viewSet.GetView(0))
        MakeBackdrop(*picture);
}

void FusionWithArrowsMode::SetArrowState(std::uint8_t state)
{
    m_arrowState = state;
    if (!m_arrows || m_arrows->PartCount() < 2)
        return;
    // Any state other than 1 gives the orange and blue pair.
    const bool aligned = state == 1;
    SetPartColour(*m_arrows->GetPart(0), aligned ? kGreen : kOrange);
    SetPartColour(*m_arrows->GetPart(1), aligned ? kGreen : kBlue);
}

// Turns pinhole camera values in pixels into a clip matrix for a camera looking along +z. Width
// and height must not be zero, and the near and far planes must differ.
QMatrix4x4 FusionWithArrowsMode::ArrowProjection(float fx, float fy, float cx, float cy, float width, float height,
                                                 float nearPlane, float farPlane)
{
    const float n = nearPlane, f = farPlane, w = width, h = height;
    QMatrix4x4 projection;
    projection.setColumn(0, QVector4D(2 * fx / w, 0, 0, 0));
    projection.setColumn(1, QVector4D(0, -2 * fy / h, 0, 0));
    // The last 1 makes w equal to z. With near 1 and far 3 the depth terms are 2 and -3: z = 1
    // gives -1 / 1 = -1 and z = 3 gives 3 / 3 = 1. A cx of 320 in a width of 640 gives no sideways
    // shift.
    projection.setColumn(2, QVector4D(2 * cx / w - 1, 1 - 2 * (h - cy) / h, (n + f) / (f - n), 1));
    projection.setColumn(3, QVector4D(0, 0, -2 * n * f / (f - n), 0));
    return projection;
}

void FusionWithArrowsMode::SetArrowProjection(float fx, float fy, float cx, float cy, float width, float height,
                                              float nearPlane, float farPlane)
{
    if (std::shared_ptr<IScene> scene = FirstScene())
        scene->SetProj(ArrowProjection(fx, fy, cx, cy, width, height, nearPlane, farPlane));
}

void FusionWithArrowsMode::SetFirstArrowTransform(const QMatrix4x4& transform)
{
    if (m_arrows && m_arrows->PartCount() > 0)
        m_arrows->GetPart(0)->SetLocal(transform);
}

void FusionWithArrowsMode::SetSecondArrowTransform(const QMatrix4x4& transform)
{
    if (m_arrows && m_arrows->PartCount() > 1)
        m_arrows->GetPart(1)->SetLocal(transform);
}

void FusionWithArrowsMode::SetArrowViewMatrix(const QMatrix4x4& view)
{
    if (std::shared_ptr<IScene> scene = FirstScene())
        scene->SetView(view);
}
