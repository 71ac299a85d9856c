#pragma once

#include <QFile>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

class QTime;

// Writes every line of the log hub to the log file, created anew by Open.
// Callers on any thread only format and queue their line; one background
// writer drains the queue into the file and flushes after every line, so the
// file is complete up to the last written line even if the process dies.
// Lines reach the file in the order they were queued, so the lines of one
// thread keep their order.
class LogFileManager : public QObject
{
public:
    // The process-wide writer, created on the first call.
    static LogFileManager* Instance();

    // Deletes a file left at path, opens a new one and, on the first success,
    // registers with the log hub. Answers whether this file was opened; a
    // missing or read-only folder answers false. Opening again replaces the
    // file; after a failed reopen lines are still accepted but dropped.
    bool Open(const QString& path);

    // The log listener: formats and queues the line. Ignored unless open.
    void OnLogLine(const QString& text, bool error);

    // Stops accepting lines, writes every line already queued, then closes
    // the file. Always returns true.
    bool Close();

    // The descriptor of the open log file, -1 while none is open. Safe from a
    // signal handler (a lock-free read): a crash handler syncs it, since the
    // writer's mutexes may be held by the crashing thread. The writer flushes
    // after every line, so what was written through it is whole lines.
    static int SignalSafeDescriptor();

    // "hh:mm:ss.zzz: 0x<thread id in lower-case hex>: ERROR|DEBUG: text\r\n"
    static QString FormatLine(const QTime& time, quintptr threadId, const QString& text, bool error);

private:
    LogFileManager();
    ~LogFileManager() override;
    LogFileManager(const LogFileManager&) = delete;
    LogFileManager& operator=(const LogFileManager&) = delete;

    void WriterLoop();
    void WriteLines(const QStringList& lines);

    // Serialises Open and Close; taken before any other mutex.
    std::mutex m_lifecycleMutex;
    bool m_listenerRegistered = false; // guarded by m_lifecycleMutex
    std::thread m_writer;              // guarded by m_lifecycleMutex

    // Set and cleared under m_queueMutex; read without it only as a fast
    // path that is checked again under the mutex.
    std::atomic<bool> m_active{false};
    std::mutex m_queueMutex;
    std::condition_variable m_queueChanged;
    QStringList m_queue;         // oldest first
    bool m_stopRequested = false; // the writer ends once the queue is empty

    // The writer and Open/Close never hold this together with m_queueMutex.
    std::mutex m_fileMutex;
    QString m_path;
    QFile m_file;
};
