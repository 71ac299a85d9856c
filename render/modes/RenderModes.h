#pragma once

#include "render/modes/RenderMode.h"

#include <array>
#include <atomic>
#include <memory>

class ColorCameraMode;
class ExternalCameraCalibrateMode;
class MeshMode;
class MultiSensorViewMode;
class SensorViewMode;
class SelfiePrepareMode;
class FaceSelectVolumeMode;
class SelectAreaMode;
class CalibrateCylinderMode;
class FusionRenderMode;
class FusionWithArrowsMode;
class ImageViewMode;
class VideoViewMode;
class ImageProcMode;

// The render-mode index a screen selects.
enum RenderModeKind : int
{
    NoRenderMode = 0,
    SensorViewKind = 1,
    MultiSensorViewKind = 2,
    SelfiePrepareKind = 3,
    FaceSelectVolumeKind = 4,
    SelectAreaKind = 5,
    CalibrateCylinderKind = 6,
    ExternalCameraCalibrateKind = 7,
    FusionKind = 8,
    FusionWithArrowsKind = 9,
    MeshKind = 10,
    ImageViewKind = 11,
    ColorCameraKind = 12,
    VideoViewKind = 13,
    ImageProcKind = 14,
};

// The fourteen render modes, made once and kept until the record is
// released, and the switch between them. GUI thread only.
class RenderModes
{
public:
    static constexpr int kModeCount = 14;

    // Constructs the modes in storage order (each makes its panel); the
    // current index is 0 and no mode is active.
    explicit RenderModes(const RenderModeParts& parts);
    // Destroys the modes in reverse storage order.
    ~RenderModes();
    RenderModes(const RenderModes&) = delete;
    RenderModes& operator=(const RenderModes&) = delete;

    // Init of every mode, in storage order.
    void InitAll();

    // Deactivates the current mode, stores the index whatever it is and
    // activates its mode; 0 leaves no panel active. For 0 to 14 it then sets
    // the device feeder's frames on demand, runs or stops the fusion timer
    // and sets the surface update mode; any other index changes none of them.
    // Selecting the current index deactivates and re-activates its mode.
    void SwitchMode(int index);
    // Any thread may read it.
    int GetCurrentModeIndex() const { return m_current; }
    // The mode of the current index 1 to 14; null for 0 or anything else.
    RenderMode* GetCurrentMode() const;
    // The mode of an index 1 to 14, null otherwise.
    RenderMode* GetMode(int index) const;

    SensorViewMode& GetSensorViewMode() const;
    MultiSensorViewMode& GetMultiSensorViewMode() const;
    ExternalCameraCalibrateMode& GetExternalCameraCalibrateMode() const;
    ColorCameraMode& GetColorCameraMode() const;
    MeshMode& GetMeshMode() const;
    SelfiePrepareMode& GetSelfiePrepareMode() const;
    FaceSelectVolumeMode& GetFaceSelectVolumeMode() const;
    SelectAreaMode& GetSelectAreaMode() const;
    CalibrateCylinderMode& GetCalibrateCylinderMode() const;
    FusionRenderMode& GetFusionRenderMode() const;
    FusionWithArrowsMode& GetFusionWithArrowsMode() const;
    ImageViewMode& GetImageViewMode() const;
    VideoViewMode& GetVideoViewMode() const;
    ImageProcMode& GetImageProcMode() const;

private:
    RenderModeParts m_parts;
    // In storage order.
    std::array<std::unique_ptr<RenderMode>, kModeCount> m_modes;
    std::atomic<int> m_current{NoRenderMode};
};
