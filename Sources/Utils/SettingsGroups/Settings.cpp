#include "Sources/Utils/SettingsGroups/Settings.h"

#include "Sources/Utils/SettingsGroups/SettingsAggregate.h"

namespace Settings {

GeneralParams& General() { return SettingsAggregate::Instance().General; }
SizesParams& Sizes() { return SettingsAggregate::Instance().Sizes; }
HotKeyParams& HotKey() { return SettingsAggregate::Instance().HotKey; }
ChessboardParams& Chessboard() { return SettingsAggregate::Instance().Chessboard; }
AutomaticTableParams& AutomaticTable() { return SettingsAggregate::Instance().AutomaticTable; }
NetworkParams& Network() { return SettingsAggregate::Instance().Network; }
SelfieParams& Selfie() { return SettingsAggregate::Instance().Selfie; }
ControlsParams& Controls() { return SettingsAggregate::Instance().Controls; }
ExternalColorCameraParams& ExternalColorCamera() { return SettingsAggregate::Instance().ExternalColorCamera; }
RenderParams& Render() { return SettingsAggregate::Instance().Render; }
OpenniParams& Openni() { return SettingsAggregate::Instance().Openni; }
Image3DViewParams& Image3DView() { return SettingsAggregate::Instance().Image3DView; }
TurntableParams& Turntable() { return SettingsAggregate::Instance().Turntable; }
FacebookVideoParams& FacebookVideo() { return SettingsAggregate::Instance().FacebookVideo; }
InstagramVideoParams& InstagramVideo() { return SettingsAggregate::Instance().InstagramVideo; }

bool IsDeveloperMode() { return General().DeveloperMode; }
bool IsStagingMode() { return General().StagingMode; }

IntelModelParams CurrentIntelModel() { return SettingsAggregate::Instance().IntelModel.Get(); }
IntelModelParams ReloadIntelModel() { return SettingsAggregate::Instance().IntelModel.Reload(); }

PresetCache& IntelParamsByModel() { return SettingsAggregate::Instance().Presets; }

std::shared_ptr<Preset> FusionPreset(PresetCache& cache, const QString& kind, const QString& object,
                                     const QString& model)
{
    return cache.Find(kind, object, model);
}

std::shared_ptr<Preset> FusionPreset(const QString& kind, const QString& object, const QString& model)
{
    return FusionPreset(IntelParamsByModel(), kind, object, model);
}

std::shared_ptr<Preset> PresetByPath(PresetCache& cache, const QString& path) { return cache.FindByPath(path); }
std::shared_ptr<Preset> PresetByPath(const QString& path) { return PresetByPath(IntelParamsByModel(), path); }

void ClearPresetCache(PresetCache& cache) { cache.Clear(); }
void ClearPresetCache() { ClearPresetCache(IntelParamsByModel()); }

} // namespace Settings
