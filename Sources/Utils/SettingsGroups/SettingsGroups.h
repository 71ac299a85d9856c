#pragma once

// The settings groups of the application: one record per node of the
// settings tree, one public field per key, named after the key, in key order.
// A constructed record holds false, 0 and empty until it is loaded; the
// built-in defaults come from "Resources/settings/globalsettings.xml".

#include "Sources/Utils/SettingsGroups/Base/SettingsFieldGroup.h"

#include <QString>

// Application-wide switches: modes, multi-device roles, GPU and
// driver requirements, atlas sizes and frame counts.
#define VELMORA_GENERAL_FIELDS(FIELD)        \
    FIELD(QString, BuildInfo)                \
    FIELD(bool, DeveloperMode)               \
    FIELD(bool, SecretARMode)                \
    FIELD(bool, StagingMode)                 \
    FIELD(bool, MultiCameraMode)             \
    FIELD(bool, Server)                      \
    FIELD(bool, Client)                      \
    FIELD(bool, SaveFusionFilesOnClient)     \
    FIELD(bool, SaveFusionFilesOnServer)     \
    FIELD(bool, Save3DViewVideos)            \
    FIELD(QString, DefaultLanguage)          \
    FIELD(bool, AutoSaveSession)             \
    FIELD(bool, AutoRegistration)            \
    FIELD(bool, ViveExport)                  \
    FIELD(int, PreferredAdapter)             \
    FIELD(bool, ShowAdapterInfo)             \
    FIELD(bool, AllowCpuOpenCL)              \
    FIELD(int, MaxNumShots)                  \
    FIELD(int, GroupsCount)                  \
    FIELD(bool, AutoSaveShot)                \
    FIELD(bool, ColorResolution)             \
    FIELD(bool, FactoryCalibration)          \
    FIELD(bool, DepthColorSyncEnabled)       \
    FIELD(bool, ManualDepthColorSyncEnabled) \
    FIELD(bool, IntelCoordinateMapperOption) \
    FIELD(int, LoadKernelBinaries)           \
    FIELD(float, VolumeExpansionDelta)       \
    FIELD(int, TimeRecording)                \
    FIELD(bool, FixCalibrationDeskHoles)     \
    FIELD(int, MinAtlasSize)                 \
    FIELD(int, MaxAtlasSize)                 \
    FIELD(bool, FitInTextureSize)            \
    FIELD(bool, DrawVolume)                  \
    FIELD(int, Distortions)                  \
    FIELD(bool, AllowSR300ForFreeScan)       \
    FIELD(bool, EnablePrintabilityMessage)   \
    FIELD(int, NVidiaRequiredMajorVersion)   \
    FIELD(int, NVidiaRequiredMinorVersion)   \
    FIELD(int, MinStaticModelFramesCount)    \
    FIELD(int, MaxStaticModelFramesCount)    \
    FIELD(int, MinMotionModelFramesCount)    \
    FIELD(int, MaxMotionModelFramesCount)    \
    FIELD(QString, FilterArchivePassword)
class GeneralParams : public SettingsFieldGroup
{
    VELMORA_SETTINGS_RECORD(VELMORA_GENERAL_FIELDS, "VexaSettings/General")
};

// Sizes in pixels of texts, icons, paddings and dialogs; the style
// sheets take every size from here.
#define VELMORA_SIZES_FIELDS(FIELD)          \
    FIELD(int, SmallTextPx)                  \
    FIELD(int, NormalTextPx)                 \
    FIELD(int, LargeTextPx)                  \
    FIELD(int, IconSize)                     \
    FIELD(int, LogoSize)                     \
    FIELD(int, ScrollHeight)                 \
    FIELD(int, BtnTopPadding)                \
    FIELD(int, BtnSidePadding)               \
    FIELD(int, LineEditPadding)              \
    FIELD(int, ComboBoxPadding)              \
    FIELD(int, ExportToolBtnPadding)         \
    FIELD(int, MessageBoxWidth)              \
    FIELD(int, MessageBoxMinHeight)          \
    FIELD(int, MessageBoxMaxHeight)          \
    FIELD(int, AboutMinWidth)                \
    FIELD(int, ShareDialogTextHeight)        \
    FIELD(int, ShareDialogDescriptionHeight)
