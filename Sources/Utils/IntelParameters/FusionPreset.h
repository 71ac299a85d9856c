/*
 * Declares the settings record for scan fusion and the request type built on it. One macro list
 * states each parameter once, as a type and a name. FusionPreset hands that list and a node path
 * to VELMORA_SETTINGS_RECORD, which forms the record on top of SettingsFieldGroup. Preset derives
 * from FusionPreset and adds three texts that stay outside the list, so code driven by the list
 * does not see them. A new tuning parameter therefore belongs in the list, and data that describes
 * a request belongs in Preset.
 */
#pragma once

#include "Sources/Utils/SettingsGroups/Base/SettingsFieldGroup.h"

#include <QString>

// FIELD is a parameter of the list: whoever expands it passes in a macro taking a type and a name,
// which is then applied to the entries in turn. If that macro declared a member, FIELD(int,
// Weight) would become int Weight and FIELD(QString, BaseSerial) would become QString BaseSerial.
// The backslashes join the entries into one logical line, so a // comment between them would
// swallow the entries after it, and a blank line would end the list early. The last entry has no
// backslash and needs one when another entry is added below it.
#define VELMORA_FUSION_PRESET_FIELDS(FIELD)              \
    FIELD(int, MaxGPUVoxels)                             \
    FIELD(int, VoxelsPerMeter)                           \
    FIELD(float, ThresholdAllowed)                       \
    FIELD(float, ThresholdInvalid)                       \
    FIELD(float, MinZ)                                   \
    FIELD(float, MaxZ)                                   \
    FIELD(int, Weight)                                   \
    FIELD(float, DistThreshold)                          \
    FIELD(float, AngleThreshold)                         \
    FIELD(float, IntegrationThreshold)                   \
    FIELD(float, TruncationDistance)                     \
    FIELD(int, TextureMesh)                              \
    FIELD(int, TextureQuality)                           \
    FIELD(int, TextureTune)                              \
    FIELD(int, EnableEnergyOptimization)                 \
    FIELD(float, DataWeight)                             \
    FIELD(int, SmoothSteps)                              \
    FIELD(int, OptimizationSteps)                        \
    FIELD(bool, EnableBlackHolesFilling)                 \
    FIELD(bool, EnablePoissonBlending)                   \
    FIELD(int, EdgeRadius)                               \
    FIELD(int, SuperPixelSize)                           \
    FIELD(float, GrabTextureByAngle)                     \
    FIELD(int, GrabTextureByTime)                        \
    FIELD(int, GrabTextureByTimeCount)                   \
    FIELD(int, FusionTime)                               \
    FIELD(int, PoissonAutoApply)                         \
    FIELD(int, PoissonOctreeDepth)                       \
    FIELD(int, PoissonSolverDivide)                      \
    FIELD(int, PoissonSamplesPerNode)                    \
    FIELD(bool, EnableRemeshing)                         \
    FIELD(int, RemeshingVertexBudget)                    \
    FIELD(int, RemeshingMinVertexBudget)                 \
    FIELD(int, RemeshingMaxVertexBudget)                 \
    FIELD(int, RemeshingVertexBudgetStep)                \
    FIELD(bool, RemeshingEnableShapeRestoration)         \
    FIELD(float, VolumeBoxMinX)                          \
    FIELD(float, VolumeBoxMinY)                          \
    FIELD(float, VolumeBoxMinZ)                          \
    FIELD(float, VolumeBoxMaxX)                          \
    FIELD(float, VolumeBoxMaxY)                          \
    FIELD(float, VolumeBoxMaxZ)                          \
    FIELD(float, DemoCameraDist)                         \
    FIELD(float, DemoCameraRotationSpeed)                \
    FIELD(bool, UseFacingTextureMode)                    \
    FIELD(QString, BaseSerial)                           \
    FIELD(QString, FacingSerial)                         \
    FIELD(int, TurnTableTimeSleep)                       \
    FIELD(int, FusionStartTime)                          \
    FIELD(bool, SequenceRecording)                       \
    FIELD(bool, UseVolumeCylinder)                       \
    FIELD(float, VolumeDelta)                            \
    FIELD(float, FusionCylDelta)                         \
    FIELD(float, CutTableDelta)                          \
    FIELD(float, InitialHeight)                          \
    FIELD(int, AddPedestal)                              \
    FIELD(bool, AddWatermark)                            \
    FIELD(bool, ShowMeasurements)                        \
    FIELD(bool, AlignByCovariance)                       \
    FIELD(int, SmallConnectedComponentSize)              \
    FIELD(int, SmallConnectedComponentSizeBeforePoisson) \
    FIELD(int, MotionRangeTradeOff)                      \
    FIELD(float, LinePos)                                \
    FIELD(float, StartSelectionDist)                     \
    FIELD(float, EndSelectionDist)                       \
    FIELD(float, SectorGrabberAngleThreshold)            \
    FIELD(float, SectorGrabberMovementThreshold)         \
    FIELD(float, SectorGrabberHoldThreshold)             \
    FIELD(float, SectorGrabberDistOffset)                \
    FIELD(float, SectorGrabberVertOffset)                \
    FIELD(int, SectorGrabberHoldCounterMax)              \
    FIELD(float, SectorGrabberAngle)                     \
    FIELD(float, SectorGrabberArrowOffsetX)              \
    FIELD(float, SectorGrabberArrowOffsetY)              \
    FIELD(float, SectorGrabberArrowOffsetZ)              \
    FIELD(float, SectorGrabberArrowScaleX)               \
    FIELD(float, SectorGrabberArrowScaleY)               \
    FIELD(float, SectorGrabberArrowScaleZ)               \
    FIELD(int, SectorGrabberHoldTime)                    \
    FIELD(float, SectorGrabberTopHeadAngle)              \
    FIELD(float, SectorGrabberChinHeadAngle)             \
    FIELD(float, SectorGrabberNearDistanceWarning)       \
    FIELD(float, SectorGrabberFarDistanceWarning)        \
    FIELD(float, SectorGrabberOutOfCenterThreshold)      \
    FIELD(int, ScanningCountdown)                        \
    FIELD(bool, DistColoringEnable)                      \
    FIELD(float, NearDistColoringStart)                  \
    FIELD(float, NearDistColoringEnd)                    \
    FIELD(float, FarDistColoringStart)                   \
    FIELD(float, FarDistColoringEnd)                     \
    FIELD(float, FullBodyHeight)                         \
    FIELD(bool, AutoDetectAndCutPlane)                   \
    FIELD(bool, AutoCutByBottomVolume)                   \
    FIELD(bool, ForceUseSensorsInMulti)                  \
    FIELD(bool, MultiSaveOBJToUSB)                       \
    FIELD(bool, MultiSaveSTLToUSB)                       \
    FIELD(bool, NoEstimationPoseInFusion)                \
    FIELD(bool, NoIntegrationInFusion)                   \
    FIELD(int, ResizeTextureFactorAtRender)              \
    FIELD(bool, UseAutoPlaneCleaner)                     \
    FIELD(int, MaxManualRotatingTurntableSpeed)          \
    FIELD(bool, SharpenAndDenoiseTextures)               \
    FIELD(float, FaceDepthPointsCountThreshold)          \
    FIELD(bool, UseInpaint)                              \
    FIELD(float, ViewControlsStartYaw)                   \
    FIELD(float, ViewControlsStartPitch)                 \
    FIELD(float, FaceTexturingThresholdAngle)            \
    FIELD(bool, ShiftFaceGrabbingTexture)                \
    FIELD(bool, EnableOccludingForSurface)               \
    FIELD(bool, AlternativeFileFuse)

