#pragma once

#include "formats/session/file/MeshSessionFile.h"
#include "formats/session/kinds/CurrentSession.h"

#include <QImage>

#include <memory>

class OrbFusion;
class PresetCache;
class RecScene;
class ScanSettings;

namespace orbsession {

// What a scan screen produced: the fusion (live while scanning, stored after
// a load), the scene it worked in (never saved) and its parameters.
struct ScanData
{
    ScanData();
    ~ScanData();
    std::shared_ptr<OrbFusion> fusion;
    std::shared_ptr<RecScene> scene;
    std::unique_ptr<ScanSettings> parameters;
};

// A depth scan saved in a scan session file.
class OrbScanSession : public ICurrentSession
{
public:
    static constexpr const char* kDefaultDepthDevice = "Intel";
    static constexpr const char* kDefaultColorDevice = "NoExternalDevice";

    OrbScanSession();
    ~OrbScanSession() override;

    // 0 loaded, 2 failed (no scan file, no preset, no stored fusion).
    int LoadSession(IVexaSessionFile* file) override;
    bool SaveSession(IVexaSessionFile* file) override;
    void Reset() override;
    // A fusion with its processed mesh.
    bool CanSave() const override;
    // The device names of a live fusion's devices; the defaults otherwise.
    void UpdateDeviceInfo();

    // Where LoadSession looks presets up; the process-wide cache when unset.
    void SetPresetCache(PresetCache* cache) { m_presetCache = cache; }

    ScanData& GetScanData() { return *m_scanData; }
    // The studio saves a scan on a worker thread, where the mesh view cannot
    // be drawn: a screen that hands a scan over calls this on the GUI thread,
    // while the mesh is on screen, so the file has a picture to keep.
    void CaptureHandOverPreview();
    DeviceInfo deviceInfo;
    QImage preview;
    // Saves the loaded picture instead of a screenshot of the mesh view
    // (a re-save that changes only what the file says, such as its SKU).
    bool keepStoredPreview = false;

private:
    std::unique_ptr<ScanData> m_scanData;
    PresetCache* m_presetCache = nullptr;
};

} // namespace orbsession
