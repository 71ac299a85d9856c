/*
 * Implements copying and moving for a settings record that owns its preset. The copy and move
 * operations handle the preset themselves and leave the plain values to CopyValues. A new plain
 * field therefore has to be added there, or copies will lose it.
 */
#include "formats/session/scansettings/ScanSettings.h"

#include "Sources/Utils/SettingsGroups/Settings.h"

ScanSettings::ScanSettings(const Preset& preset, int maxAtlasSize, bool fitInTextureSize)
    : m_preset(std::make_unique<Preset>(preset)), m_maxAtlasSize(maxAtlasSize), m_fitInTextureSize(fitInTextureSize)
{
}

ScanSettings ScanSettings::WithGeneralSettings(const Preset& preset)
{
    return ScanSettings(preset, Settings::General().MaxAtlasSize, Settings::General().FitInTextureSize);
}

ScanSettings::ScanSettings(const ScanSettings& other)
    : m_preset(other.m_preset ? std::make_unique<Preset>(*other.m_preset) : nullptr)
{
    CopyValues(other);
}

ScanSettings::ScanSettings(ScanSettings&& other) noexcept : m_preset(std::move(other.m_preset))
{
    CopyValues(other);
}

ScanSettings& ScanSettings::operator=(const ScanSettings& other)
{
    if (this == &other)
        return *this;
    // Assigning into the existing preset keeps pointers from GetPreset valid. They change only
    // when one side holds no preset.
    if (!other.m_preset)
        m_preset.reset();
    else if (m_preset)
        *m_preset = *other.m_preset;
    else
        m_preset = std::make_unique<Preset>(*other.m_preset);
    CopyValues(other);
    return *this;
}

ScanSettings& ScanSettings::operator=(ScanSettings&& other) noexcept
{
    if (this == &other)
        return *this;
    // The source loses its preset but keeps its plain values.
    m_preset = std::move(other.m_preset);
    CopyValues(other);
    return *this;
}

ScanSettings::~ScanSettings() = default;

// Replaces the preset object, so a pointer from an earlier GetPreset call must not be used
// afterwards.
void ScanSettings::SetPreset(const Preset& preset)
{
    m_preset = std::make_unique<Preset>(preset);
}

void ScanSettings::CopyValues(const ScanSettings& other)
{
    m_maxAtlasSize = other.m_maxAtlasSize;
    m_fitInTextureSize = other.m_fitInTextureSize;
    RetexturePending = other.RetexturePending;
    CutHeight = other.CutHeight;
    LastExportValue = other.LastExportValue;
}
