#pragma once

#include "Sources/Utils/FileLocks/VexaFileLocker.h"

#include <QString>

#include <memory>

// Taking a file's lock with the operator told why it failed. Any thread:
// the message boxes are shown on the GUI thread and a calling worker waits
// until the operator has closed them.
namespace lockfile {

// Backslashes in the path count as slashes. A path where nothing exists
// gives "#CantAccessPath"; a lock held elsewhere gives the locked message.
// Empty in both cases.
std::shared_ptr<IVexaLockFile> LockOrAsk(IVexaFileLockerImpl& locker, QString path);
// Tells the operator that the file is locked, by whom when the info (lines
// of LockFile::GetLockInfoText) says so, and how to clear a stale lock.
void ShowLockedMessage(const QString& path, const QString& info);
// True when the path exists; otherwise shows "#CantAccessPath".
bool CheckPathAccessible(const QString& path);

// The texts of those messages.
QString LockedMessageText(const QString& path, const QString& info);
QString CantAccessPathText(const QString& path);

} // namespace lockfile
