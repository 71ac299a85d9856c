#include "Sources/Utils/VexaInit/Guard/SingleInstanceGuard.h"

#include <QCryptographicHash>

namespace {

// Holds the semaphore for one segment operation.
class SemaphoreHold
{
public:
    explicit SemaphoreHold(QSystemSemaphore& semaphore)
        : m_semaphore(semaphore)
    {
        m_semaphore.acquire();
    }
    ~SemaphoreHold() { m_semaphore.release(); }
    SemaphoreHold(const SemaphoreHold&) = delete;
    SemaphoreHold& operator=(const SemaphoreHold&) = delete;

private:
    QSystemSemaphore& m_semaphore;
};

constexpr int kSegmentSize = 8;

} // namespace

SingleInstanceGuard::SingleInstanceGuard(const QString& key)
    : m_key(key)
    , m_memLockKey(MakeKey(key, QStringLiteral("_memLockKey")))
    , m_sharedmemKey(MakeKey(key, QStringLiteral("_sharedmemKey")))
    , m_sharedMem(m_sharedmemKey)
    , m_memLock(m_memLockKey, 1, QSystemSemaphore::Open)
{
    SemaphoreHold hold(m_memLock);
    // On Unix a segment outlives a crashed owner; attaching and detaching
    // the last reference removes such a leftover.
    QSharedMemory leftover(m_sharedmemKey);
    leftover.attach();
}

SingleInstanceGuard::~SingleInstanceGuard()
{
    Release();
}

QString SingleInstanceGuard::MakeKey(const QString& key, const QString& salt)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(key.toUtf8());
    hash.addData(salt.toUtf8());
    return QString::fromLatin1(hash.result().toHex());
}

bool SingleInstanceGuard::AttachAndDetach()
{
    const bool attached = m_sharedMem.attach();
    if (attached)
        m_sharedMem.detach();
    return attached;
}

bool SingleInstanceGuard::IsAnotherRunning()
{
    if (m_sharedMem.isAttached())
        return false;
    SemaphoreHold hold(m_memLock);
    // Qt removes a segment at its last detach, so the first look clears a
    // segment that a process left when it died; a running instance stays
    // attached to its own, and the second look still finds it.
    return AttachAndDetach() && AttachAndDetach();
}

bool SingleInstanceGuard::CreateSegment()
{
    SemaphoreHold hold(m_memLock);
    return m_sharedMem.create(kSegmentSize, QSharedMemory::ReadWrite);
}

bool SingleInstanceGuard::TryToRun()
{
    if (IsAnotherRunning())
        return false;
    bool created = CreateSegment();
    // The system key comes from the key file's inode number, which a removed
    // folder gives back to new files: a key file made only now can meet a
    // segment that a process left when it died. The look clears that one.
    if (!created && m_sharedMem.error() == QSharedMemory::AlreadyExists && !IsAnotherRunning())
        created = CreateSegment();
    if (!created) {
        Release();
        return false;
    }
    return true;
}

void SingleInstanceGuard::Release()
{
    SemaphoreHold hold(m_memLock);
    if (m_sharedMem.isAttached())
        m_sharedMem.detach();
}
