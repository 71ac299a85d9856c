#include "Sources/Mesh/Import/Loaders/ImportPaths.h"

#include <QDir>
#include <QFileInfo>

namespace vmeshimport {
namespace {

bool IsFile(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

// Walks the parts of a relative name below the folder, matching each part
// exactly when such an entry exists and else ignoring case. Files exported
// on Windows often name "Texture.JPG" for "texture.jpg".
QString FindIgnoringCase(const QString& folder, const QString& relative)
{
    const QStringList parts = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString current = folder;
    for (int i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        const bool last = i + 1 == parts.size();
        if (part == QLatin1String(".") || part == QLatin1String("..")) {
            current += QLatin1Char('/') + part;
            continue;
        }
        const QString exact = current + QLatin1Char('/') + part;
        if (QFileInfo::exists(exact)) {
            current = exact;
            continue;
        }
        const QDir dir(current);
        const QDir::Filters filter = (last ? QDir::Files : QDir::Dirs) | QDir::Hidden | QDir::System;
        QString match;
        for (const QString& entry : dir.entryList(filter | QDir::NoDotAndDotDot)) {
            if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                match = entry;
                break;
            }
        }
        if (match.isEmpty())
            return QString();
        current += QLatin1Char('/') + match;
    }
    return IsFile(current) ? current : QString();
}

} // namespace

QString FindNamedFile(const QString& name, const QStringList& folders)
{
    // No file name holds a NUL character.
    if (name.isEmpty() || name.contains(QChar(0)))
        return QString();
    if (QDir::isAbsolutePath(name)) {
        if (IsFile(name))
            return name;
        // Qt takes a name with a leading ':' for a resource path, whose bare
        // name can be the name itself: searching again would never end.
        const QString bare = QFileInfo(name).fileName();
        if (bare.isEmpty() || bare == name)
            return QString();
        return FindNamedFile(bare, folders);
    }
    for (const QString& folder : folders) {
        if (folder.isEmpty())
            continue;
        const QString exact = folder + QLatin1Char('/') + name;
        if (IsFile(exact))
            return exact;
    }
    for (const QString& folder : folders) {
        if (folder.isEmpty())
            continue;
        const QString found = FindIgnoringCase(folder, name);
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

} // namespace vmeshimport
