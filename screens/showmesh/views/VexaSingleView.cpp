/*
 * Loads a result into the mesh mode's first scene and lends the render system's widget to the
 * screen's layout while the view is attached. A show call builds a new render copy, hands it to
 * the mode, sets the camera, clears the measurements and then sets the model rotation. Display
 * switches go straight to scene 0, and measurement calls go to the view's own MeasurementDisplay.
 * The renderer is looked up anew on each call, so a call made without render modes leaves the mesh
 * mode alone.
 */
#include "screens/showmesh/views/VexaSingleView.h"

#include "render/meshresources/MeshRenderResources.h"
#include "render/modes/MeshMode.h"
#include "render/modes/RenderModes.h"
#include "render/system/RenderManager.h"
#include "render/system/RenderSystem.h"
#include "screens/showmesh/measurementdisplay/MeasurementDisplay.h"

#include <QGridLayout>
#include <QWidget>

namespace {

MeshMode* Mode()
{
    RenderModes* modes = RenderSystem::Instance().GetRenderModes();
    return modes ? &modes->GetMeshMode() : nullptr;
}

QWidget* RenderWidget() { return RenderSystem::Instance().GetRenderWidget(); }

// A fresh render copy over the record's manager, or null without one.
std::shared_ptr<VexaRender::MeshRenderResources> NewResources()
{
    VexaRender::RenderManager* manager = RenderSystem::Instance().Manager();
    return manager ? std::make_shared<VexaRender::MeshRenderResources>(manager) : nullptr;
}

constexpr float kPi = 3.1415927f;

} // namespace

VexaSingleView::VexaSingleView(bool scanCoordinates, float rotationDegrees)
    : IVexaView(scanCoordinates, rotationDegrees)
    , m_display(std::make_unique<MeasurementDisplay>())
{
}

// After Detach the layout pointer is already null, so this second release does not touch the
// widget. Without Detach it still takes the widget out of the form, but leaves the loaded meshes
// in place.
VexaSingleView::~VexaSingleView() { ReleaseWidget(); }

void VexaSingleView::Attach(QObject*, QGridLayout* layout)
{
    QWidget* widget = RenderWidget();
    if (layout && widget) {
        // A repeated Attach to the same layout must not add the widget twice.
        if (layout->indexOf(widget) < 0)
            layout->addWidget(widget, 0, 0);
        widget->show();
        m_layout = layout;
    }
    if (MeshMode* mode = Mode())
        mode->SetInfoFlag(false);
    if (RenderModes* modes = RenderSystem::Instance().GetRenderModes())
        modes->SwitchMode(MeshKind);
}

void VexaSingleView::Detach()
{
    ClearMeasurements();
    ReleaseWidget();
    if (MeshMode* mode = Mode())
        mode->ClearMeshes();
}

void VexaSingleView::ReleaseWidget()
{
    QWidget* widget = RenderWidget();
    // The layout pointer turns null by itself when the form is destroyed first, which leaves
    // nothing to remove the widget from.
    if (!m_layout || !widget) {
        m_layout.clear();
        return;
    }
    m_layout->removeWidget(widget);
    // Out of the form, so that the form's end does not take the widget with
    // it.
    widget->hide();
    widget->setParent(nullptr);
    m_layout.clear();
}

void VexaSingleView::ClearMeasurements() { m_display->Clear(); }

// The layout holding the render widget sizes it, so nothing is left to do.
void VexaSingleView::Resize(const QSize&) {}

void VexaSingleView::ShowMesh(const TexturedMesh* source, int textureScale, float yaw, float pitch, bool rotate)
{
    ShowTexturedMesh(source, textureScale, yaw, pitch);
    ApplyModelRotation(rotate);
}

void VexaSingleView::ShowTexturedMesh(const TexturedMesh* source, int textureScale, float yaw, float pitch)
{
    MeshMode* mode = Mode();
    if (source && mode) {
        if (std::shared_ptr<VexaRender::MeshRenderResources> resources = NewResources()) {
            resources->LoadTexturedMesh(*source, textureScale, m_scanCoordinates);
            mode->SetMesh(std::move(resources));
        }
    }
    SetCameraAngles(yaw, pitch);
    // Drops the overlay drawn for the mesh shown before; measurements must be requested after
    // showing a mesh, not before.
    ClearMeasurements();
}

