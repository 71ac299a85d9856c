/*
 * Small helpers for folders, files, free space, message texts and running processes. The space
 * figures come from the installed disk-space provider, so replacing it changes the result of
 * FreeSpaceMb and HasFreeSpace alike.
 */
#include "Sources/Utils/SystemUtils/FileUtils.h"

#include "Sources/Utils/SystemUtils/DiskSpaceProvider.h"
#include "Sources/Utils/SystemUtils/ProcessList.h"
#include "Sources/Utils/TranslationContexts/TranslationContexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace FileUtils {

bool EnsureDir(const QString& folder)
{
    if (QDir(folder).exists())
        return true;
    return QDir().mkpath(folder);
}

void RemoveFile(const QString& path)
{
    if (QFile::exists(path))
        QFile::remove(path);
}

QString JoinPath(const QString& first, const QString& second)
{
    return QDir::cleanPath(first + QDir::separator() + second);
}

void RemoveFilesContaining(const QString& folder, const QString& text)
{
    if (text.isEmpty())
        return;
    // Hidden entries are not listed, so they stay. Sub-folders are listed, but QFile::remove does
    // not delete a folder.
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                                                            QDir::Unsorted);
    for (const QFileInfo& entry : entries) {
        // Matched literally (wildcard characters in the text widen nothing)
        // and without regard to case, as the name filter "*text*" would.
        if (entry.fileName().contains(text, Qt::CaseInsensitive))
            QFile::remove(entry.absoluteFilePath());
    }
}

float FreeSpaceMb(const QString& path)
{
    uint64_t bytes = 0;
    // With 0 for an unknown volume, any positive requirement fails in HasFreeSpace.
    if (!GetDiskSpaceProvider()->AvailableBytes(path, bytes))
        return 0.0f;
    return static_cast<float>(bytes) * (1.0f / 1024.0f) * (1.0f / 1024.0f);
}

bool HasFreeSpace(const QString& folder, float requiredMb)
{
    return QDir(folder).exists() && !(requiredMb > FreeSpaceMb(folder));
}

QString FolderNotAvailableText(const QString& folder)
{
    return TranslatorMessage::Tr("#FolderNotAvailable").arg(folder);
}

QString NotEnoughSpaceText(const QString& volumeName, float requiredMb)
{
    const float gigabytes = requiredMb / 1024.0f;
    unsigned wholeGigabytes = 0;
    // Converting a float beyond the unsigned range is undefined, so it is capped first. Otherwise
    // the fraction is cut: 1536 MB is 1.5 and shows as 1, and 1000 MB shows as 0.
    if (gigabytes >= 4294967295.0f)
        wholeGigabytes = 4294967295u;
    else if (gigabytes > 0.0f)
        wholeGigabytes = static_cast<unsigned>(gigabytes);
    // Both values go into one arg call, so a "%2" inside the volume name is not taken for a
    // placeholder.
    return TranslatorMessage::Tr("#NotEnoughtDiscSpace").arg(volumeName, QString::number(wholeGigabytes));
}

bool IsProcessRunning(const QString& imageName)
{
    if (imageName.isEmpty())
        return false;
    const QString wanted = imageName.toLower();
    const QStringList names = RunningProcessNames();
    for (const QString& name : names) {
        // The whole name must match; a part of it is not enough.
        if (name.toLower() == wanted)
            return true;
    }
    return false;
}

} // namespace FileUtils
