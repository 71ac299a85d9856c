/*
 * Draws the guidance arrows of a hand-held scan through a task registered with the render
 * scheduler. While the task is registered, each pass calls UpdateGuidanceArrows, which gathers the
 * camera pose, target and lens, lets PlaceArrows compute the placement and hands the result to the
 * arrows render mode. The task has to be removed before the run's fusion and grabber are released,
 * because the pass reads both.
 */
#include "screens/fusion/VexaFusionDialog.h"

#include "Sources/Mesh/FusionImp/FusionTracker.h"
#include "Sources/Mesh/LiveFusion/OrbLiveFusion.h"
#include "Sources/Mesh/LiveFusion/SectorGrabber.h"
#include "render/modes/FusionWithArrowsMode.h"
#include "render/modes/RenderModes.h"
#include "render/scheduler/IScheduler.h"
#include "render/system/RenderSystem.h"
#include "screens/fusion/guidance/GuidanceArrows.h"

#include <QMatrix4x4>

#include <cstddef>

namespace {

// The source is column by column, while QMatrix4x4 is addressed by row, then column: row 0, column
// 3 comes from m[12]. Swapping the indices would transpose the matrix and misplace the arrows.
QMatrix4x4 ToQt(const fusionguidance::Mat4& m)
{
    QMatrix4x4 out;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            out(r, c) = m[std::size_t(c * 4 + r)];
    return out;
}

} // namespace

// Any earlier task is removed first, so at most one is registered. Without a scheduler nothing is
// added and the handle stays null.
void VexaFusionDialog::AddArrowTask()
{
    RemoveArrowTask();
    VexaRender::IScheduler* scheduler = RenderSystem::Instance().GetScheduler();
    if (!scheduler)
        return;
    m_arrowTaskData = std::make_shared<VexaRender::TaskUserData>();
    m_arrowTaskData->owner = this;
    m_arrowTask = scheduler->AddDrawTask(
        [](float, VexaRender::IRenderManager*, std::weak_ptr<VexaRender::TaskUserData> data) {
            // The pass gets only a weak pointer; the strong one is m_arrowTaskData, so once
            // RemoveArrowTask resets it, the lock fails and the dialog is not touched.
            if (std::shared_ptr<VexaRender::TaskUserData> owner = data.lock())
                static_cast<VexaFusionDialog*>(owner->owner)->UpdateGuidanceArrows();
        },
        m_arrowTaskData);
}

void VexaFusionDialog::RemoveArrowTask()
{
    // Removal waits for a pass under way, so the task never sees the run's
    // fusion or grabber go.
    if (m_arrowTask)
        if (VexaRender::IScheduler* scheduler = RenderSystem::Instance().GetScheduler())
            scheduler->RemoveDrawTask(m_arrowTask);
    // Handle and data are cleared even without a scheduler, so repeated calls do nothing.
    m_arrowTask = nullptr;
    m_arrowTaskData.reset();
}

void VexaFusionDialog::UpdateGuidanceArrows()
{
    RenderModes* modes = RenderSystem::Instance().GetRenderModes();
    if (!modes || !m_fusion || !m_grabber)
        return;
    // The tracker may be null; the lens values then keep the defaults of ArrowInputs.
    FusionTracker* tracker = m_fusion->GetTracker();
    fusionguidance::ArrowInputs in;
    if (tracker) {
        tracker->GetIntrinsics(in.fx, in.fy, in.cx, in.cy);
        in.width = float(tracker->ImageWidth());
        in.height = float(tracker->ImageHeight());
    }
    in.cameraPose = m_fusion->GetCurrentPose();
    in.targetPose = m_grabber->GetTargetPose();
    in.arrowOffset = m_grabber->GetArrowOffset();
    in.arrowScale = m_grabber->GetArrowScale();
    in.holding = m_grabber->IsHolding();
    const fusionguidance::ArrowPlacement placed = fusionguidance::PlaceArrows(in);
    FusionWithArrowsMode& arrows = modes->GetFusionWithArrowsMode();
    // The projection waits for the tracker's lens; the arrows follow anyway.
    if (tracker)
        arrows.SetArrowProjection(placed.fx, placed.fy, placed.cx, placed.cy, placed.width, placed.height,
                                  placed.nearPlane, placed.farPlane);
    arrows.SetArrowViewMatrix(ToQt(placed.view));
    arrows.SetSecondArrowTransform(ToQt(placed.secondArrow));
    arrows.SetFirstArrowTransform(ToQt(placed.firstArrow));
    arrows.SetArrowState(std::uint8_t(placed.state));
}