void VexaSingleView::ShowFusionMesh(const OrbFusion* fusion, int meshIndex)
{
    // The fusion keeps no per-mesh start angles yet: every mesh starts from
    // the front.
    ShowFusionMeshWithAngles(fusion, meshIndex, 0.0f, 0.0f);
    ApplyModelRotation(false);
}

void VexaSingleView::ShowFusionMeshRotated(const OrbFusion* fusion, int meshIndex)
{
    ShowFusionMeshWithAngles(fusion, meshIndex, 0.0f, 0.0f);
    ApplyModelRotation(true);
}

void VexaSingleView::ShowFusionMeshTwoScenes(const OrbFusion* fusion, int meshIndex)
{
    // With one scene this is the plain unrotated display; the qualified name keeps the call from
    // dispatching to an override.
    VexaSingleView::ShowFusionMesh(fusion, meshIndex);
}

void VexaSingleView::ShowFusionMeshWithAngles(const OrbFusion* fusion, int /*meshIndex*/, float yaw, float pitch)
{
    MeshMode* mode = Mode();
    if (fusion && mode) {
        if (std::shared_ptr<VexaRender::MeshRenderResources> resources = NewResources()) {
            // The fusion holds one mesh; its shots are taken at full size.
            resources->LoadFusion(fusion, 0);
            mode->SetMesh(std::move(resources));
        }
    }
    SetCameraAngles(yaw, pitch);
    ClearMeasurements();
}

void VexaSingleView::SetLighted(bool lighted)
{
    if (MeshMode* mode = Mode())
        mode->SetLighted(lighted, 0);
}

void VexaSingleView::SetWireframe(bool wireframe)
{
    if (MeshMode* mode = Mode())
        mode->SetWireframe(wireframe, 0);
}

void VexaSingleView::ShowBodyMeasurementsEx(bool showCounts, bool showBody, const OrbMesh* mesh)
{
    // Contours follow showBody alone; showCounts reaches just ShowBody.
    m_display->DrawContours(showBody, mesh);
    m_display->ShowBody(showCounts, showBody, mesh);
}

void VexaSingleView::ShowBodyMeasurements(bool on, const OrbMesh* mesh) { ShowBodyMeasurementsEx(true, on, mesh); }

void VexaSingleView::ShowObjectMeasurementsEx(bool showCounts, bool showDimensions, const OrbMesh* mesh)
{
    // The helper of scene 0 follows showDimensions, so asking for counts alone hides it.
    if (MeshMode* mode = Mode())
        mode->SetHelperVisible(showDimensions, 0);
    m_display->ShowObject(showCounts, showDimensions, mesh);
}

void VexaSingleView::ShowObjectMeasurements(bool on, const OrbMesh* mesh)
{
    ShowObjectMeasurementsEx(true, on, mesh);
}

void VexaSingleView::SetTextured(bool textured)
{
    if (MeshMode* mode = Mode())
        mode->SetTextured(textured, 0);
}

void VexaSingleView::SetCameraAngles(float yaw, float pitch)
{
    if (MeshMode* mode = Mode())
        mode->SetCameraAngles(yaw, pitch);
}

void VexaSingleView::ApplyModelRotation(bool rotate)
{
    // 90 degrees gives 90 * kPi / 180, about 1.571 radians; false passes 0, which undoes an
    // earlier rotation.
    const float radians = rotate ? m_rotationDegrees * kPi / 180.0f : 0.0f;
    if (MeshMode* mode = Mode())
        mode->SetModelRotation(radians, 0);
}

void VexaSingleView::PlaceModel(const OrbMesh* mesh, bool dimensions)
{
    // Passes the same scan flag as LoadTexturedMesh gets, so that placement and mesh agree on the
    // sign of y and z.
    m_display->PlaceModel(mesh, dimensions, m_scanCoordinates);
}

void VexaSingleView::RedrawMeasurements() { m_display->Redraw(); }
