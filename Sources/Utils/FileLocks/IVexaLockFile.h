#pragma once

#include <QString>

#include <cstdint>

// The lock of one protected file, kept as a companion lock file. Holders
// keep the shared pointer for as long as they work with the file.
class IVexaLockFile
{
public:
    explicit IVexaLockFile(const QString& path) : m_path(path) {}
    virtual ~IVexaLockFile() = default;

    const QString& Path() const { return m_path; }

    virtual bool IsLocked() = 0;
    // The current holder's process id, host name and application name.
    virtual bool GetPid(int64_t& pid) { (void)pid; return false; }
    virtual bool GetHostname(QString& hostname) { (void)hostname; return false; }
    virtual bool GetApplication(QString& application) { (void)application; return false; }
    // One line per known detail of the holder, each starting with "\n".
    virtual QString GetLockInfoText() { return QString(); }
    // Takes the lock without waiting.
    virtual bool TryLock() = 0;
    virtual void Unlock() = 0;

private:
    QString m_path;
};
