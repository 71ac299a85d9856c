#pragma once

#include "Sources/Utils/IntelParameters/FusionPreset.h"
#include "Sources/Utils/IntelParameters/IntelModelParams.h"
#include "Sources/Utils/SettingsGroups/SettingsGroups.h"

#include <QString>

#include <memory>

class PresetCache;

// Accessors of the process-wide SettingsAggregate. The group accessors answer
// modifiable references that stay valid until the process ends; the first
// call of any accessor builds the aggregate, so it must come after the
// defaults are loaded (LoadBuiltInDefaults).
namespace Settings {

GeneralParams& General();
SizesParams& Sizes();
HotKeyParams& HotKey();
ChessboardParams& Chessboard();
AutomaticTableParams& AutomaticTable();
NetworkParams& Network();
SelfieParams& Selfie();
ControlsParams& Controls();
ExternalColorCameraParams& ExternalColorCamera();
RenderParams& Render();
OpenniParams& Openni();
Image3DViewParams& Image3DView();
TurntableParams& Turntable();
FacebookVideoParams& FacebookVideo();
InstagramVideoParams& InstagramVideo();

// "DeveloperMode" and "StagingMode" of the General group.
bool IsDeveloperMode();
bool IsStagingMode();

// A copy of the shared Intel camera record.
IntelModelParams CurrentIntelModel();
// Re-reads the shared Intel record from the tree (every Intel camera or
// recorded Intel stream opening does) and answers a copy of it.
IntelModelParams ReloadIntelModel();

// The preset cache of the aggregate.
PresetCache& IntelParamsByModel();
// The preset at "VexaPresets/" + kind + "/" + object + "/" + model, refreshed
// from the tree, as a copy of the caller's own with the three names set;
// empty when the tree lacks it.
std::shared_ptr<Preset> FusionPreset(PresetCache& cache, const QString& kind, const QString& object,
                                     const QString& model);
std::shared_ptr<Preset> FusionPreset(const QString& kind, const QString& object, const QString& model);
// The same lookup by full path.
std::shared_ptr<Preset> PresetByPath(PresetCache& cache, const QString& path);
std::shared_ptr<Preset> PresetByPath(const QString& path);
// Empties the cache. Copies handed out stay valid.
void ClearPresetCache(PresetCache& cache);
void ClearPresetCache();

} // namespace Settings