// Fusion, texturing, repair and scan-guidance parameters of one capture
// setup. Its own node is the common preset "VexaPresets/PresetBase"; every
// preset node inherits from it (the turntable objects' SR300 and R200
// presets through their object's F200 preset).
class FusionPreset : public SettingsFieldGroup
{
    // The list is passed by its bare name. Without parentheses behind it the preprocessor leaves
    // it unexpanded, so the record macro can apply it with a FIELD of its own. A name may stand in
    // the list only once, as one class cannot have two members of the same name. Take a field's
    // type from its entry and not from its name: EnableEnergyOptimization and PoissonAutoApply are
    // int, while EnableRemeshing and EnablePoissonBlending are bool. A member written by hand
    // beside this line would not be part of the list.
    VELMORA_SETTINGS_RECORD(VELMORA_FUSION_PRESET_FIELDS, "VexaPresets/PresetBase")
};

// A preset as requested by scanning kind, object and camera model; the three
// names are set by the request, not read from the tree.
class Preset : public FusionPreset
{
public:
    // These three are plain members outside VELMORA_FUSION_PRESET_FIELDS and are empty until the
    // request sets them. Copying a Preset into a FusionPreset object drops them and keeps just the
    // base part, so code that still needs to know which preset was asked for has to hold the
    // Preset itself.
    QString ObjectName;
    QString Kind;
    // QString compares case-sensitively by default, so F200 and f200 count as different models in
    // a plain comparison.
    QString Model;
};
