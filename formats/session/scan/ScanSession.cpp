/*
 * Moves a depth scan between a scan session file and memory. LoadSession rebuilds the settings
 * from the preset, then the fusion, and then lays the stored export options over them; SaveSession
 * writes the same values back. The preset, the fusion and, when saving, a preview picture are
 * required, while a missing optional item on load is logged or leaves a default. Reset empties the
 * session for reuse.
 */
#include "formats/session/scan/ScanSession.h"

#include "formats/session/file/OrbStoredFusion.h"
#include "formats/session/handlers/MeshPreview.h"
#include "formats/session/scansettings/ScanSettings.h"
#include "Sources/Device/RecDeviceInfo.h"
#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/SettingsGroups/Settings.h"

#include <QColor>
#include <QImage>

#include <string>

namespace orbsession {

namespace {

// The export options hold the pedestal as yes or no, the preset as a number. Loading maps it to
// one of these two values; saving counts only kPedestalOn as yes.
constexpr int32_t kPedestalOn = 3;
constexpr int32_t kPedestalOff = 2;

} // namespace

// Defined here because the header only forward-declares ScanSettings, and unique_ptr needs the
// complete type to delete it.
ScanData::ScanData() = default;
ScanData::~ScanData() = default;

OrbScanSession::OrbScanSession() : m_scanData(std::make_unique<ScanData>())
{
    deviceInfo = {kDefaultDepthDevice, kDefaultColorDevice};
}

OrbScanSession::~OrbScanSession() = default;

int OrbScanSession::LoadSession(IVexaSessionFile* file)
{
    auto* scan = dynamic_cast<ScannedMeshSessionFile*>(file);
    if (scan == nullptr)
        return kSessionLoadFailed;
    // The cache has to be set before ReadPreset looks the preset up.
    if (m_presetCache != nullptr)
        scan->SetPresetCache(m_presetCache);
    const std::shared_ptr<Preset> preset = scan->ReadPreset();
    if (!preset)
        return kSessionLoadFailed;
    // The settings take their own copy of the preset, so the changes below do not touch the object
    // ReadPreset returned. The General texture settings stand when the file has no export options.
    m_scanData->parameters = std::make_unique<ScanSettings>(*preset, Settings::General().MaxAtlasSize,
                                                            Settings::General().FitInTextureSize);
    ScanSettings& parameters = *m_scanData->parameters;
    Preset& scanPreset = *parameters.GetPreset();
    m_scanData->fusion = std::shared_ptr<OrbFusion>(scan->ReadStoredFusion());
    if (!m_scanData->fusion)
        return kSessionLoadFailed;

    ExportOptions options;
    if (scan->ReadExportOptions(options)) {
        scanPreset.PoissonOctreeDepth = options.GetMeshDetail();
        scanPreset.AddPedestal = options.GetPedestal() ? kPedestalOn : kPedestalOff;
        parameters.SetMaxAtlasSize(options.GetTextureSize());
        parameters.SetFitInTextureSize(options.GetFitInTextureSize());
        scanPreset.TextureQuality = options.GetTextureQuality();
        // Read from a 32-bit chunk, so it fits.
        scanPreset.RemeshingVertexBudget = static_cast<int>(options.GetVertexBudget());
        parameters.LastExportValue = options.GetExtraValue();
    } else {
        LogHub::LogCString("LoadSession | Can't load some export options", false);
    }

    // Put back to the defaults first, so names from an earlier load do not linger when the file
    // has no device info.
    deviceInfo = {kDefaultDepthDevice, kDefaultColorDevice};
    if (!scan->ReadDeviceInfo(deviceInfo))
        LogHub::LogCString("LoadSession | Can't load device info", false);
    preview = QImage();
    if (!scan->ReadPreview(preview))
        LogHub::LogCString("LoadSession | Can't load preview image", false);
    std::string readSku;
    if (!scan->ReadSku(readSku))
        LogHub::LogCString("LoadSession | Can't load SKU", false);
    // Read into a local, so that viewState keeps its value when the file has no view state or an
    // empty one.
    std::vector<int32_t> view;
    if (scan->ReadViewState(view) && !view.empty())
        viewState = std::move(view);
    sku = QString::fromStdString(readSku);

    // Comes after the export options, which may have replaced the vertex budget passed here.
    m_scanData->fusion->ClampVertexBudget(scanPreset.RemeshingVertexBudget);
    m_scanData->fusion->UpdateTextureCount();
    return kSessionLoaded;
}

void OrbScanSession::CaptureHandOverPreview()
{
    // SaveSession falls back on this picture when its own screenshot comes out null.
    TakeMeshScreenshot(preview, false, Qt::white);
    if (preview.isNull())
        LogHub::LogCString("Scan handed over without a preview image", false);
}

bool OrbScanSession::SaveSession(IVexaSessionFile* file)
{
    auto* scan = dynamic_cast<ScannedMeshSessionFile*>(file);
    if (scan == nullptr || !m_scanData->fusion || !m_scanData->parameters || !m_scanData->parameters->GetPreset())
        return false;
    // The picture is a fresh screenshot unless keepStoredPreview is set, and otherwise the stored
    // preview. This is settled before the first write, so a session without any picture leaves the
    // file untouched.
    QImage picture;
    if (!keepStoredPreview)
        TakeMeshScreenshot(picture, false, Qt::white);
    if (picture.isNull())
        picture = preview;
    if (picture.isNull()) {
        LogHub::LogCString("SaveSession | No preview image", false);
        return false;
    }
    const ScanSettings& parameters = *m_scanData->parameters;
    const Preset& scanPreset = *parameters.GetPreset();
    if (!scan->WritePreview(picture, false)) {
        LogHub::LogCString("SaveSession | Can't write preview image", false);
        return false;
    }
    if (!scan->WritePreset(scanPreset, true)) {
        LogHub::LogCString("SaveSession | Can't write preset", false);
        return false;
    }
    if (!scan->WriteFusion(*m_scanData->fusion, true)) {
        LogHub::LogCString("SaveSession | Can't write fusion", false);
        return false;
    }
    ExportOptions options;
    options.SetMeshDetail(scanPreset.PoissonOctreeDepth);
    options.SetTextureSize(parameters.GetMaxAtlasSize());
    options.SetTextureQuality(scanPreset.TextureQuality);
    options.SetPedestal(scanPreset.AddPedestal == kPedestalOn);
    options.SetFitInTextureSize(parameters.GetFitInTextureSize());
    options.SetVertexBudget(scanPreset.RemeshingVertexBudget);
    options.SetExtraValue(parameters.LastExportValue);
    if (!scan->WriteExportOptions(options, true) || !scan->WriteDeviceInfo(deviceInfo, true)
        || !scan->WriteViewState(viewState, true)) {
        LogHub::LogCString("SaveSession | Can't write export options or view state", false);
        return false;
    }
    // The SKU is optional: an empty one is not written and still counts as a successful save.
    return sku.isEmpty() || scan->WriteSku(sku.toStdString());
}

void OrbScanSession::Reset()
{
    // Clears the members but keeps the ScanData object, so references from GetScanData stay valid.
    m_scanData->fusion.reset();
    m_scanData->scene.reset();
    m_scanData->parameters.reset();
    deviceInfo = {kDefaultDepthDevice, kDefaultColorDevice};
    preview = QImage();
    ICurrentSession::Reset();
}

bool OrbScanSession::CanSave() const { return m_scanData->fusion && m_scanData->fusion->HasMesh(); }

void OrbScanSession::UpdateDeviceInfo()
{
    // Starting from the defaults covers a missing fusion, one that is not live and one without
    // devices.
    deviceInfo = {kDefaultDepthDevice, kDefaultColorDevice};
    const std::shared_ptr<OrbFusion>& fusion = m_scanData->fusion;
    if (!fusion || fusion->GetKind() != OrbFusion::kLive)
        return;
    if (fusion->GetDeviceCount() > 0)
        deviceInfo.depthDeviceName = DeviceKindName(fusion->GetDeviceKind(0));
    // Device 1 names the colour camera only when the header reports an external one. Two devices
    // with externalColorCamera at 0 leave the default colour name.
    if (fusion->Header().externalColorCamera != 0 && fusion->GetDeviceCount() > 1)
        deviceInfo.colorDeviceName = DeviceKindName(fusion->GetDeviceKind(1));
}

} // namespace orbsession
