/*
 * Forwards to the locker; Release moves the caller's reference in, so the caller keeps no share of
 * the lock.
 */
#include "Sources/Utils/FileLocks/VexaFileLocker.h"

namespace lockfile {

void Release(IVexaFileLockerImpl& locker, std::shared_ptr<IVexaLockFile>& lock)
{
    locker.Release(std::move(lock));
    lock.reset();
}

QString GetLockInfo(IVexaFileLockerImpl& locker, const std::shared_ptr<IVexaLockFile>& lock)
{
    return locker.GetLockInfoText(lock);
}

} // namespace lockfile
