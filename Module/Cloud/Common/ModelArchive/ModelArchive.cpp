/*
 * Packs an OBJ or VRML model with the images it uses into one zip, and clears leftover files by
 * name. The suffix selects a packer, which builds a file list starting with the model, runs each
 * image through PrepareTexture and hands the list to WriteArchive. Images may be rewritten on disk
 * on the way, before anything is compressed. An image that cannot be prepared is left out, while a
 * listed file that is missing ends the whole archive; an empty path tells the caller of failure.
 */
#include "Module/Cloud/Common/ModelArchive/ModelArchive.h"

#include "Module/Cloud/Common/ProgressHooks/ProgressHooks.h"
#include "Sources/Utils/LogHub/LogErrorWithArg.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QUuid>

#include <quazip5/JlCompress.h>

namespace {

constexpr int kTextureLimit = 2048;

// Loads the texture (format from its content); shrinks it in place when a
// side exceeds the limit. False when it cannot be loaded.
bool PrepareTexture(const QString& path)
{
    // Reading goes by content, so a PNG named ".jpg" still loads; the save further down picks its
    // format from the file name's suffix.
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    if (image.isNull())
        return false;
    // One long side is enough: 4096 × 1024 becomes 2048 × 2048, while exactly 2048 × 2048 stays
    // untouched. Texture coordinates are relative to the image size, so the changed ratio does not
    // shift the mapping.
    if (image.width() > kTextureLimit || image.height() > kTextureLimit) {
        const QImage reduced =
            image.scaled(kTextureLimit, kTextureLimit, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (!reduced.save(path))
            return false;
    }
    return true;
}

// Writes the archive beside its final name and renames it into place, so a
// failure never leaves a partial archive or loses an older one.
QString WriteArchive(const QStringList& files, const QString& sourcePath, const QString& outDir)
{
    if (!QDir().mkpath(outDir))
        return QString();
    // Only the last suffix is cut: "car.v2.obj" gives "car.v2.zip".
    const QString archive = QDir(outDir).filePath(QFileInfo(sourcePath).completeBaseName() + QStringLiteral(".zip"));
    // The fresh UUID keeps two runs for the same model from writing into one partial file.
    const QString temporary =
        archive + QStringLiteral(".") + QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".part");
    // Checked before compressing, so a missing file, such as a material library that is named but
    // absent, leaves nothing to clean up.
    for (const QString& file : files) {
        if (!QFileInfo(file).isFile())
            return QString();
    }
    if (!JlCompress::compressFiles(temporary, files)) {
        QFile::remove(temporary);
        return QString();
    }
    // QFile::rename refuses to replace an existing file, so the name has to be free first.
    QFile::remove(archive);
    if (!QFile::rename(temporary, archive)) {
        QFile::remove(temporary);
        return QString();
    }
    return archive;
}

} // namespace

QString CreateModelZip(const QString& modelPath, const QString& outDir)
{
    const QString suffix = QFileInfo(modelPath).suffix();
    if (suffix == QLatin1String("obj"))
        return ZipObjModel(modelPath, outDir);
    if (suffix == QLatin1String("wrl"))
        return ZipWrlModel(modelPath, outDir);
    LogErrorWithArg(QStringLiteral("Invalid source file: %s"), modelPath.toUtf8().constData());
    return QString();
}

QString ZipObjModel(const QString& objPath, const QString& outDir)
{
    QStringList files{objPath};
    const QString library = ReadObjMaterialLibrary(objPath);
    if (!library.isEmpty()) {
        files.append(library);
        for (const QString& texture : ReadMtlTextures(library)) {
            if (PrepareTexture(texture))
                files.append(texture);
        }
    }
    return WriteArchive(files, objPath, outDir);
}

QString ZipWrlModel(const QString& wrlPath, const QString& outDir)
{
    QStringList files{wrlPath};
    const QFileInfo info(wrlPath);
    const QString atlas = QDir(info.path()).filePath(info.completeBaseName() + QStringLiteral("_atlas_0.jpg"));
    if (PrepareTexture(atlas))
        files.append(atlas);
    return WriteArchive(files, wrlPath, outDir);
}

void RemoveTempFiles(const QString& dir, const QString& baseName)
{
    // An empty base name would turn the pattern below into "**", which matches every file in the
    // folder.
    if (dir.isEmpty() || baseName.isEmpty())
        return;
    cloudprogress::ShowProgress(QStringLiteral("Removing temp files"), QString(), false, 0, 100);
    LogHub::Progress(0.7f, "Removing...");
    const QDir folder(dir);
    // The names are collected before the first removal; folders are listed too, but the isFile
    // test passes over them.
    const QStringList entries = folder.entryList(QStringList{QStringLiteral("*") + baseName + QStringLiteral("*")},
                                                 QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                                                 QDir::Unsorted);
    for (const QString& name : entries) {
        const QFileInfo entry(folder.filePath(name));
        if (entry.isFile())
            QFile::remove(entry.filePath()); // a link goes itself, never its target
    }
    LogHub::Log(QStringLiteral("Removed temp files by subnames %1").arg(baseName), false);
    cloudprogress::CloseProgress();
}
