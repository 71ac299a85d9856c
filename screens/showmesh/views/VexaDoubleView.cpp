/*
 * Decides whether the second scene of the mesh mode is shown beside the first and fixes how it
 * looks. The show calls record whether two scenes are wanted, the measurement calls record whether
 * the overlay is on, and UpdateLayout combines both flags. Loading and drawing stay with
 * VexaSingleView.
 */
#include "screens/showmesh/views/VexaDoubleView.h"

#include "render/modes/MeshMode.h"
#include "render/modes/RenderModes.h"
#include "render/system/RenderSystem.h"

VexaDoubleView::VexaDoubleView(bool scanCoordinates, float rotationDegrees)
    : VexaSingleView(scanCoordinates, rotationDegrees)
{
}

void VexaDoubleView::ShowMesh(const TexturedMesh* source, int textureScale, float yaw, float pitch, bool rotate)
{
    m_twoScenes = !rotate;
    UpdateLayout();
    VexaSingleView::ShowMesh(source, textureScale, yaw, pitch, rotate);
}

void VexaDoubleView::ShowFusionMeshRotated(const OrbFusion* fusion, int meshIndex)
{
    m_twoScenes = false;
    UpdateLayout();
    VexaSingleView::ShowFusionMeshRotated(fusion, meshIndex);
}

void VexaDoubleView::ShowFusionMeshTwoScenes(const OrbFusion* fusion, int meshIndex)
{
    m_twoScenes = true;
    UpdateLayout();
    VexaSingleView::ShowFusionMesh(fusion, meshIndex);
}

void VexaDoubleView::ShowBodyMeasurements(bool on, const OrbMesh* mesh)
{
    ShowBodyMeasurementsEx(true, on, mesh);
    m_measurementsOn = on;
    UpdateLayout();
}

void VexaDoubleView::ShowObjectMeasurements(bool on, const OrbMesh* mesh)
{
    ShowObjectMeasurementsEx(true, on, mesh);
    m_measurementsOn = on;
    UpdateLayout();
}

void VexaDoubleView::UpdateLayout()
{
    RenderModes* modes = RenderSystem::Instance().GetRenderModes();
    if (!modes)
        return;
    MeshMode& mode = modes->GetMeshMode();
    // Both flags count: ShowMesh with rotate false asks for two scenes, yet with measurements on
    // this still ends in one.
    if (!ShowsTwoScenes()) {
        mode.SetInfoFlag(false);
        return;
    }
    mode.SetInfoFlag(true);
    // Scene 1 gets a fixed look; the base class setters write to scene 0 and leave it untouched.
    mode.SetLighted(false, 1);
    mode.SetSolid(true, 1);
    mode.SetTextured(true, 1);
    mode.SetWireframe(false, 1);
    mode.SetVisible(true, 1);
}
