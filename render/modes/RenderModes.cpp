/*
 * Owns the render modes and moves the widget from one to another. Modes are stored by slot but
 * asked for by mode index, and kSlotOfIndex translates between the two. SwitchMode deactivates the
 * old mode, stores the new index, activates the new mode and then tunes the device feeder, fusion
 * timer and surface updates from FeedSettingsOf. The typed getters skip the index and cast the
 * slot directly, so they rest on the constructor having put the matching class there.
 */
#include "render/modes/RenderModes.h"

#include "render/core/IRenderManager.h"
#include "render/deviceupdater/DeviceUpdater.h"
#include "render/fusionupdater/FusionUpdater.h"
#include "render/modes/CalibrateCylinderMode.h"
#include "render/modes/CameraModes.h"
#include "render/modes/FaceSelectVolumeMode.h"
#include "render/modes/FusionWithArrowsMode.h"
#include "render/modes/ImageProcMode.h"
#include "render/modes/ImageViewMode.h"
#include "render/modes/MeshMode.h"
#include "render/modes/SelectAreaMode.h"
#include "render/modes/SelfiePrepareMode.h"
#include "render/modes/SensorViewMode.h"

namespace {

// Where each mode index is kept (storage order).
enum Slot : int
{
    // These values order construction, Init and destruction, and differ from the mode index: index
    // 1 lives in slot 7, index 6 in slot 0. A new mode needs a slot, an entry in kSlotOfIndex, a
    // line in the constructor and a higher kModeCount.
    CalibrateCylinderSlot = 0,
    ExternalCameraCalibrateSlot,
    FaceSelectVolumeSlot,
    FusionSlot,
    FusionWithArrowsSlot,
    MultiSensorViewSlot,
    SelfiePrepareSlot,
    SensorViewSlot,
    SelectAreaSlot,
    MeshSlot,
    ImageViewSlot,
    ColorCameraSlot,
    VideoViewSlot,
    ImageProcSlot,
};

// Slot of the mode index 1 to 14.
constexpr int kSlotOfIndex[RenderModes::kModeCount + 1] = {
    -1,
    SensorViewSlot,
    MultiSensorViewSlot,
    SelfiePrepareSlot,
    FaceSelectVolumeSlot,
    SelectAreaSlot,
    CalibrateCylinderSlot,
    ExternalCameraCalibrateSlot,
    FusionSlot,
    FusionWithArrowsSlot,
    MeshSlot,
    ImageViewSlot,
    ColorCameraSlot,
    VideoViewSlot,
    ImageProcSlot,
};

// What a mode needs from the data sources and the surface while it is current; SwitchMode applies
// all three together, so nothing carries over from the previous mode.
struct FeedSettings
{
    bool framesOnDemand;
    bool fusionTimer;
    int updateMode;
};

FeedSettings FeedSettingsOf(int index)
{
    switch (index) {
    // With no mode current the timer stops and both frames and updates wait for demand.
    case NoRenderMode:
        return {true, false, VexaRender::OnDemand};
    case MultiSensorViewKind:
    case CalibrateCylinderKind:
    case ImageProcKind:
        return {false, false, VexaRender::Continuous};
    case SelectAreaKind:
    case MeshKind:
    case ImageViewKind:
    case VideoViewKind:
        return {true, false, VexaRender::Continuous};
    // The two fusion modes are the ones that run the timer; their surface stays on demand instead
    // of updating continuously.
    case FusionKind:
    case FusionWithArrowsKind:
        return {true, true, VexaRender::OnDemand};
    default: // 1, 3, 4, 7, 12
        return {false, false, VexaRender::OnDemand};
    }
}

// About 30 ticks a second (1000 / 33).
constexpr int kFusionTimerMs = 33;

} // namespace

RenderModes::RenderModes(const RenderModeParts& parts)
    : m_parts(parts)
{
    // Each slot must be filled here, since InitAll and the typed getters dereference the pointers
    // without a check.
    m_modes[CalibrateCylinderSlot] = std::make_unique<CalibrateCylinderMode>(parts);
    m_modes[ExternalCameraCalibrateSlot] = std::make_unique<ExternalCameraCalibrateMode>(parts);
    m_modes[FaceSelectVolumeSlot] = std::make_unique<FaceSelectVolumeMode>(parts);
    m_modes[FusionSlot] = std::make_unique<FusionRenderMode>(parts);
    m_modes[FusionWithArrowsSlot] = std::make_unique<FusionWithArrowsMode>(parts);
    m_modes[MultiSensorViewSlot] = std::make_unique<MultiSensorViewMode>(parts);
    m_modes[SelfiePrepareSlot] = std::make_unique<SelfiePrepareMode>(parts);
    m_modes[SensorViewSlot] = std::make_unique<SensorViewMode>(parts);
    m_modes[SelectAreaSlot] = std::make_unique<SelectAreaMode>(parts);
    m_modes[MeshSlot] = std::make_unique<MeshMode>(parts);
    m_modes[ImageViewSlot] = std::make_unique<ImageViewMode>(parts);
    m_modes[ColorCameraSlot] = std::make_unique<ColorCameraMode>(parts);
    m_modes[VideoViewSlot] = std::make_unique<VideoViewMode>(parts);
    m_modes[ImageProcSlot] = std::make_unique<ImageProcMode>(parts);
}

