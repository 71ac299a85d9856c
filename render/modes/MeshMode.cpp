/*
 * Shows a mesh in one or two views, each with its own MeshSceneRenderer, and renders it into
 * images off screen. Init creates both scenes and a single camera handler that they share, so
 * moving the camera in one view moves it in the other. Setters and queries take an index, 0 or 1
 * for one scene and 2 for both, and go through ForEach and Ask. Switching the layout rebuilds the
 * views while the scenes, with their meshes and flags, live on. The screenshot methods change
 * scene 0 for a moment, call RenderToImage and put the settings back.
 */
#include "render/modes/MeshMode.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "render/core/IRenderManager.h"
#include "render/framebuffers/FramebuffersPool.h"
#include "render/handlers/SmoothEventHandler.h"
#include "render/meshresources/MeshRenderObject.h"
#include "render/meshresources/MeshRenderResources.h"
#include "render/meshscene/MeshSceneRenderer.h"
#include "render/multiview/MultiView.h"
#include "render/multiview/View.h"
#include "render/objects/RenderObjects.h"
#include "render/overlay/OverlayPainter.h"
#include "render/texturepool/TexturePool.h"
#include "render/views/MeshSceneView.h"

#include <QCoreApplication>
#include <QFont>
#include <QOpenGLTexture>
#include <QThread>
#include <qopengl.h>

#include <cmath>
#include <cstring>

using VexaRender::MeshSceneRenderer;

namespace {

// Half the angle in radians (pi / 8, 22.5 degrees), because the projection needs the tangent of
// the half angle, about 0.414.
constexpr float kHalfFieldOfView = 0.3926991f; // 45 degrees across the height

// False as well when there is no application object.
bool OnGuiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// A perspective of 45 degrees for the image's aspect at the projection's
// own near and far planes (recovered from its depth terms).
QMatrix4x4 ImageProjection(const QMatrix4x4& current, int width, int height)
{
    // With m22 = -(f + n) / (f - n) and m23 = -2fn / (f - n), m22 + 1 is -2n / (f - n), so the
    // quotient is f; m22 - 1 likewise gives n. For n = 1 and f = 3 the terms are -2 and -3: far =
    // -3 / -1 = 3 and near = -3 / -3 = 1. This holds for a perspective matrix of the OpenGL form
    // only.
    const float farPlane = current(2, 3) / (current(2, 2) + 1.0f);
    const float nearPlane = current(2, 3) / (current(2, 2) - 1.0f);
    const float t = std::tan(kHalfFieldOfView);
    QMatrix4x4 projection;
    // A new QMatrix4x4 is the identity; the 1 at (3, 3) has to go, or w would not be the plain
    // distance along the view axis.
    projection.fill(0.0f);
    // Only the horizontal scale depends on the aspect. An image of 200 x 100 gets about 1.207 here
    // and 2.414 vertically, so the height always spans 45 degrees.
    projection(0, 0) = 1.0f / (t * float(width) / float(height));
    projection(1, 1) = 1.0f / t;
    projection(2, 2) = -(farPlane + nearPlane) / (farPlane - nearPlane);
    projection(3, 2) = -1.0f;
    projection(2, 3) = -2.0f * farPlane * nearPlane / (farPlane - nearPlane);
    return projection;
}

// Creates a 2D texture with storage but no content, to be drawn into. Null on a size of zero or
// less, when the pool yields no texture, or when the storage could not be allocated, so the caller
// has one test for all three.
std::shared_ptr<QOpenGLTexture> TargetTexture(VexaRender::ITexturePool& pool, int width, int height,
                                              QOpenGLTexture::TextureFormat format,
                                              QOpenGLTexture::PixelFormat pixels, QOpenGLTexture::PixelType type)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    std::shared_ptr<QOpenGLTexture> texture = pool.CreateTexture(QOpenGLTexture::Target2D);
    if (!texture)
        return nullptr;
    // Format and size have to be set before allocateStorage, which fixes them.
    texture->setFormat(format);
    texture->setSize(width, height);
    texture->allocateStorage(pixels, type);
    return texture->isStorageAllocated() ? texture : nullptr;
}

} // namespace

