// The developer-mode saves and the finishing of a textured fusion mesh.
#include "screens/browser/meshdownloader/MeshDownloader.h"

#include "Sources/Mesh/BlackFaces/BlackFacesInpainter.h"
#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/LogHub/LogTranslatedError.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/Threads/TimestampName.h"
#include "screens/showmesh/scansettings/ScanSettings.h"

#include <QDir>

namespace {

// Saves the fusion's mesh as prefix + stamp + ".obj" in the Scans folder.
bool SaveToScans(OrbFusion& fusion, const QString& prefix, bool withShots)
{
    const QString folder = DataPaths::Scans();
    // Creates the folder when it is missing and does nothing when it exists.
    QDir().mkpath(folder);
    const QString path = DataPaths::Join(folder, prefix + TimestampName(QStringLiteral("_")) + QStringLiteral(".obj"));
    if (fusion.SaveMesh(path, withShots))
        return true;
    // The failure is logged with the full path; callers pass on just the false.
    LogHub::Log(QStringLiteral("Couldn't save the developer copy of the mesh: ") + path, false);
    return false;
}

} // namespace

bool MeshDownloader::DownloadModel(OrbFusion* fusion)
{
    // True here means that nothing failed, not that a file was written; KeepBaseMesh is skipped as
    // well.
    if (fusion == nullptr || !Settings::IsDeveloperMode())
        return true;
    // The result is held back so that KeepBaseMesh runs even when the save failed.
    const bool saved = SaveToScans(*fusion, QStringLiteral("meshScan_"), false);
    fusion->KeepBaseMesh();
    return saved;
}

bool MeshDownloader::OnModelDownloaded(OrbFusion* fusion, const ScanSettings& settings)
{
    if (fusion == nullptr)
        return true;
    // The mesh operations get the fusion's current mesh before the filling and the replacement
    // start.
    fusion->GetMeshOps().SetMesh(fusion->GetMesh());
    BlackFacesInpainter::FillBlackFaces(fusion);
    fusion->ReplaceMesh(settings.CutHeight);
    // Checked after ReplaceMesh, so the answer concerns the fusion as it stands then. A mesh that
    // can't be printed is reported but doesn't change the return value.
    if (Settings::General().EnablePrintabilityMessage && !fusion->IsPrintable())
        LogTranslatedError(QStringLiteral("#NotPrintableModel"));
    if (!Settings::IsDeveloperMode())
        return true;
    // Saved last, so the copy follows all the steps above. In developer mode a failed save makes
    // the whole call false, although the mesh has already been replaced.
    return SaveToScans(*fusion, QStringLiteral("meshScanTex_"), true);
}
