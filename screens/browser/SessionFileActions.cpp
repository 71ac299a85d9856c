/*
 * Deletes saved session files and rewrites the SKU stored in them, each time on the path held by a
 * file lock when there is one. Deletion takes and releases its own lock, while the SKU edit works
 * under a lock that its caller passes in and gives back. The edit first reads the stored SKU and
 * asks for a new one, then picks a route by file format: containers are updated in place, legacy
 * 3D Views are converted first, and other legacy files are loaded and saved again as a whole.
 * Failures come back as false or as an unchanged result.
 */
#include "screens/browser/SessionFileActions.h"

#include "formats/importedmodel/ImportedModelSession.h"
#include "formats/session/convert/VXMConverter.h"
#include "formats/session/file/MeshSessionFile.h"
#include "formats/session/scan/ScanSession.h"
#include "formats/vxm/IVXMContainer.h"
#include "formats/vxmlegacy/SessionProbes.h"
#include "screens/sku/SkuQuestions.h"
#include "Sources/Utils/FileLocks/LockOrAsk.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/LogHub/LogTranslatedError.h"
#include "Sources/Utils/VexaInit/Storage/TemporaryStorage.h"

#include <QFile>
#include <QFileInfo>

namespace browseractions {

namespace {

const QString kLoadError = QStringLiteral("Loading session: error");
const QString kSaveError = QStringLiteral("Saving session: error");

// Scan and imported-model files: loaded whole, given the SKU and written to
// a new file that replaces the old one on a complete save. The stored
// picture is kept.
bool EditLegacyMeshSku(const QString& path, const QString& newSku, const ProgressStep& progress)
{
    // The kind read by the probe decides which file and session classes do the rewrite, and it is
    // passed on to Create so that the new file keeps it. The inner scope ends the probe before the
    // same path is opened again.
    int kind = 0;
    {
        ImportedMeshSessionFile probe;
        if (!probe.Open(path, false))
            return false;
        kind = probe.GetKind();
        probe.Close();
    }
    // Kind 4 is turned down before anything is loaded or written.
    if (kind == 4)
        return false;
    // File and session classes must match: kind 5 takes the imported-model pair, and every other
    // kind left here takes the scan pair. keepStoredPreview is set before loading, so it holds for
    // both the load and the save.
    std::unique_ptr<MeshSessionFile> file;
    std::unique_ptr<orbsession::ICurrentSession> session;
    if (kind == 5) {
        file = std::make_unique<ImportedMeshSessionFile>();
        auto imported = std::make_unique<orbsession::OrbImportedModelSession>();
        imported->keepStoredPreview = true;
        session = std::move(imported);
    } else {
        file = std::make_unique<ScannedMeshSessionFile>();
        auto scan = std::make_unique<orbsession::OrbScanSession>();
        scan->keepStoredPreview = true;
        session = std::move(scan);
    }
    progress(QStringLiteral("Loading session"), 0.3f);
    // The session is loaded only if the file opened, and one branch closes the file after either
    // failure.
    if (!file->Open(path, true) || session->LoadSession(file.get()) != orbsession::kSessionLoaded) {
        file->Close();
        LogTranslatedError(kLoadError);
        return false;
    }
    // Reading has to end here, because the same object now creates the new file for the same path.
    file->Close();
    session->sku = newSku;
    progress(QStringLiteral("Updating session"), 0.6f);
    if (!file->Create(path, kind)) {
        LogTranslatedError(kSaveError);
        return false;
    }
    progress(QString(), 0.9f);
    if (!session->SaveSession(file.get())) {
        // Discard drops the half-written file, so the old session stays as it was.
        file->Discard();
        LogTranslatedError(kSaveError);
        return false;
    }
    // Unlike the close after reading, this one can fail the edit: the save counts only once the
    // written file has closed properly.
    if (!file->Close()) {
        LogTranslatedError(kSaveError);
        return false;
    }
    return true;
}

} // namespace

bool DeleteSessionFile(const QString& path)
{
    auto& locker = lockfile::VexaFileLocker::Instance();
    std::shared_ptr<IVexaLockFile> lock = lockfile::LockOrAsk(locker, path);
    if (!lock)
        return false;
    // From here on the path comes from the lock, not from the argument. A file that no longer
    // exists leaves removed false, and the lock is released on both outcomes.
    const QString lockedPath = lock->Path();
    bool removed = false;
    if (QFileInfo::exists(lockedPath))
        removed = QFile::remove(lockedPath);
    if (removed)
        LogHub::Log(QStringLiteral("delete session successfully | ") + lockedPath, false);
    else
        LogHub::Log(QStringLiteral("deleteSavedSession failed | can't delete file: ") + lockedPath, false);
    lockfile::Release(locker, lock);
    return removed;
}

SkuEditResult EditSku(const QString& itemPath, const std::shared_ptr<IVexaLockFile>& lock,
                      const std::shared_ptr<TemporaryStorage>& storage, const ProgressStep& progress)
{
    SkuEditResult result;
    const QString path = lock ? lock->Path() : itemPath;
    if (path.isEmpty()) {
        LogTranslatedError(kLoadError);
        return result;
    }
    const std::string file = path.toStdString();
    std::string stored;
    // An unreadable SKU ends the edit before the operator is asked anything.
    if (!vexaformat::legacy::ReadSessionSku(file, stored))
        return result;
    const QString current = QString::fromStdString(stored);
    const QString newSku = AskSku(current, false);
    if (newSku == current)
        return result;

    // The first progress step comes after the question, so an unchanged SKU shows no progress at
    // all.
    progress(QStringLiteral("Loading session"), 0.3f);
    std::shared_ptr<vexaformat::IVXMContainer> container;
    if (vexaformat::legacy::IsLegacySessionFile(file)) {
        int category = -1;
        if (!vexaformat::legacy::GetLegacySessionInfo(file, category)) {
            LogTranslatedError(kLoadError);
            return result;
        }
        if (category != vexaformat::legacy::kCategory3DView) {
            result.changed = EditLegacyMeshSku(path, newSku, progress);
            // newSku is filled in even if the rewrite failed, so callers have to test changed
            // first.
            result.newSku = newSku;
            return result;
        }
        auto folder = storage ? storage->Get() : nullptr;
        VXMConverter::Result converted = VXMConverter::Convert(folder, file, lock, [](double) {});
        if (converted.code != VXMConverter::kConverted) {
            LogTranslatedError(kLoadError);
            return result;
        }
        container = converted.container;
    } else {
        container = vexaformat::OpenVXMContainer(file);
    }
    // Both routes meet here: a container that failed to open and one of another type are refused
    // alike, before any write.
    if (!container || !container->IsType("3DView")) {
        LogTranslatedError(kLoadError);
        return result;
    }
    progress(QStringLiteral("Updating session"), 0.6f);
    if (!container->UpdateSku(newSku.toStdString(), {})) {
        LogTranslatedError(kSaveError);
        return result;
    }
    progress(QString(), 0.9f);
    result.changed = true;
    result.newSku = newSku;
    return result;
}

} // namespace browseractions
