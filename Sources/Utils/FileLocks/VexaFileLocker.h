#pragma once

#include "Sources/Utils/FileLocks/VexaLockFile.h"

#include <QString>

#include <memory>

namespace lockfile {

struct LockResult
{
    // Empty when the lock was not taken.
    std::shared_ptr<IVexaLockFile> lock;
    // The holder's details when the lock was refused and they are known.
    QString info;
};

// Takes and gives back the locks of protected files.
class IVexaFileLockerImpl
{
public:
    virtual ~IVexaFileLockerImpl() = default;
    // An empty path gives an empty result.
    virtual LockResult Lock(const QString& path) = 0;
    // Unlocks a held lock and drops the given reference.
    virtual void Release(std::shared_ptr<IVexaLockFile> lock) = 0;
    // Empty for an empty pointer.
    virtual QString GetLockInfoText(const std::shared_ptr<IVexaLockFile>& lock) = 0;
};

// The locker over one lock-file type; it keeps no state, so one instance
// serves every thread.
template <class LockFile>
class VexaFileLockerImpl : public IVexaFileLockerImpl
{
public:
    // The process-wide locker, made on first use.
    static VexaFileLockerImpl& Instance()
    {
        static VexaFileLockerImpl locker;
        return locker;
    }

    LockResult Lock(const QString& path) override
    {
        LockResult result;
        if (path.isEmpty())
            return result;
        auto lock = std::make_shared<LockFile>(path);
        if (lock->TryLock())
            result.lock = std::move(lock);
        else
            result.info = lock->GetLockInfoText();
        return result;
    }

    void Release(std::shared_ptr<IVexaLockFile> lock) override
    {
        if (lock && lock->IsLocked())
            lock->Unlock();
    }

    QString GetLockInfoText(const std::shared_ptr<IVexaLockFile>& lock) override
    {
        return lock ? lock->GetLockInfoText() : QString();
    }
};

using VexaFileLocker = VexaFileLockerImpl<VexaLockFile>;

// Gives the lock back through the locker and empties the caller's pointer.
void Release(IVexaFileLockerImpl& locker, std::shared_ptr<IVexaLockFile>& lock);
QString GetLockInfo(IVexaFileLockerImpl& locker, const std::shared_ptr<IVexaLockFile>& lock);

} // namespace lockfile
