#pragma once

#include "Sources/Utils/FileLocks/IVexaLockFile.h"

#include <memory>
#include <shared_mutex>

class QLockFile;

namespace lockfile {

// A lock kept in the file path + ".lock" through QLockFile. A lock left by a
// process that no longer runs is taken over as QLockFile decides; age alone
// never frees one. Queries share the guard, locking and unlocking take it
// alone; destruction gives a held lock back.
class VexaLockFile : public IVexaLockFile
{
public:
    explicit VexaLockFile(const QString& path);
    ~VexaLockFile() override;

    bool IsLocked() override;
    bool GetPid(int64_t& pid) override;
    bool GetHostname(QString& hostname) override;
    bool GetApplication(QString& application) override;
    QString GetLockInfoText() override;
    bool TryLock() override;
    void Unlock() override;

private:
    bool ReadInfo(int64_t& pid, QString& hostname, QString& application);

    std::unique_ptr<QLockFile> m_lock;
    std::shared_mutex m_guard;
};

} // namespace lockfile