class SizesParams : public SettingsFieldGroup
{
    VELMORA_SETTINGS_RECORD(VELMORA_SIZES_FIELDS, "VexaSettings/Sizes")
};

// Key sequences in Qt's text form ("Ctrl+a").
#define VELMORA_HOT_KEY_FIELDS(FIELD) \
    FIELD(QString, KeyStart)          \
    FIELD(QString, KeyEnd)            \
    FIELD(QString, KeyPause)          \
    FIELD(QString, KeyReset)          \
    FIELD(QString, KeyGrabTexture)    \
    FIELD(QString, KeyDeveloper)
class HotKeyParams : public SettingsFieldGroup
{
    VELMORA_SETTINGS_RECORD(VELMORA_HOT_KEY_FIELDS, "VexaSettings/HotKey")
};

// The calibration chessboard: inner corners and cell width in metres.
#define VELMORA_CHESSBOARD_FIELDS(FIELD) \
    FIELD(int, Width)                    \
    FIELD(int, Height)                   \
    FIELD(double, CellWidth)
class ChessboardParams : public SettingsFieldGroup
{
    VELMORA_SETTINGS_RECORD(VELMORA_CHESSBOARD_FIELDS, "VexaSettings/Chessboard")
};

// The serial turntable link. "Port" keeps its default "Com3" on
// every platform; the turntable code resolves real port names itself.
#define VELMORA_AUTOMATIC_TABLE_FIELDS(FIELD) \
    FIELD(QString, Port)                      \
    FIELD(int, Rate)                          \
    FIELD(int, TableType)                     \
    FIELD(int, Parity)                        \
    FIELD(int, DTRControl)                    \
    FIELD(bool, Tilt)                         \
    FIELD(int, Step)                          \
    FIELD(int, Times)
class AutomaticTableParams : public SettingsFieldGroup
{
    VELMORA_SETTINGS_RECORD(VELMORA_AUTOMATIC_TABLE_FIELDS, "VexaSettings/AutomaticTable")
};

// How the multi-device network starts.
#define VELMORA_NETWORK_FIELDS(FIELD) \
    FIELD(int, Port)                  \
    FIELD(QString, ComputerName)      \
    FIELD(QString, IP)                \
    FIELD(QString, Mask)              \
    FIELD(bool, ManualConnection)     \
    FIELD(QString, AllowedPeers)
class NetworkParams : public SettingsFieldGroup
{
    VELMORA_SETTINGS_RECORD(VELMORA_NETWORK_FIELDS, "VexaNetwork")
};

// Selfie scans and their mesh view ("PoissonSolverDevide" is spelled so
// in the files).
#define VELMORA_SELFIE_FIELDS(FIELD)       \
    FIELD(int, FaceFrameWidth)             \
    FIELD(int, FaceFrameHeight)            \
    FIELD(int, MinBackgroundResolutionX)   \
    FIELD(int, MinBackgroundResolutionY)   \
    FIELD(float, AngleRoll)                \
    FIELD(float, AngleYaw)                 \
    FIELD(float, AnglePitch)               \
    FIELD(bool, ShowPoints)                \
    FIELD(bool, ShowMesh)                  \
    FIELD(bool, ShowWireframeMesh)         \
    FIELD(bool, AutoRotate)                \
    FIELD(float, RotationSpeed)            \
    FIELD(float, PointSize)                \
    FIELD(int, NormalsNeighbors)           \
    FIELD(bool, AlternativeControls)       \
    FIELD(bool, UseDifferentColors)        \
    FIELD(bool, LightEnabled)              \
    FIELD(bool, ShowNormals)               \
    FIELD(bool, ShowTrackball)             \
    FIELD(int, PoissonDepth)               \
    FIELD(int, PoissonSolverDevide)        \
    FIELD(int, PoissonSamplesPerNode)      \
    FIELD(float, MaxDepth)                 \
    FIELD(float, MinDepth)                 \
    FIELD(bool, LockView)                  \
    FIELD(bool, OutlineFilterEnabled)      \
    FIELD(int, OutlineBorderWidth)         \
    FIELD(float, OutlineDensity)           \
    FIELD(bool, EnergyOptimization)        \
    FIELD(bool, PoissonBlending)           \
    FIELD(bool, GrabSensorTexture)         \
    FIELD(bool, SharpenAndDenoiseTextures)
