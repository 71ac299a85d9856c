#pragma once

#include "Sources/Utils/IntelParameters/FusionPreset.h"

#include <memory>

// The fusion preset a scan was made with and its texture settings. The
// record owns its own deep copy of the preset; copies never share it.
class ScanSettings
{
public:
    ScanSettings(const Preset& preset, int maxAtlasSize, bool fitInTextureSize);
    // A new record with the General texture settings (MaxAtlasSize,
    // FitInTextureSize).
    static ScanSettings WithGeneralSettings(const Preset& preset);

    ScanSettings(const ScanSettings& other);
    ScanSettings(ScanSettings&& other) noexcept;
    // Writes into the preset already held; a moved-from record takes a deep
    // copy instead.
    ScanSettings& operator=(const ScanSettings& other);
    ScanSettings& operator=(ScanSettings&& other) noexcept;
    ~ScanSettings();

    // Null only in a record that has been moved from.
    Preset* GetPreset() { return m_preset.get(); }
    const Preset* GetPreset() const { return m_preset.get(); }
    void SetPreset(const Preset& preset);

    bool GetFitInTextureSize() const { return m_fitInTextureSize; }
    void SetFitInTextureSize(bool fit) { m_fitInTextureSize = fit; }
    int GetMaxAtlasSize() const { return m_maxAtlasSize; }
    void SetMaxAtlasSize(int size) { m_maxAtlasSize = size; }

    bool RetexturePending = false;
    float CutHeight = 0.0f;
    // The export options' extra value the scan was last saved with.
    float LastExportValue = 0.0f;

private:
    void CopyValues(const ScanSettings& other);

    std::unique_ptr<Preset> m_preset;
    int m_maxAtlasSize = 0;
    bool m_fitInTextureSize = false;
};
