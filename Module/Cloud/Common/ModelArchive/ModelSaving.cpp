/*
 * Saves a model under a time-stamped name through the caller's function and packs the result into
 * a zip in the same folder. The plate shown at the start must be closed on every way out, so each
 * return after it calls CloseProgress first. The base name ties the steps together: the model, its
 * archive and the cleanup after a failure all go by it.
 */
#include "Module/Cloud/Common/ModelArchive/ModelSaving.h"

#include "Module/Cloud/Common/ModelArchive/ModelArchive.h"
#include "Module/Cloud/Common/ProgressHooks/ProgressHooks.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/LogHub/LogTranslatedError.h"
#include "Sources/Utils/Threads/TimestampName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString ExtensionOf(int format)
{
    switch (format) {
    case kModelSaveStl:
        return QStringLiteral(".stl");
    case kModelSaveObj:
        return QStringLiteral(".obj");
    case kModelSaveWrl:
        return QStringLiteral(".wrl");
    // Empty marks an unknown format, which the caller turns into a failure before anything is
    // saved.
    default:
        return QString();
    }
}

} // namespace

bool SaveAndCompressModel(const QString& dir, QString& zipPath, QString& baseName, QFile& zipFile, int format,
                          const std::function<bool(const QString& path)>& saver)
{
    zipPath.clear();
    baseName.clear();
    if (!saver)
        return false;

    cloudprogress::ShowProgress(QStringLiteral("Saving model"), QString(), false, 0, 100);
    LogHub::Progress(0.3f, "Saving model...");

    baseName = QStringLiteral("meshFramed_") + TimestampName(QStringLiteral("_"));
    const QString extension = ExtensionOf(format);
    if (extension.isEmpty()) {
        cloudprogress::CloseProgress();
        return false;
    }
    const QString path = QDir(dir).filePath(baseName) + extension;

    // The saver's own true is not enough; the file must also be there.
    if (saver(path) && QFileInfo::exists(path)) {
        LogHub::Progress(0.5f, "Compressing model...");
        // For an STL this gives an empty path, so the run falls through to the failure branch and
        // the saved file is removed again. On success the unpacked model stays beside the archive.
        zipPath = CreateModelZip(path, dir);
        zipFile.close(); // a file name cannot change while the file is open
        zipFile.setFileName(zipPath);
        const QFileInfo archive(zipPath);
        if (!zipPath.isEmpty() && archive.isFile() && archive.size() > 0) {
            cloudprogress::CloseProgress();
            return true;
        }
    }

    LogTranslatedError(QStringLiteral("Can't create zip archive with model"));
    RemoveTempFiles(dir, baseName);
    cloudprogress::CloseProgress();
    return false;
}
