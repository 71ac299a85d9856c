#include "Sources/Utils/FileLocks/StaleLockFile.h"

#include <QFile>
#include <QLockFile>

namespace lockfile {

StaleLockOutcome RemoveIfStale(const QString& lockPath, QString* holderText)
{
    QLockFile probe(lockPath);
    // Age alone never frees a lock, as for the locker itself.
    probe.setStaleLockTime(0);
    qint64 pid = 0;
    QString hostname;
    QString application;
    if (probe.getLockInfo(&pid, &hostname, &application)) {
        // Taking the lock over succeeds only when its holder no longer
        // runs; giving it back deletes the file.
        if (probe.tryLock(0)) {
            probe.unlock();
            return QFile::exists(lockPath) ? StaleLockOutcome::Failed : StaleLockOutcome::Removed;
        }
        if (probe.error() == QLockFile::LockFailedError) {
            if (holderText) {
                holderText->clear();
                if (pid > 0)
                    *holderText += QStringLiteral("\npid = %1").arg(pid);
                if (!hostname.isEmpty())
                    *holderText += QStringLiteral("\nhostname = %1").arg(hostname);
                if (!application.isEmpty())
                    *holderText += QStringLiteral("\napplication = %1").arg(application);
            }
            return StaleLockOutcome::Live;
        }
    }
    return QFile::remove(lockPath) ? StaleLockOutcome::Removed : StaleLockOutcome::Failed;
}

} // namespace lockfile
