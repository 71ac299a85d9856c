#pragma once

#include "Module/Cloud/Common/VexaNetworkReply.h"

#include <QByteArray>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

class QHttpMultiPart;
class QNetworkAccessManager;
class QNetworkReply;
class QThread;

namespace network {

// What the owner of a request hears about it. Every function runs on the
// request thread and may be empty; userData comes back as the first argument.
struct NetworkRequestTrackerCallbacks
{
    void* userData = nullptr;
    std::function<void(void*, qint64 bytesSent, qint64 bytesTotal)> onUploadProgress;
    std::function<void(void*, qint64 bytesReceived, qint64 bytesTotal)> onDownloadProgress;
    std::function<void(void*)> onFinished;
    std::function<void(void*)> onWatchdogExpired;
};

// Tracker states: stored in the tracker and also computed from its reply.
enum TrackerStatus : int
{
    kTrackerRunning = 0,
    kTrackerUploading = 1,
    kTrackerBodySent = 2,      // body sent or response arriving
    kTrackerFailed = 3,
    kTrackerFinished = 4,
    kTrackerAborted = 5,
    kTrackerTimedOut = 6,      // aborted by the watchdog
    kTrackerWatchdogExpired = 7,
    kTrackerAccessDenied = 8,  // access denied or not found
    kTrackerNoReply = 9,
};

// Watches one reply on the request thread: a repeating watchdog restarted
// by every progress event, the callbacks, and the finished reply record
// for waiters on other threads.
class NetworkRequestTrackerImpl : public QObject
{
    Q_OBJECT
public:
    NetworkRequestTrackerImpl(QNetworkReply* reply, qint64 watchdogMs);
    ~NetworkRequestTrackerImpl() override;

    // The status read from the reply; never changes the stored one.
    // Request thread only.
    int ComputeStatus() const;

    int StoredStatus() const { return m_status.load(); }
    void StoreStatus(int status) { m_status.store(status); }
    bool HasReply() const { return m_hasReply; }
    bool FinishRan() const;
    qint64 WatchdogMs() const { return m_watchdogMs.load(); }

    std::atomic<bool> abortOnWatchdog{false};
    std::atomic<bool> watchdogFired{false};

    // Sleeps while the request is still going; false when it had not
    // finished by the limit (-1: none) or has no reply.
    bool WaitFinished(qint64 timeoutMs);
    // The finished reply record, or empty.
    std::shared_ptr<VexaNetworkReply> Result() const;

    // From any thread; the signal is emitted on this object's own thread.
    void EmitAbort();
    void EmitSetTransferTimeout(qint64 timeoutMs);

signals:
    void SignalAbort();
    void SignalSetTransferTimeout(qint64 timeoutMs);

public slots:
    void OnUploadProgress(qint64 bytesSent, qint64 bytesTotal);
    void OnDownloadProgress(qint64 bytesReceived, qint64 bytesTotal);
    void OnFinish();
    void OnWatchdogExpired();
    void SetCallbacksImpl(const network::NetworkRequestTrackerCallbacks& callbacks);
    void SetTransferTimeoutImpl(qint64 timeoutMs);

private:
    void RestartWatchdog();

    QTimer m_watchdog;
    QPointer<QNetworkReply> m_reply;
    const bool m_hasReply;
    std::atomic<int> m_status{kTrackerNoReply};
    std::atomic<qint64> m_watchdogMs{-1};
    mutable std::mutex m_mutex;
    std::condition_variable m_finished;
    bool m_finishRan = false;
    NetworkRequestTrackerCallbacks m_callbacks;
    std::shared_ptr<VexaNetworkReply> m_result;
};

// The caller's handle of one request; usable from any thread. Destroying it
// first removes its callbacks (none of its owner's callbacks runs after
// that), then lets the request thread delete the tracker and its reply,
// which aborts a request still running.
class NetworkRequestTracker
{
public:
    NetworkRequestTracker(NetworkRequestTrackerImpl* impl, std::shared_ptr<std::atomic<bool>> threadAlive);
    ~NetworkRequestTracker();
    NetworkRequestTracker(const NetworkRequestTracker&) = delete;
    NetworkRequestTracker& operator=(const NetworkRequestTracker&) = delete;

