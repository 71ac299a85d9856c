#pragma once

#include "Sources/Utils/IntelParameters/PresetCache.h"
#include "Sources/Utils/IntelParameters/SharedIntelModel.h"
#include "Sources/Utils/SettingsGroups/SettingsGroups.h"

class SettingsStore;

// Every settings group of the process in one record, with the shared Intel
// camera record and the preset cache. The groups are read from the store
// once, when the record is built, and never reloaded; they are plain public
// data, read without a lock (the few run-time changes stay in memory). The
// Intel record and the preset cache guard themselves.
class SettingsAggregate
{
public:
    // The process-wide record over SettingsStore::Instance, built on the
    // first call from any thread. The first call must come after the
    // defaults are loaded: a record built over an empty store keeps zeros.
    static SettingsAggregate& Instance();

    // A record over a store of its own, which must outlive it.
    explicit SettingsAggregate(const SettingsStore& store);
    SettingsAggregate(const SettingsAggregate&) = delete;
    SettingsAggregate& operator=(const SettingsAggregate&) = delete;

    GeneralParams General;
    SizesParams Sizes;
    HotKeyParams HotKey;
    ChessboardParams Chessboard;
    AutomaticTableParams AutomaticTable;
    NetworkParams Network;
    SelfieParams Selfie;
    ControlsParams Controls;
    ExternalColorCameraParams ExternalColorCamera;
    RenderParams Render;
    OpenniParams Openni;
    Image3DViewParams Image3DView;
    TurntableParams Turntable;
    FacebookVideoParams FacebookVideo;
    InstagramVideoParams InstagramVideo;
    SharedIntelModel IntelModel;
    PresetCache Presets;
};
