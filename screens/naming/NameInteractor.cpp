/*
 * Checks names, builds file paths from them and tests or renames files on disk for the name
 * dialog. The free functions in the naming namespace judge names and compare paths without
 * changing anything. The interactor methods build on them and report a failure as text, except
 * MakeFilePath, which returns an empty path. CheckWritable, also when reached through CheckTarget,
 * can leave a new empty file behind.
 */
#include "screens/naming/NameInteractor.h"

#include "Sources/Utils/PathContainment/ContainedPath.h"
#include "Sources/Utils/Translator/TranslationContexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <string>

namespace naming {

bool IsValidFileName(const QString& name)
{
    if (name.isEmpty())
        return false;
    // The pattern is anchored, so every character has to pass: "scan 1" is valid, "scan:1" is not.
    static const QRegularExpression rule(QRegularExpression::anchoredPattern(QStringLiteral("[^<>:\"/|?*]+")));
    return rule.match(name).hasMatch();
}

// Only the direct parent counts: for the folder "/a/b/", "/a/b/x.vxm" passes and "/a/b/c/x.vxm"
// does not. The comparison is textual and does not resolve links.
bool LiesInFolder(const QString& path, const QString& folder)
{
    if (path.isEmpty() || folder.isEmpty())
        return false;
    return QDir::cleanPath(QFileInfo(path).absolutePath()) == QDir::cleanPath(QDir(folder).absolutePath());
}

bool IsSameFilePath(const QString& first, const QString& second)
{
    if (first.isEmpty() || second.isEmpty())
        return false;
    const QFileInfo a(first);
    const QFileInfo b(second);
    // Canonical paths resolve links, so two routes to one file compare equal. They are empty for a
    // missing file, hence the demand that both exist; otherwise two missing files would look the
    // same.
    if (a.exists() && b.exists())
        return a.canonicalFilePath() == b.canonicalFilePath();
    return QDir::cleanPath(a.absoluteFilePath()) == QDir::cleanPath(b.absoluteFilePath());
}

} // namespace naming

namespace {

QString WithTrailingSlash(QString folder)
{
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // An empty folder stays empty; with a slash added it would name the root.
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QString RenamingFailed(const QString& newPath)
{
    return TranslatorMessage::Tr(QStringLiteral("#RenamingFailed")).arg(QFileInfo(newPath).completeBaseName());
}

} // namespace

QString NameInteractor::MakeFilePath(const QString& name, const QString& folder)
{
    if (folder.isEmpty())
        return QString();
    // A folder given with a trailing slash is the folder itself; otherwise
    // its last part names a file whose folder is meant.
    const QString normalised = QString(folder).replace(QLatin1Char('\\'), QLatin1Char('/'));
    // "/data/scans/" gives "/data/scans", while "/data/scans" without the slash gives "/data".
    const QString base = normalised.endsWith(QLatin1Char('/')) ? QDir(normalised).absolutePath()
                                                                : QFileInfo(normalised).absolutePath();
    const QString fileName = name + QStringLiteral(".vxm");
    // A back-slash is an ordinary character of a name here, but the helper
    // takes it for a separator: it judges the name with the back-slashes
    // stood in for, and refuses a zero byte, a step out or a link leading
    // out of the folder.
    std::string probe = fileName.toStdString();
    std::replace(probe.begin(), probe.end(), '\\', '_');
    std::string contained;
    if (!vpath::ContainedPath(base.toStdString(), probe, contained))
        return QString();
    // The real name is used here, back-slashes included, not the probe.
    return WithTrailingSlash(base) + fileName;
}

QString NameInteractor::CheckWritable(const QString& path, bool removeAfterProbe)
{
    const QFileInfo info(path);
    // An existing file passes without a test of its write permission.
    if (info.exists())
        return info.isFile() ? QString() : QStringLiteral("not a file");
    if (path.isEmpty() || !info.absoluteDir().exists())
        return TranslatorMessage::Tr(QStringLiteral("#WriteDirectoryDoesNotExist")).arg(path);
    QFile probe(path);
    // Opening for writing would empty an existing file, which is why existing paths have already
    // returned above.
    if (!probe.open(QIODevice::WriteOnly))
        return TranslatorMessage::Tr(QStringLiteral("#WritePermissionDenied")).arg(path);
    probe.close();
    if (removeAfterProbe)
        probe.remove();
    return QString();
}

// A file renamed to its own path fails at the first check, because the target exists. The
// presenter therefore compares the two paths before it calls this.
QString NameInteractor::RenameFile(const QString& oldPath, const QString& newPath)
{
    if (QFileInfo::exists(newPath))
        return RenamingFailed(newPath);
    if (!QFileInfo(oldPath).isFile())
        return RenamingFailed(newPath);
    if (oldPath != newPath && !QFile::rename(oldPath, newPath))
        return RenamingFailed(newPath);
    return QString();
}

// A missing target is created and kept, since the probe is not removed; the presenter uses this to
// detect a newly created file.
QString NameInteractor::CheckTarget(const QString& newPath, const QString& currentPath)
{
    if (naming::IsSameFilePath(newPath, currentPath))
        return QString();
    return CheckWritable(newPath, false);
}

bool NameVXMInteractor::IsValidName(const QString& name)
{
    return naming::IsValidFileName(name);
}

bool NameMeshInteractor::IsValidName(const QString& name)
{
    return naming::IsValidFileName(name);
}