class SelfieParams : public SettingsFieldGroup
{
    VELMORA_SETTINGS_RECORD(VELMORA_SELFIE_FIELDS, "VexaSettings/Selfie")
};

// The camera controls of the 3D view.
#define VELMORA_CONTROLS_FIELDS(FIELD) \
    FIELD(float, MinDistance)          \
    FIELD(float, MaxDistance)          \
    FIELD(float, DistMulFromSphere)    \
    FIELD(float, Delay)                \
    FIELD(float, PanFactor)            \
    FIELD(float, RotateFactor)         \
    FIELD(float, ZoomInFactor)         \
    FIELD(float, ZoomOutFactor)
class ControlsParams : public SettingsFieldGroup
{
    VELMORA_SETTINGS_RECORD(VELMORA_CONTROLS_FIELDS, "VexaSettings/Controls")
};

// The external colour camera used beside a depth sensor.
#define VELMORA_EXTERNAL_COLOR_CAMERA_FIELDS(FIELD) \
    FIELD(bool, UseExternalCamera)                  \
    FIELD(bool, SearchWebCamera)                    \
    FIELD(QString, NameOfColorCamera)               \
    FIELD(int, ColorCameraWidth)                    \
    FIELD(int, ColorCameraHeight)                   \
    FIELD(bool, FlipImage)                          \
    FIELD(bool, MirrorImage)
class ExternalColorCameraParams : public SettingsFieldGroup
{
    VELMORA_SETTINGS_RECORD(VELMORA_EXTERNAL_COLOR_CAMERA_FIELDS, "VexaSettings/ExternalColorCamera")
};

// Render context options; loaded so section files stay valid.
#define VELMORA_RENDER_FIELDS(FIELD) \
    FIELD(bool, DebugContext)        \
    FIELD(int, VSync)
class RenderParams : public SettingsFieldGroup
{
    VELMORA_SETTINGS_RECORD(VELMORA_RENDER_FIELDS, "VexaSettings/Render")
};

// Stream sizes of OpenNI cameras; loaded so section files stay valid.
#define VELMORA_OPENNI_FIELDS(FIELD) \
    FIELD(int, ColorWidth)           \
    FIELD(int, ColorHeight)          \
    FIELD(int, ColorFps)             \
    FIELD(int, DepthWidth)           \
    FIELD(int, DepthHeight)          \
    FIELD(int, DepthFps)             \
    FIELD(int, IrWidth)              \
    FIELD(int, IrHeight)             \
    FIELD(int, IrFps)
class OpenniParams : public SettingsFieldGroup
{
    VELMORA_SETTINGS_RECORD(VELMORA_OPENNI_FIELDS, "VexaOpenniSettings/BaseParams")
};

