/*
 * Rewrites absolute and relative names alike as folder-relative ones, so a single ContainedPath
 * call decides both.
 */
#include "Sources/Mesh/FileFusion/ReceivedRecordings.h"

#include "Sources/Utils/PathContainment/ContainedPath.h"

#include <QDir>
#include <QFileInfo>

namespace receivedrecordings {

QString ContainedRecordingPath(const QString& folder, const QString& path)
{
    if (folder.isEmpty() || path.isEmpty())
        return QString();
    const QString absolute = QFileInfo(path).isAbsolute() ? path : QDir(folder).filePath(path);
    // Cleaning resolves inner ".." first: with folder /rec, "a/../b" becomes /rec/a/../b, then
    // /rec/b, and finally "b".
    const QString relative = QDir(folder).relativeFilePath(QDir::cleanPath(absolute));
    std::string contained;
    if (!vpath::ContainedPath(QDir::cleanPath(folder).toStdString(), relative.toStdString(), contained,
                              vpath::NameKind::RelativePath))
        return QString();
    return QString::fromStdString(contained);
}

} // namespace receivedrecordings
