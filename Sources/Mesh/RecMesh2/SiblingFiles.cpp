/*
 * Finds files that a mesh names, such as textures, in a list of folders, and copies a file beside
 * another. ResolveNamedFile tries the folders through FindBelow, which checks the name against its
 * folder, then looks for the exact path and last for one that differs in case. Lookups accept only
 * regular files, yet the final fallback may return a path where nothing exists.
 */
#include "Sources/Mesh/RecMesh2/SiblingFiles.h"

#include "Sources/Utils/PathContainment/ContainedPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace recmesh {

namespace {

bool IsRegularFile(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

// Walks the components of a relative name below folder, matching each one
// ignoring case; empty when some component has no match.
QString FindIgnoringCase(const QString& folder, const QString& relativeName)
{
    QString current = folder;
    const QStringList parts = relativeName.split('/', Qt::SkipEmptyParts);
    for (int i = 0; i < parts.size(); ++i) {
        const QDir dir(current);
        // Only the last part may be a file; those before it must be folders. Tex/Wall.PNG thus
        // finds wall.png in a folder tex.
        const QDir::Filters filters = (i + 1 == parts.size()) ? QDir::Files : QDir::Dirs;
        QString match;
        for (const QString& entry : dir.entryList(filters | QDir::NoDotAndDotDot | QDir::Hidden)) {
            if (entry.compare(parts[i], Qt::CaseInsensitive) == 0) {
                match = entry;
                break;
            }
        }
        if (match.isEmpty())
            return QString();
        current = dir.filePath(match);
    }
    return IsRegularFile(current) ? current : QString();
}

QString FindBelow(const QString& folder, const QString& relativeName)
{
    std::string contained;
    // A name that ContainedPath refuses for this folder ends the lookup here, before the search
    // ignoring case.
    if (!vpath::ContainedPath(folder.toStdString(), relativeName.toStdString(), contained,
                              vpath::NameKind::RelativePath))
        return QString();
    const QString exact = QString::fromStdString(contained);
    if (IsRegularFile(exact))
        return exact;
    return FindIgnoringCase(folder, QString(relativeName).replace('\\', '/'));
}

} // namespace

QString FolderOf(const QString& path) { return QFileInfo(path).absolutePath(); }

// For maps\Wall.png and folders A and B, the order is A/maps/Wall.png, B/maps/Wall.png,
// A/Wall.png, B/Wall.png. An absolute name is tried as it stands, then by its bare file name in
// each folder.
QString ResolveNamedFile(const QStringList& folders, const QString& name)
{
    if (name.isEmpty())
        return QString();
    const QString slashed = QString(name).replace('\\', '/');
    const QString bare = QFileInfo(slashed).fileName();
    const bool absolute = QFileInfo(slashed).isAbsolute();
    if (absolute && IsRegularFile(slashed))
        return slashed;
    for (const QString& folder : folders) {
        const QString found = FindBelow(folder, absolute ? bare : slashed);
        if (!found.isEmpty())
            return found;
    }
    if (!absolute) {
        for (const QString& folder : folders) {
            const QString found = FindBelow(folder, bare);
            if (!found.isEmpty())
                return found;
        }
    }
    // Nothing was found: from here on, the result says where the file would be expected, so a
    // caller cannot take it as proof that the file exists.
    if (absolute || folders.isEmpty())
        return slashed;
    std::string contained;
    if (vpath::ContainedPath(folders.front().toStdString(), slashed.toStdString(), contained,
                             vpath::NameKind::RelativePath))
        return QString::fromStdString(contained);
    return QDir(folders.front()).filePath(bare);
}

void CopyBesideIfMissing(const QString& sourcePath, const QString& targetFolder)
{
    if (!IsRegularFile(sourcePath))
        return;
    const QString target = QDir(targetFolder).filePath(QFileInfo(sourcePath).fileName());
    // exists follows links and reports false for one whose target is gone, so links are tested
    // separately. A file already there is kept, even if its content differs.
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
        return;
    // The result is not passed on, so callers continue whether or not the copy worked.
    QFile::copy(sourcePath, target);
}

} // namespace recmesh