MeshMode::MeshMode(const RenderModeParts& parts)
    : RenderMode(parts)
{
}

MeshMode::~MeshMode() = default;

// Does its own panel set-up with two columns. The scenes and the handler must exist before
// UpdateInfoOverlay at the end, which builds the views from them.
void MeshMode::Init()
{
    if (std::shared_ptr<VexaRender::IMultiViewPanel> panel = m_viewSet.GetPanel()) {
        panel->SetColumns(2);
        panel->SetMargins(0, 0, 0, 0);
        panel->SetBackgroundColor(Qt::white);
    }
    m_scenes[0] = std::make_shared<MeshSceneRenderer>(m_parts.manager);
    m_scenes[1] = std::make_shared<MeshSceneRenderer>(m_parts.manager);
    m_handler = std::make_shared<VexaRender::SmoothEventHandler>();
    // One handler for both scenes keeps the two cameras identical.
    for (const auto& scene : m_scenes)
        scene->SetCameraHandler(m_handler);
    UpdateInfoOverlay();
}

void MeshMode::Activate()
{
    RenderMode::Activate();
    // Both scenes start, even when just the first one has a view.
    for (const auto& scene : m_scenes)
        if (scene)
            scene->Start();
    // Done after the base class's activation, so with two views the overlay ends up on the second
    // one.
    if (m_twoViews && m_parts.overlay) {
        RenderView* second = m_viewSet.GetView(1);
        m_parts.overlay->SetTarget(second ? second->GetView() : nullptr);
    }
}

void MeshMode::Deactivate()
{
    RenderMode::Deactivate();
    for (const auto& scene : m_scenes)
        if (scene)
            scene->Stop();
}

// Adds a view of the scene, connects it to the shared camera handler and moves the overlay to it.
// With two views the last one added, the second, therefore holds the overlay. If no view results,
// the overlay's target becomes null.
MeshSceneView* MeshMode::AddSceneView(const std::shared_ptr<MeshSceneRenderer>& scene)
{
    MeshSceneView* view = m_viewSet.AddMeshSceneView(scene, QString(), QFont(), Qt::black);
    std::shared_ptr<VexaRender::IView> camera = view ? view->GetView() : nullptr;
    if (camera)
        camera->SetEventHandler(m_handler);
    if (m_parts.overlay)
        m_parts.overlay->SetTarget(camera);
    return view;
}

// Rebuilds the views for the current layout: scene 0, and scene 1 too when two views are wanted.
// Before Init there are no scenes, so the panel just stays empty.
void MeshMode::UpdateInfoOverlay()
{
    m_viewSet.ClearViews();
    if (!m_scenes[0])
        return;
    AddSceneView(m_scenes[0]);
    if (m_twoViews)
        AddSceneView(m_scenes[1]);
}

// Changes the layout only. The scenes keep their display flags until SetMesh or UpdateFusionStatus
// applies the defaults for the new layout.
void MeshMode::SetInfoFlag(bool twoViews)
{
    m_twoViews = twoViews;
    UpdateInfoOverlay();
}

const std::shared_ptr<MeshSceneRenderer>& MeshMode::Scene(int index) const
{
    // The return type is a reference, so an index out of range needs an empty pointer that
    // outlives the call.
    static const std::shared_ptr<MeshSceneRenderer> none;
    return index == 0 || index == 1 ? m_scenes[index] : none;
}

// Applies a change to scene 0, scene 1 or, for 2, both. Any other index matches nothing, and
// scenes not yet created are skipped, so setters called before Init have no effect and are not
// remembered.
template <class Apply>
void MeshMode::ForEach(int which, Apply apply)
{
    for (int index = 0; index < 2; ++index)
        if ((which == index || which == 2) && m_scenes[index])
            apply(*m_scenes[index]);
}

