#include "Sources/Utils/LogFile/LogFileManager.h"

#include "Sources/Utils/LogHub/LogHub.h"

#include <QThread>
#include <QTime>

#include <cstdio>

namespace {

// Cleared when the instance is destroyed at process exit: the hub keeps the
// listener for the whole run and later lines must not reach a dead object.
std::atomic<bool> g_instanceAlive{false};

// Mirrors m_file's descriptor for crash handlers; a plain lock-free atomic so
// reading it never needs the instance or a mutex.
std::atomic<int> g_openDescriptor{-1};
static_assert(std::atomic<int>::is_always_lock_free, "read from signal handlers");

void ForwardLogLine(const QString& text, bool error)
{
    if (g_instanceAlive.load(std::memory_order_acquire))
        LogFileManager::Instance()->OnLogLine(text, error);
}

} // namespace

LogFileManager* LogFileManager::Instance()
{
    static LogFileManager instance;
    return &instance;
}

LogFileManager::LogFileManager()
{
    g_instanceAlive.store(true, std::memory_order_release);
}

LogFileManager::~LogFileManager()
{
    g_instanceAlive.store(false, std::memory_order_release);
    Close();
}

int LogFileManager::SignalSafeDescriptor()
{
    return g_openDescriptor.load();
}

QString LogFileManager::FormatLine(const QTime& time, quintptr threadId, const QString& text, bool error)
{
    // Formatted by hand: QTime::toString goes through the system locale,
    // whose digits may not be ASCII and whose first use is not thread-safe.
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d.%03d", time.hour(), time.minute(), time.second(),
                  time.msec());
    return QString::fromLatin1(stamp)
        + QStringLiteral(": 0x") + QString::number(threadId, 16)
        + (error ? QStringLiteral(": ERROR: ") : QStringLiteral(": DEBUG: "))
        + text + QStringLiteral("\r\n");
}

bool LogFileManager::Open(const QString& path)
{
    std::lock_guard<std::mutex> lifecycle(m_lifecycleMutex);

    bool opened = false;
    {
        std::lock_guard<std::mutex> fileLock(m_fileMutex);
        m_path = path;
        g_openDescriptor.store(-1);
        if (m_file.isOpen())
            m_file.close();
        m_file.setFileName(path);
        if (m_file.exists())
            m_file.remove();
        opened = m_file.open(QIODevice::WriteOnly | QIODevice::Append);
        if (opened)
            g_openDescriptor.store(m_file.handle());
    }

    {
        std::lock_guard<std::mutex> queueLock(m_queueMutex);
        if (opened)
            m_active.store(true);
        if (!m_active.load())
            return false;
        m_stopRequested = false;
    }

    if (!m_writer.joinable())
        m_writer = std::thread(&LogFileManager::WriterLoop, this);
    // Registering on every open would write each line once per open.
    if (!m_listenerRegistered) {
        LogHub::AddLogListener(&ForwardLogLine);
        m_listenerRegistered = true;
    }
    return opened;
}

void LogFileManager::OnLogLine(const QString& text, bool error)
{
    if (!m_active.load(std::memory_order_relaxed))
        return;
    const QString line = FormatLine(QTime::currentTime(),
                                    reinterpret_cast<quintptr>(QThread::currentThreadId()), text, error);
    bool wasEmpty = false;
    {
        std::lock_guard<std::mutex> queueLock(m_queueMutex);
        // Checked again under the mutex: Close clears the flag under it, so a
        // line is either queued before Close drains the queue or not at all.
        if (!m_active.load(std::memory_order_relaxed))
            return;
        wasEmpty = m_queue.isEmpty();
        m_queue.append(line);
    }
    // The writer only sleeps on an empty queue.
    if (wasEmpty)
        m_queueChanged.notify_one();
}

bool LogFileManager::Close()
{
    std::lock_guard<std::mutex> lifecycle(m_lifecycleMutex);
    {
        std::lock_guard<std::mutex> queueLock(m_queueMutex);
        m_active.store(false);
        m_stopRequested = true;
    }
    m_queueChanged.notify_all();
    // The writer finishes the lines already queued before it ends.
    if (m_writer.joinable())
        m_writer.join();
    {
        std::lock_guard<std::mutex> fileLock(m_fileMutex);
        g_openDescriptor.store(-1);
        if (m_file.isOpen())
            m_file.close();
        m_path.clear();
    }
    return true;
}

void LogFileManager::WriterLoop()
{
    std::unique_lock<std::mutex> queueLock(m_queueMutex);
    for (;;) {
        m_queueChanged.wait(queueLock, [this] { return !m_queue.isEmpty() || m_stopRequested; });
        if (m_queue.isEmpty())
            return; // stop requested and every queued line written
        QStringList batch;
        batch.swap(m_queue);
        queueLock.unlock();
        WriteLines(batch);
        queueLock.lock();
    }
}

void LogFileManager::WriteLines(const QStringList& lines)
{
    std::lock_guard<std::mutex> fileLock(m_fileMutex);
    // A file that failed to reopen drops its lines; write errors are ignored
    // so one bad write does not stop the log.
    if (!m_file.isOpen())
        return;
    for (const QString& line : lines) {
        m_file.write(line.toUtf8());
        m_file.flush();
    }
}
