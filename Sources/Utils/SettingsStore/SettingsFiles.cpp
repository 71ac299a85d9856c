#include "Sources/Utils/SettingsStore/SettingsFiles.h"

#include "Sources/Utils/SaveFile/SafeCommit.h"

#include <QFile>
#include <QSaveFile>

namespace settingsfiles {

bool ReadWholeFile(const QString& path, qint64 maxSize, QByteArray& content)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // One byte more than allowed tells an oversized file from a full one.
    content = file.read(maxSize + 1);
    return content.size() <= maxSize;
}

bool ReplaceFile(const QString& path, const QByteArray& content, SettingsFileAccess access)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Set on the new file before it takes the name, so the content is never
    // readable by others, not even for a moment.
    if (access == SettingsFileAccess::OwnerOnly
        && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        file.cancelWriting();
        return false;
    }
    if (file.write(content) != content.size()) {
        file.cancelWriting();
        return false;
    }
    return SafeCommit(file);
}

} // namespace settingsfiles