// Unlike ForEach, any index other than 0 or 1 means both scenes here. The answer for both is true
// only if each scene says yes, and a missing scene counts as no.
template <class Query>
bool MeshMode::Ask(int which, Query query) const
{
    if (which == 0 || which == 1)
        return m_scenes[which] && query(*m_scenes[which]);
    return m_scenes[0] && m_scenes[1] && query(*m_scenes[0]) && query(*m_scenes[1]);
}

// Gives both scenes the same mesh resources, fits the camera to them and resets the display flags,
// so flags chosen by the caller must be set after this call.
void MeshMode::SetMesh(std::shared_ptr<VexaRender::MeshRenderResources> mesh)
{
    ForEach(2, [&](MeshSceneRenderer& scene) { scene.SetMesh(mesh); });
    if (m_scenes[0] && m_handler) {
        // Scene 0 is enough for the fit, as both scenes hold the same mesh and share the camera. A
        // mesh without bounds leaves the camera where it was.
        const std::shared_ptr<VexaRender::MeshRenderResources>& shown = m_scenes[0]->MeshObject()->Resources();
        if (shown && shown->HasBounds())
            m_handler->FitBox(shown->GetBoundsMin(), shown->GetBoundsMax());
    }
    ApplyDefaultFlags();
}

// Puts the default flags of the current layout back, overwriting those set since.
void MeshMode::UpdateFusionStatus() { ApplyDefaultFlags(); }

// Sets five flags per scene according to the layout. It writes through the public setters, so it
// does nothing before Init.
void MeshMode::ApplyDefaultFlags()
{
    if (m_twoViews) {
        // Lit grey geometry beside the textured mesh.
        for (int index = 0; index < 2; ++index) {
            // Scene 0 becomes lit and untextured, scene 1 unlit and textured.
            const bool geometry = index == 0;
            SetLighted(geometry, index);
            SetSolid(true, index);
            SetTextured(!geometry, index);
            SetWireframe(false, index);
            // Needed for scene 1, which the single-view branch below hides.
            SetVisible(true, index);
        }
        return;
    }
    // With one view, scene 0 shows the textured mesh without lighting.
    SetLighted(false, 0);
    SetSolid(true, 0);
    SetTextured(true, 0);
    SetWireframe(false, 0);
    SetVisible(true, 0);
    // Scene 1 has no view in this layout, so its mesh is switched off.
    SetVisible(false, 1);
}

// Removes the mesh from both scenes; the camera and the views stay as they are.
void MeshMode::ClearMeshes()
{
    ForEach(2, [](MeshSceneRenderer& scene) { scene.ClearMesh(); });
}

// Acts on the mesh object alone. The guide box, markers and cut plane have their own switches.
void MeshMode::SetVisible(bool value, int which)
{
    ForEach(which, [value](MeshSceneRenderer& scene) { scene.MeshObject()->SetVisible(value); });
}

void MeshMode::SetLighted(bool value, int which)
{
    ForEach(which, [value](MeshSceneRenderer& scene) { scene.MeshObject()->SetLighted(value); });
}

void MeshMode::SetTextured(bool value, int which)
{
    ForEach(which, [value](MeshSceneRenderer& scene) { scene.MeshObject()->SetTextured(value); });
}

void MeshMode::SetSolid(bool value, int which)
{
    ForEach(which, [value](MeshSceneRenderer& scene) { scene.MeshObject()->SetSolid(value); });
}

void MeshMode::SetWireframe(bool value, int which)
{
    ForEach(which, [value](MeshSceneRenderer& scene) { scene.MeshObject()->SetWireframe(value); });
}

bool MeshMode::IsVisible(int which) const
{
    return Ask(which, [](const MeshSceneRenderer& scene) { return scene.MeshObject()->IsVisible(); });
}

bool MeshMode::IsLighted(int which) const
{
    return Ask(which, [](const MeshSceneRenderer& scene) { return scene.MeshObject()->IsLighted(); });
}