RenderModes::~RenderModes()
{
    // A pointer is null once reset, so GetMode answers null for a mode already destroyed while the
    // remaining ones go.
    for (auto mode = m_modes.rbegin(); mode != m_modes.rend(); ++mode)
        mode->reset();
}

void RenderModes::InitAll()
{
    for (auto& mode : m_modes)
        mode->Init();
}

RenderMode* RenderModes::GetMode(int index) const
{
    // Keeps index 0 from reaching the -1 entry and larger values from reading past the table.
    // Index 5, for example, passes and yields slot 8.
    if (index < 1 || index > kModeCount)
        return nullptr;
    return m_modes[kSlotOfIndex[index]].get();
}

RenderMode* RenderModes::GetCurrentMode() const
{
    return GetMode(m_current);
}

void RenderModes::SwitchMode(int index)
{
    // Must run before the index is stored, because GetCurrentMode looks the old mode up through
    // m_current.
    if (m_current != NoRenderMode)
        if (RenderMode* current = GetCurrentMode())
            current->Deactivate();
    // Stored ahead of Activate, so code that asks for the current index during activation, or
    // paints soon after, already sees the new mode.
    m_current = index;
    if (index != NoRenderMode) {
        if (RenderMode* next = GetCurrentMode())
            next->Activate();
    } else {
        // No Activate follows that would replace the old mode's panel, so it has to be taken down
        // explicitly.
        DeactivateActivePanel(m_parts.manager);
    }
    // An index such as 15 has been stored by now and the old mode deactivated, but no mode was
    // activated; feeder, timer and update mode keep their previous settings.
    if (index < 0 || index > kModeCount)
        return;

    const FeedSettings feed = FeedSettingsOf(index);
    if (m_parts.deviceUpdater)
        m_parts.deviceUpdater->SetFramesOnDemand(feed.framesOnDemand);
    if (m_parts.fusionUpdater) {
        if (feed.fusionTimer)
            m_parts.fusionUpdater->StartTimer(kFusionTimerMs);
        else
            m_parts.fusionUpdater->StopTimer();
    }
    if (m_parts.manager)
        m_parts.manager->SetUpdateMode(feed.updateMode);
}

SensorViewMode& RenderModes::GetSensorViewMode() const
{
    // The cast is unchecked: slot and class here must agree with the constructor, and the same
    // holds for the getters below.
    return static_cast<SensorViewMode&>(*m_modes[SensorViewSlot]);
}

MultiSensorViewMode& RenderModes::GetMultiSensorViewMode() const
{
    return static_cast<MultiSensorViewMode&>(*m_modes[MultiSensorViewSlot]);
}

ExternalCameraCalibrateMode& RenderModes::GetExternalCameraCalibrateMode() const
{
    return static_cast<ExternalCameraCalibrateMode&>(*m_modes[ExternalCameraCalibrateSlot]);
}

ColorCameraMode& RenderModes::GetColorCameraMode() const
{
    return static_cast<ColorCameraMode&>(*m_modes[ColorCameraSlot]);
}

MeshMode& RenderModes::GetMeshMode() const
{
    return static_cast<MeshMode&>(*m_modes[MeshSlot]);
}

SelfiePrepareMode& RenderModes::GetSelfiePrepareMode() const
{
    return static_cast<SelfiePrepareMode&>(*m_modes[SelfiePrepareSlot]);
}

FaceSelectVolumeMode& RenderModes::GetFaceSelectVolumeMode() const
{
    return static_cast<FaceSelectVolumeMode&>(*m_modes[FaceSelectVolumeSlot]);
}

SelectAreaMode& RenderModes::GetSelectAreaMode() const
{
    return static_cast<SelectAreaMode&>(*m_modes[SelectAreaSlot]);
}

CalibrateCylinderMode& RenderModes::GetCalibrateCylinderMode() const
{
    return static_cast<CalibrateCylinderMode&>(*m_modes[CalibrateCylinderSlot]);
}

FusionRenderMode& RenderModes::GetFusionRenderMode() const
{
    return static_cast<FusionRenderMode&>(*m_modes[FusionSlot]);
}

FusionWithArrowsMode& RenderModes::GetFusionWithArrowsMode() const
{
    return static_cast<FusionWithArrowsMode&>(*m_modes[FusionWithArrowsSlot]);
}

ImageViewMode& RenderModes::GetImageViewMode() const
{
    return static_cast<ImageViewMode&>(*m_modes[ImageViewSlot]);
}

VideoViewMode& RenderModes::GetVideoViewMode() const
{
    return static_cast<VideoViewMode&>(*m_modes[VideoViewSlot]);
}

ImageProcMode& RenderModes::GetImageProcMode() const
{
    return static_cast<ImageProcMode&>(*m_modes[ImageProcSlot]);
}
