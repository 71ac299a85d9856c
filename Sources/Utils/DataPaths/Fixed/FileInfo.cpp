#include "Sources/Utils/DataPaths/Fixed/FileInfo.h"

#include <QFileInfo>

QString FileInfo::NormalizeSeparators(const QString& path)
{
    QString normalized = path;
    normalized.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return normalized;
}

QString FileInfo::Suffix(const QString& path)
{
    return QFileInfo(path).suffix();
}

QString FileInfo::FileName(const QString& path)
{
    return QFileInfo(path).fileName();
}

QString FileInfo::BaseName(const QString& path)
{
    return QFileInfo(path).completeBaseName();
}

QString FileInfo::DirPath(const QString& path)
{
    const QString folder = QFileInfo(path).path();
    return folder == QLatin1String(".") ? QString() : folder;
}

void FileInfo::SplitPath(const QString& path, QString& folder, QString& baseName, QString& suffix)
{
    folder = DirPath(path);
    baseName = BaseName(path);
    suffix = Suffix(path);
}

QString FileInfo::ColonsToDoubleSlashInBaseName(const QString& path)
{
    const QString baseName = QFileInfo(path).baseName();
    if (!baseName.contains(QLatin1Char(':')))
        return path;
    QString replacement = baseName;
    replacement.replace(QLatin1String(":"), QLatin1String("//"));
    QString result = path;
    result.replace(baseName, replacement, Qt::CaseSensitive);
    return result;
}