bool MeshMode::IsTextured(int which) const
{
    return Ask(which, [](const MeshSceneRenderer& scene) { return scene.MeshObject()->IsTextured(); });
}

bool MeshMode::IsSolid(int which) const
{
    return Ask(which, [](const MeshSceneRenderer& scene) { return scene.MeshObject()->IsSolid(); });
}

bool MeshMode::IsWireframe(int which) const
{
    return Ask(which, [](const MeshSceneRenderer& scene) { return scene.MeshObject()->IsWireframe(); });
}

bool MeshMode::IsHelperVisible(int which) const
{
    // A scene without a guide box counts as not showing it.
    return Ask(which, [](const MeshSceneRenderer& scene) { return scene.GuideBox() && scene.GuideBox()->IsVisible(); });
}

// Marker A stands for the scene's markers, the ones SetMeasureLines fills.
bool MeshMode::IsMarkerAVisible(int which) const
{
    return Ask(which, [](const MeshSceneRenderer& scene) { return scene.IsMarkersVisible(); });
}

// Marker B stands for the cut plane, which SetCutPlane places and SetCutPlaneHeight moves.
bool MeshMode::IsMarkerBVisible(int which) const
{
    return Ask(which, [](const MeshSceneRenderer& scene) { return scene.IsCutPlaneVisible(); });
}

void MeshMode::SetHelperVisible(bool value, int which)
{
    ForEach(which, [value](MeshSceneRenderer& scene) {
        // The guide box may be missing, in which case the request is dropped.
        if (scene.GuideBox())
            scene.GuideBox()->SetVisible(value);
    });
}

void MeshMode::SetMarkerAVisible(bool value, int which)
{
    ForEach(which, [value](MeshSceneRenderer& scene) { scene.SetMarkersVisible(value); });
}

void MeshMode::SetMeasureLines(const std::vector<QVector3D>& sizes, const std::vector<QVector3D>& positions,
                               const std::vector<QVector4D>& colours, const std::vector<int>& kinds, int which)
{
    // Capturing the lists by reference is enough, because ForEach runs the lambda before it
    // returns.
    ForEach(which, [&](MeshSceneRenderer& scene) { scene.SetMarkers(sizes, positions, colours, kinds); });
}

void MeshMode::SetMarkerBVisible(bool value, int which)
{
    ForEach(which, [value](MeshSceneRenderer& scene) { scene.SetCutPlaneVisible(value); });
}

void MeshMode::SetCutPlane(const QVector3D& size, const QVector3D& centre, int which)
{
    ForEach(which, [&](MeshSceneRenderer& scene) { scene.PlaceCutPlane(size, centre); });
}

void MeshMode::SetCutPlaneHeight(float height, int which)
{
    ForEach(which, [height](MeshSceneRenderer& scene) { scene.SetCutPlaneHeight(height); });
}

// The value is handed on as the scene's turn speed, not as an angle.
void MeshMode::SetModelRotation(float value, int which)
{
    ForEach(which, [value](MeshSceneRenderer& scene) { scene.SetTurnSpeed(value); });
}

float MeshMode::GetModelRotation(int which) const
{
    // A single value cannot describe two scenes, so any index but 0, including 2, reads scene 1.
    // Before Init the result is 0.
    const std::shared_ptr<MeshSceneRenderer>& scene = m_scenes[which == 0 ? 0 : 1];
    return scene ? scene->GetTurnSpeed() : 0.0f;
}

void MeshMode::SetModelPlacement(const QVector3D& position, const QVector3D& scale, int which)
{
    ForEach(which, [&](MeshSceneRenderer& scene) { scene.SetModelPlacement(position, scale); });
}

void MeshMode::SetBackgroundColor(const QVector4D& colour, int which)
{
    ForEach(which, [&](MeshSceneRenderer& scene) { scene.SetClearColor(colour); });
}