// 3D View capture, packing and upload quality. A colour is "#" and
// eight hexadecimal digits, alpha first.
#define VELMORA_IMAGE_3D_VIEW_FIELDS(FIELD)     \
    FIELD(int, Countdowner)                     \
    FIELD(int, ImagePreviewSize)                \
    FIELD(int, SourceSaveQuality)               \
    FIELD(int, SourceSaveProgressive)           \
    FIELD(int, SourceSaveOptimize)              \
    FIELD(int, UploadSize)                      \
    FIELD(int, UploadQuality)                   \
    FIELD(int, UploadProgressive)               \
    FIELD(int, UploadOptimize)                  \
    FIELD(int, RemoveBGSourceQuality)           \
    FIELD(int, RemoveBGSourceProgressive)       \
    FIELD(int, RemoveBGSourceOptimize)          \
    FIELD(int, UploadPreviewQuality)            \
    FIELD(int, UploadPreviewProgressive)        \
    FIELD(int, UploadPreviewOptimize)           \
    FIELD(int, UploadPreviewWidth)              \
    FIELD(int, UploadPreviewHeight)             \
    FIELD(int, CropRectInnerHorLines)           \
    FIELD(int, CropRectInnerVerLines)           \
    FIELD(float, CropRectLineWidth)             \
    FIELD(QString, CropRectLineColor)           \
    FIELD(int, ShowWhitePixelsButton)           \
    FIELD(QString, ShowWhitePixelsColor)        \
    FIELD(int, ShowBlackPixelsButton)           \
    FIELD(QString, ShowBlackPixelsColor)        \
    FIELD(int, UseGPU)                          \
    FIELD(int, UseLUT)                          \
    FIELD(int, PackSize)                        \
    FIELD(bool, EnableZoom)                     \
    FIELD(bool, EnableAdvancedPacks)            \
    FIELD(bool, EnableOldBatchImageMode)        \
    FIELD(int, AdvancedFirstSubpackImagesCount) \
    FIELD(int, AdvancedBasePackMaxSizeMB)       \
    FIELD(int, AdvancedSDPackMaxSizeMB)         \
    FIELD(int, AdvancedHDPackMaxSizeMB)         \
    FIELD(int, AdvancedSubPackMaxSizeMB)        \
    FIELD(int, AdvancedBaseQualityMax)          \
    FIELD(int, AdvancedSDQualityMin)            \
    FIELD(int, AdvancedSDQualityMax)            \
    FIELD(int, AdvancedHDQualityMin)            \
    FIELD(bool, UnlimitedImportSize)
class Image3DViewParams : public SettingsFieldGroup
{
    VELMORA_SETTINGS_RECORD(VELMORA_IMAGE_3D_VIEW_FIELDS, "VexaSettings/Image3DView")
};

// Turntable turns and turn times.
#define VELMORA_TURNTABLE_FIELDS(FIELD) \
    FIELD(float, RotateTurns)           \
    FIELD(int, TurnTimeSecondsMin)      \
    FIELD(int, TurnTimeSecondsMax)      \
    FIELD(int, TurnTimeSecondsDefault)
class TurntableParams : public SettingsFieldGroup
{
    VELMORA_SETTINGS_RECORD(VELMORA_TURNTABLE_FIELDS, "VexaSettings/Turntable")
};

// The keys of the social video exports; FacebookVideoParams and
// InstagramVideoParams differ only by node.
#define VELMORA_SOCIAL_VIDEO_FIELDS(FIELD) \
    FIELD(int, UseGPU)                     \
    FIELD(int, UseLUT)                     \
    FIELD(int, MaxSide)                    \
    FIELD(float, Fps)                      \
    FIELD(int, Bitrate)                    \
    FIELD(int, UploadQuality)              \
    FIELD(int, UploadProgressive)          \
    FIELD(int, UploadOptimize)

// Video export for Facebook.
class FacebookVideoParams : public SettingsFieldGroup
{
    VELMORA_SETTINGS_RECORD(VELMORA_SOCIAL_VIDEO_FIELDS, "VexaSettings/FacebookVideo")
};

// Video export for Instagram; the same keys as FacebookVideoParams.
class InstagramVideoParams : public SettingsFieldGroup
{
    VELMORA_SETTINGS_RECORD(VELMORA_SOCIAL_VIDEO_FIELDS, "VexaSettings/InstagramVideo")
};

