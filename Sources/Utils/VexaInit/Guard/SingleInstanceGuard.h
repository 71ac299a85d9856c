#pragma once

#include <QSharedMemory>
#include <QString>
#include <QSystemSemaphore>

// Keeps the program to one running instance per user session: the first
// instance creates a small shared-memory segment and holds it until it ends;
// its existence is the whole signal, the contents are never used. A system
// semaphore serialises every segment operation across processes.
//
// Both system names are SHA-1 digests of the application key, so another
// program's names cannot collide with them by accident. Qt derives the
// system keys from files in the temporary folder, so instances with
// different temporary folders (TMPDIR) do not see each other.
class SingleInstanceGuard
{
public:
    explicit SingleInstanceGuard(const QString& key);
    ~SingleInstanceGuard();
    SingleInstanceGuard(const SingleInstanceGuard&) = delete;
    SingleInstanceGuard& operator=(const SingleInstanceGuard&) = delete;

    // Lower-case hexadecimal SHA-1 (40 characters) of the UTF-8 bytes of key
    // followed by those of salt.
    static QString MakeKey(const QString& key, const QString& salt);

    // True when another process holds the segment. A segment that no process
    // holds any more (its holder died) is cleared on the way.
    bool IsAnotherRunning();
    // True when this process now holds the segment; false when another
    // instance runs or the segment cannot be made.
    bool TryToRun();
    // Lets go of the segment when this process holds it.
    void Release();

    const QString& MemLockKey() const { return m_memLockKey; }
    const QString& SharedMemKey() const { return m_sharedmemKey; }

private:
    // True when the segment was there to attach to; lets go of it at once.
    bool AttachAndDetach();
    bool CreateSegment();

    const QString m_key;
    const QString m_memLockKey;
    const QString m_sharedmemKey;
    QSharedMemory m_sharedMem;
    QSystemSemaphore m_memLock;
};