QVector4D MeshMode::GetBackgroundColor(int which) const
{
    // Picks the scene as GetModelRotation does. Before Init the colour has four zero components.
    const std::shared_ptr<MeshSceneRenderer>& scene = m_scenes[which == 0 ? 0 : 1];
    return scene ? scene->GetClearColor() : QVector4D();
}

void MeshMode::SetCameraAngles(float first, float second)
{
    ForEach(2, [&](MeshSceneRenderer& scene) { scene.SetCameraAngles(first, second); });
}

// Reads the shared handler, so one pose describes both views. Before Init a default pose comes
// back.
MeshCameraPose MeshMode::GetCameraPose() const
{
    MeshCameraPose pose;
    if (!m_handler)
        return pose;
    const QVector3D target = m_handler->GetTarget();
    pose.target = {target.x(), target.y(), target.z()};
    pose.distance = m_handler->GetDistance();
    pose.yaw = m_handler->GetYaw();
    pose.pitch = m_handler->GetPitch();
    return pose;
}

void MeshMode::SetCameraPose(const MeshCameraPose& pose)
{
    if (!m_handler)
        return;
    // The target is taken only if it has exactly three components. Otherwise the camera keeps its
    // target while distance, yaw and pitch are still applied.
    if (pose.target.size() == 3)
        m_handler->SetTarget(QVector3D(pose.target[0], pose.target[1], pose.target[2]));
    m_handler->SetDistance(pose.distance);
    m_handler->SetYaw(pose.yaw);
    m_handler->SetPitch(pose.pitch);
}

// The handler's state as a list of floats, to be given back to SetCameraState; empty before Init.
std::vector<float> MeshMode::GetCameraState() const
{
    return m_handler ? m_handler->GetState() : std::vector<float>();
}

void MeshMode::SetCameraState(const std::vector<float>& state)
{
    if (m_handler)
        m_handler->SetState(state);
}

// Draws one scene into a temporary framebuffer of the wanted size and copies the pixels into an
// image. The size need not match the view, as the projection is replaced for the draw. Every
// failure returns a null image, so callers test isNull.
QImage MeshMode::RenderToImage(int width, int height, bool secondScene)
{
    // The render context belongs to the GUI thread; a render elsewhere
    // would draw with a context that is current on another thread.
    if (!OnGuiThread())
        return QImage();
    const std::shared_ptr<MeshSceneRenderer>& renderer = m_scenes[secondScene ? 1 : 0];
    const std::shared_ptr<VexaRender::IScene> scene = renderer ? renderer->Scene() : nullptr;
    VexaRender::IRenderManager* manager = m_parts.manager;
    VexaRender::IFramebuffersPool* framebuffers = manager ? manager->GetFramebuffersPool() : nullptr;
    VexaRender::ITexturePool* textures = manager ? manager->GetTexturePool() : nullptr;

    std::shared_ptr<VexaRender::IFramebuffer> framebuffer;
    // A bad size, a missing pool and a failed texture all leave framebuffer null and end in the
    // one error exit below.
    if (scene && framebuffers && textures) {
        std::shared_ptr<QOpenGLTexture> colour = TargetTexture(*textures, width, height, QOpenGLTexture::RGBA8_UNorm,
                                                               QOpenGLTexture::RGBA, QOpenGLTexture::UInt8);
        std::shared_ptr<QOpenGLTexture> depth = TargetTexture(*textures, width, height, QOpenGLTexture::D24,
                                                              QOpenGLTexture::Depth, QOpenGLTexture::UInt32);
        // Both textures are needed: without a depth buffer, hidden surfaces would show through.
        framebuffer = colour && depth ? framebuffers->CreateFramebuffer() : nullptr;
        if (framebuffer) {
            framebuffer->AttachColorTexture(0, colour);
            framebuffer->AttachDepthTexture(depth);
        }
    }
    // An unfilled image would pass for a screenshot: the caller gets none.
    if (!framebuffer || !framebuffer->IsComplete()) {
        LogHub::Log(QStringLiteral("Error at GetScreenshot. Invalid framebuffer"), false);
        return QImage();
    }

    // scene and framebuffers are non-null from here on, since the framebuffer could not have been
    // created without them.
    const QMatrix4x4 projection = scene->GetProj();
    // Remembered because another target may be in use when the call arrives.
    const std::shared_ptr<VexaRender::IFramebuffer> previousTarget = framebuffers->GetTarget();
    framebuffers->SetTarget(framebuffer);
    // The scene's own projection has the aspect of its view and would stretch the mesh in an image
    // of another shape.
    scene->SetProj(ImageProjection(projection, width, height));
    scene->Draw();
    // No previous target means drawing went to the default one, which ResetTarget selects again.
    if (previousTarget)
        framebuffers->SetTarget(previousTarget);
    else
        framebuffers->ResetTarget();
    // The same scene feeds the view on screen, so it gets its own projection back.
    scene->SetProj(projection);

    std::vector<unsigned char> bytes;
    framebuffer->ReadColorPixels(0, GL_RGBA, GL_UNSIGNED_BYTE, bytes);
    QImage image(width, height, QImage::Format_RGBA8888);
    const size_t row = size_t(width) * 4;
    // Guards the copy below, which trusts the byte count. An image of 640 x 480 has rows of 2560
    // bytes and needs 1228800 in all. A size too large for QImage is caught here as a null image.
    if (image.isNull() || bytes.size() != row * size_t(height)) {
        LogHub::Log(QStringLiteral("Error at GetScreenshot. Invalid framebuffer"), false);
        return QImage();
    }
    // GL rows run from the bottom.
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(height - 1 - y), bytes.data() + row * size_t(y), row);
    // Counts finished images; the failed attempts returned earlier.
    ++m_screenshots;
    return image;
}

