// The finishing steps of a fused scan: the developer-mode snapshots before
// and after texturing, black-face inpainting, the rebuild at the scan's
// height and the printability notice.
#include "Sources/Mesh/Fusion/Finishing/TextureFinishingParams.h"
#include "Sources/Mesh/Fusion/OrbFusion.h"

#include "Sources/Mesh/BlackFaces/BlackFacesInpainter.h"
#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/IntelParameters/FusionPreset.h"
#include "Sources/Utils/LogHub/LogTranslatedError.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/Threads/TimestampName.h"

#include <QDir>

namespace {

// SaveMesh reports a file it cannot write; the scan goes on either way.
void SaveToScans(OrbFusion& fusion, const QString& prefix, bool withTexture)
{
    const QString folder = DataPaths::Scans();
    QDir().mkpath(folder);
    fusion.SaveMesh(DataPaths::Join(folder, prefix + TimestampName(QStringLiteral("_")) + QStringLiteral(".obj")),
                    withTexture);
}

} // namespace

void OrbFusion::SaveRawSnapshot()
{
    if (!Settings::IsDeveloperMode())
        return;
    SaveToScans(*this, QStringLiteral("meshScan_"), false);
    if (!m_keptBaseMesh)
        m_keptBaseMesh = std::make_unique<OrbMesh>(m_mesh);
    else
        m_keptBaseMesh->CopyFrom(m_mesh);
}

void OrbFusion::FinishTexturedMesh(const TextureFinishingParams& params)
{
    m_meshOps.SetMesh(&m_mesh);
    BlackFacesInpainter::FillBlackFaces(this);
    if (params.preset && params.preset->ShowMeasurements)
        m_meshOps.UpdateBoundingBox();
    ReplaceMesh(params.scale);
    if (Settings::General().EnablePrintabilityMessage && !IsPrintable())
        LogTranslatedError(QStringLiteral("#NotPrintableModel"));
    m_meshOps.SetDirty();
    if (Settings::IsDeveloperMode())
        SaveToScans(*this, QStringLiteral("meshScanTex_"), true);
}