    // Final status 5, or 6 when the watchdog had already aborted it.
    void Abort();
    int GetStatus() const;
    bool IsRunning() const;
    bool IsAbortOnWatchdog() const;
    void SetAbortOnWatchdog(bool abort);
    // -1 waits without limit. True when the reply exists and has finished.
    bool Wait(qint64 timeoutMs);
    // 0: the stored result at once; otherwise waits as Wait does.
    std::shared_ptr<VexaNetworkReply> GetReply(qint64 timeoutMs);
    // Installs the callbacks; from another thread it returns once the
    // request thread has installed them.
    void SetCallbacks(const NetworkRequestTrackerCallbacks& callbacks);
    // The watchdog time; -1 switches it off. Never blocks.
    void SetTransferTimeout(qint64 timeoutMs);
    qint64 GetTransferTimeout() const;

private:
    NetworkRequestTrackerImpl* m_impl;
    std::shared_ptr<std::atomic<bool>> m_threadAlive;
};

using TrackerHandle = std::unique_ptr<NetworkRequestTracker>;

// Lives on the request thread with its access manager; starts requests
// there and wraps each reply in a tracker.
class NetworkManagerImpl : public QObject
{
    Q_OBJECT
public:
    explicit NetworkManagerImpl(uint32_t requestTimeoutMs);

    void SetRequestTimeout(uint32_t ms) { m_requestTimeoutMs.store(ms); }
    uint32_t RequestTimeout() const { return m_requestTimeoutMs.load(); }
    std::shared_ptr<std::atomic<bool>> ThreadAlive() const { return m_threadAlive; }

    TrackerHandle Get(const QNetworkRequest& request);
    TrackerHandle Put(const QNetworkRequest& request, const QByteArray& data);
    TrackerHandle Patch(const QNetworkRequest& request, const QByteArray& data);
    TrackerHandle Delete(const QNetworkRequest& request, const QByteArray& data);
    TrackerHandle PostData(const QNetworkRequest& request, const QByteArray& data);
    TrackerHandle PostHttpMultiPart(const QNetworkRequest& request, QHttpMultiPart* multiPart);

private:
    // Runs start on the request thread (directly when already there) and
    // returns the handle of the tracker over its reply.
    TrackerHandle Start(const std::function<QNetworkReply*(QNetworkAccessManager&)>& start);

    QNetworkAccessManager* m_accessManager;
    std::atomic<uint32_t> m_requestTimeoutMs;
    std::shared_ptr<std::atomic<bool>> m_threadAlive = std::make_shared<std::atomic<bool>>(true);
};

// Owns one request thread. Requests may be started from any thread; each
// gets a watchdog of the manager's request timeout (10000 ms by default).
class NetworkManager
{
public:
    NetworkManager();
    ~NetworkManager();
    NetworkManager(const NetworkManager&) = delete;
    NetworkManager& operator=(const NetworkManager&) = delete;

    void SetRequestTimeout(uint32_t ms);
    uint32_t RequestTimeout() const;

    TrackerHandle Get(const QNetworkRequest& request);
    TrackerHandle Put(const QNetworkRequest& request, const QByteArray& data);
    TrackerHandle Patch(const QNetworkRequest& request, const QByteArray& data);
    TrackerHandle Delete(const QNetworkRequest& request, const QByteArray& data);
    TrackerHandle PostData(const QNetworkRequest& request, const QByteArray& data);
    TrackerHandle PostHttpMultiPart(const QNetworkRequest& request, QHttpMultiPart* multiPart);

private:
    std::unique_ptr<NetworkManagerImpl> m_impl;
    std::unique_ptr<QThread> m_thread;
};

} // namespace network