// Renders scene 0 with the given settings and then restores its own. Scene 1 is not touched, and
// the camera and the mesh's visibility are used as they are.
QImage MeshMode::Screenshot(int width, int height, bool lighted, bool solid, bool textured, bool wireframe,
                            bool helper, const QVector4D& background)
{
    // All six values are read before the first one is changed.
    const bool wasLighted = IsLighted(0);
    const bool wasSolid = IsSolid(0);
    const bool wasTextured = IsTextured(0);
    const bool wasWireframe = IsWireframe(0);
    const bool wasHelper = IsHelperVisible(0);
    const QVector4D wasBackground = GetBackgroundColor(0);

    SetLighted(lighted, 0);
    SetSolid(solid, 0);
    SetTextured(textured, 0);
    SetWireframe(wireframe, 0);
    SetHelperVisible(helper, 0);
    SetBackgroundColor(background, 0);
    // The result is returned only after the settings are back, so a failed render restores them
    // too.
    QImage image = RenderToImage(width, height, false);
    SetLighted(wasLighted, 0);
    SetSolid(wasSolid, 0);
    SetTextured(wasTextured, 0);
    SetWireframe(wasWireframe, 0);
    SetHelperVisible(wasHelper, 0);
    SetBackgroundColor(wasBackground, 0);
    return image;
}

// Keeps lighting, texture and solid drawing as they are in scene 0 and switches off just the
// wireframe and the guide box. Both, and the background, are restored afterwards even if the
// render fails.
QImage MeshMode::ScreenshotPlain(int width, int height, const QVector4D& background)
{
    const bool wasWireframe = IsWireframe(0);
    const bool wasHelper = IsHelperVisible(0);
    const QVector4D wasBackground = GetBackgroundColor(0);
    SetWireframe(false, 0);
    SetHelperVisible(false, 0);
    SetBackgroundColor(background, 0);
    QImage image = RenderToImage(width, height, false);
    SetWireframe(wasWireframe, 0);
    SetHelperVisible(wasHelper, 0);
    SetBackgroundColor(wasBackground, 0);
    return image;
}
