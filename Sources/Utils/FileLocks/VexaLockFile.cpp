/*
 * Wraps one QLockFile behind a shared mutex. The getters go through ReadInfo, which reads the lock
 * file on disk, so they describe the holder even when that is another process.
 */
#include "Sources/Utils/FileLocks/VexaLockFile.h"

#include <QLockFile>

#include <mutex>

namespace lockfile {

VexaLockFile::VexaLockFile(const QString& path)
    : IVexaLockFile(path)
    , m_lock(std::make_unique<QLockFile>(path + ".lock"))
{
    // Zero switches off QLockFile's expiry by age; with its default, a long-held lock could be
    // taken from a running holder.
    m_lock->setStaleLockTime(0);
}

VexaLockFile::~VexaLockFile()
{
    std::unique_lock<std::shared_mutex> guard(m_guard);
    if (m_lock->isLocked())
        m_lock->unlock();
    m_lock.reset();
}

bool VexaLockFile::IsLocked()
{
    std::shared_lock<std::shared_mutex> guard(m_guard);
    return m_lock->isLocked();
}

// The out values can be filled for a lock this object does not hold; use IsLocked for its own
// state.
bool VexaLockFile::ReadInfo(int64_t& pid, QString& hostname, QString& application)
{
    std::shared_lock<std::shared_mutex> guard(m_guard);
    // QLockFile wants a qint64 pointer, which int64_t need not match; starting at 0 gives pid a
    // defined value on failure.
    qint64 holder = 0;
    const bool known = m_lock->getLockInfo(&holder, &hostname, &application);
    pid = holder;
    return known;
}

bool VexaLockFile::GetPid(int64_t& pid)
{
    QString hostname;
    QString application;
    return ReadInfo(pid, hostname, application);
}

bool VexaLockFile::GetHostname(QString& hostname)
{
    int64_t pid = 0;
    QString application;
    return ReadInfo(pid, hostname, application);
}

bool VexaLockFile::GetApplication(QString& application)
{
    int64_t pid = 0;
    QString hostname;
    return ReadInfo(pid, hostname, application);
}

QString VexaLockFile::GetLockInfoText()
{
    int64_t pid = 0;
    QString hostname;
    QString application;
    // The result is not needed: unknown fields stay zero or empty and their lines are left out.
    ReadInfo(pid, hostname, application);
    QString text;
    if (pid > 0)
        text += QString("\npid = %1").arg(pid);
    if (!hostname.isEmpty())
        text += QString("\nhostname = %1").arg(hostname);
    if (!application.isEmpty())
        text += QString("\napplication = %1").arg(application);
    return text;
}

bool VexaLockFile::TryLock()
{
    std::unique_lock<std::shared_mutex> guard(m_guard);
    return m_lock->tryLock(0);
}

void VexaLockFile::Unlock()
{
    std::unique_lock<std::shared_mutex> guard(m_guard);
    m_lock->unlock();
}

} // namespace lockfile
