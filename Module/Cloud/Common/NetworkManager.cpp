/*
 * Runs HTTP requests on one network thread and lets other threads follow, wait for and abort them.
 * A request made on NetworkManager goes to its impl, whose Start blocks the caller until the
 * request has been started on that thread, and comes back as a handle. Behind the handle a tracker
 * lives on the network thread, listens to the reply, runs a watchdog timer and keeps the result.
 * Status and result cross threads through atomics and a mutex; the callbacks have no lock, so
 * while the thread runs they are touched only there.
 */
#include "Module/Cloud/Common/NetworkManager.h"

#include "Sources/Utils/Threads/QueuedCall.h"

#include <QHttpMultiPart>
#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QThread>

#include <chrono>

namespace network {

// ---------------------------------------------------------------- tracker

NetworkRequestTrackerImpl::NetworkRequestTrackerImpl(QNetworkReply* reply, qint64 watchdogMs)
    : m_reply(reply)
    , m_hasReply(reply != nullptr)
    , m_watchdogMs(watchdogMs)
{
    if (m_reply) {
        connect(m_reply, &QNetworkReply::uploadProgress, this, &NetworkRequestTrackerImpl::OnUploadProgress);
        connect(m_reply, &QNetworkReply::downloadProgress, this, &NetworkRequestTrackerImpl::OnDownloadProgress);
        connect(m_reply, &QNetworkReply::finished, this, &NetworkRequestTrackerImpl::OnFinish);
        connect(this, &NetworkRequestTrackerImpl::SignalAbort, m_reply, &QNetworkReply::abort);
    }
    connect(&m_watchdog, &QTimer::timeout, this, &NetworkRequestTrackerImpl::OnWatchdogExpired);
    connect(this, &NetworkRequestTrackerImpl::SignalSetTransferTimeout, this,
            &NetworkRequestTrackerImpl::SetTransferTimeoutImpl);

    m_watchdog.setSingleShot(false);
    if (watchdogMs != -1)
        m_watchdog.setInterval(static_cast<int>(std::min<qint64>(watchdogMs, std::numeric_limits<int>::max())));

    const int computed = ComputeStatus();
    m_status.store(computed);
    // Statuses up to kTrackerBodySent count as still under way, so the order of those constants
    // matters. A null reply, or one that has already ended, is finished here, before any callbacks
    // can be set; its end shows only in the status and result.
    if (m_reply && m_reply->isRunning() && computed <= kTrackerBodySent) {
        if (watchdogMs != -1)
            m_watchdog.start();
    } else {
        OnFinish();
    }
}

NetworkRequestTrackerImpl::~NetworkRequestTrackerImpl()
{
    // Deleting a running reply aborts it; its own thread does the deleting.
    if (m_reply)
        m_reply->deleteLater();
    m_result.reset();
}

int NetworkRequestTrackerImpl::ComputeStatus() const
{
    if (!m_reply)
        return kTrackerNoReply;
    switch (m_reply->error()) {
    case QNetworkReply::NoError:
        return m_reply->isFinished() ? kTrackerFinished : kTrackerRunning;
    case QNetworkReply::OperationCanceledError:
        // Both kinds of abort reach the reply as the same error; the flag tells the watchdog's
        // from the caller's.
        return watchdogFired.load() ? kTrackerTimedOut : kTrackerAborted;
    case QNetworkReply::ContentAccessDenied:
    case QNetworkReply::ContentNotFoundError:
        // A missing resource (404) gets the same status as a refused one (403).
        return kTrackerAccessDenied;
    default:
        return kTrackerFailed;
    }
}

bool NetworkRequestTrackerImpl::FinishRan() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_finishRan;
}

bool NetworkRequestTrackerImpl::WaitFinished(qint64 timeoutMs)
{
    if (!m_hasReply)
        return false;
    std::unique_lock<std::mutex> lock(m_mutex);
    if (timeoutMs < 0) {
        // Waiting on the tracker's own thread for an unfinished reply would never end, since
        // OnFinish runs there.
        m_finished.wait(lock, [this] { return m_finishRan; });
        return true;
    }
    return m_finished.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_finishRan; });
}

std::shared_ptr<VexaNetworkReply> NetworkRequestTrackerImpl::Result() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_result;
}

void NetworkRequestTrackerImpl::RestartWatchdog()
{
    const qint64 ms = m_watchdogMs.load();
    if (ms != -1)
        m_watchdog.start(static_cast<int>(std::min<qint64>(ms, std::numeric_limits<int>::max())));
}

void NetworkRequestTrackerImpl::OnUploadProgress(qint64 bytesSent, qint64 bytesTotal)
{
    // Progress starts the interval anew, so the watchdog measures silence, not the request's whole
    // length.
    RestartWatchdog();
    m_status.store(bytesSent == bytesTotal ? kTrackerBodySent : kTrackerUploading);
    // A copy: the callback may replace the callbacks (destroying its handle).
    const auto callback = m_callbacks.onUploadProgress;
    if (callback)
        callback(m_callbacks.userData, bytesSent, bytesTotal);
}

void NetworkRequestTrackerImpl::OnDownloadProgress(qint64 bytesReceived, qint64 bytesTotal)
{
    RestartWatchdog();
    m_status.store(kTrackerBodySent);
    const auto callback = m_callbacks.onDownloadProgress;
    if (callback)
        callback(m_callbacks.userData, bytesReceived, bytesTotal);
}

void NetworkRequestTrackerImpl::OnFinish()
{
    m_watchdog.stop();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_finishRan)
            return; // a reply finishes once
        // Replaces what Abort or the watchdog stored with the reply's own outcome. The result is
        // set before m_finishRan under the same lock, so a woken waiter finds it.
        m_status.store(ComputeStatus());
        if (m_reply)
            m_result = VexaNetworkReply::FromReply(*m_reply);
        m_finishRan = true;
        m_finished.notify_all();
    }
    // Called after the lock is released, so the callback may ask for the result without a
    // deadlock.
    const auto callback = m_callbacks.onFinished;
    if (callback)
        callback(m_callbacks.userData);
}

void NetworkRequestTrackerImpl::OnWatchdogExpired()
{
    m_status.store(kTrackerWatchdogExpired);
    const auto callback = m_callbacks.onWatchdogExpired;
    if (callback)
        callback(m_callbacks.userData);
    // Read after the callback, which can therefore still switch the abort on or off. Without an
    // abort the repeating timer fires again after another interval of silence.
    if (m_reply && abortOnWatchdog.load()) {
        // Must be set before the abort, because that leads to OnFinish, where ComputeStatus would
        // otherwise report kTrackerAborted.
        watchdogFired.store(true);
        m_status.store(kTrackerTimedOut);
        emit SignalAbort();
    }
}

void NetworkRequestTrackerImpl::EmitAbort()
{
    // The reply may only be touched on its own thread; from elsewhere the abort is posted, and
    // this returns without waiting for it.
    if (QThread::currentThread() == thread())
        emit SignalAbort();
    else
        vexathread::PostCall(this, [this] { emit SignalAbort(); });
}

void NetworkRequestTrackerImpl::EmitSetTransferTimeout(qint64 timeoutMs)
{
    if (QThread::currentThread() == thread())
        emit SignalSetTransferTimeout(timeoutMs);
    else
        vexathread::PostCall(this, [this, timeoutMs] { emit SignalSetTransferTimeout(timeoutMs); });
}

void NetworkRequestTrackerImpl::SetCallbacksImpl(const NetworkRequestTrackerCallbacks& callbacks)
{
    m_callbacks = callbacks;
}

void NetworkRequestTrackerImpl::SetTransferTimeoutImpl(qint64 timeoutMs)
{
    m_watchdogMs.store(timeoutMs);
    if (timeoutMs == -1) {
        m_watchdog.stop();
        return;
    }
    // A running request gets the full new interval from now; an ended one must not start the timer
    // again.
    if (m_reply && m_reply->isRunning() && ComputeStatus() <= kTrackerBodySent)
        RestartWatchdog();
}

// ---------------------------------------------------------------- handle

NetworkRequestTracker::NetworkRequestTracker(NetworkRequestTrackerImpl* impl,
                                             std::shared_ptr<std::atomic<bool>> threadAlive)
    : m_impl(impl)
    , m_threadAlive(std::move(threadAlive))
{
}

NetworkRequestTracker::~NetworkRequestTracker()
{
    if (!m_impl)
        return;
    // Cleared first, waiting for the network thread where needed, so that no callback starts with
    // the old userData once the handle is gone.
    SetCallbacks(NetworkRequestTrackerCallbacks());
    if (m_threadAlive && m_threadAlive->load()) {
        m_impl->deleteLater();
    } else {
        delete m_impl; // its thread has ended: nobody else touches it
    }
}

void NetworkRequestTracker::Abort()
{
    m_impl->StoreStatus(m_impl->watchdogFired.load() ? kTrackerTimedOut : kTrackerAborted);
    m_impl->EmitAbort();
}

int NetworkRequestTracker::GetStatus() const
{
    return m_impl->StoredStatus();
}

bool NetworkRequestTracker::IsRunning() const
{
    // Stays true after Abort until the finish has been handled, whatever the stored status says.
    return m_impl->HasReply() && !m_impl->FinishRan();
}

bool NetworkRequestTracker::IsAbortOnWatchdog() const
{
    return m_impl->abortOnWatchdog.load();
}

void NetworkRequestTracker::SetAbortOnWatchdog(bool abort)
{
    m_impl->abortOnWatchdog.store(abort);
}

bool NetworkRequestTracker::Wait(qint64 timeoutMs)
{
    return m_impl->WaitFinished(timeoutMs);
}

std::shared_ptr<VexaNetworkReply> NetworkRequestTracker::GetReply(qint64 timeoutMs)
{
    if (!m_impl->HasReply())
        return nullptr;
    // 0 only looks, and a negative value waits without limit. When the time runs out, the result
    // is still empty and the caller gets null.
    if (timeoutMs != 0)
        m_impl->WaitFinished(timeoutMs);
    return m_impl->Result();
}

void NetworkRequestTracker::SetCallbacks(const NetworkRequestTrackerCallbacks& callbacks)
{
    const bool alive = m_threadAlive && m_threadAlive->load();
    // Once the thread has ended, no event loop is left to run a blocking call. On the thread
    // itself the direct write lets a callback replace the callbacks without waiting for itself.
    if (!alive || QThread::currentThread() == m_impl->thread()) {
        m_impl->SetCallbacksImpl(callbacks);
        return;
    }
    NetworkRequestTrackerImpl* impl = m_impl;
    // Blocking lets the lambda hold callbacks by reference, and means that no old callback is
    // still running once this returns.
    vexathread::CallBlocking(impl, [impl, &callbacks] { impl->SetCallbacksImpl(callbacks); });
}

void NetworkRequestTracker::SetTransferTimeout(qint64 timeoutMs)
{
    m_impl->EmitSetTransferTimeout(timeoutMs);
}

qint64 NetworkRequestTracker::GetTransferTimeout() const
{
    return m_impl->WatchdogMs();
}

// ---------------------------------------------------------------- manager impl

NetworkManagerImpl::NetworkManagerImpl(uint32_t requestTimeoutMs)
    : m_accessManager(new QNetworkAccessManager(this))
    , m_requestTimeoutMs(requestTimeoutMs)
{
}

TrackerHandle NetworkManagerImpl::Start(const std::function<QNetworkReply*(QNetworkAccessManager&)>& start)
{
    TrackerHandle result;
    auto run = [this, &start, &result] {
        QNetworkReply* reply = start(*m_accessManager);
        // The timeout is read once per request, so a later SetRequestTimeout leaves running ones
        // as they are. The tracker is created on this thread so that its timer and the reply share
        // an event loop.
        auto* tracker = new NetworkRequestTrackerImpl(reply, static_cast<qint64>(m_requestTimeoutMs.load()));
        result.reset(); // an older handle goes first
        result = std::make_unique<NetworkRequestTracker>(tracker, m_threadAlive);
    };
    if (QThread::currentThread() == m_accessManager->thread())
        run();
    else
        vexathread::CallBlocking(this, run);
    return result;
}

TrackerHandle NetworkManagerImpl::Get(const QNetworkRequest& request)
{
    return Start([&](QNetworkAccessManager& manager) { return manager.get(request); });
}

TrackerHandle NetworkManagerImpl::Put(const QNetworkRequest& request, const QByteArray& data)
{
    return Start([&](QNetworkAccessManager& manager) { return manager.put(request, data); });
}

TrackerHandle NetworkManagerImpl::Patch(const QNetworkRequest& request, const QByteArray& data)
{
    return Start([&](QNetworkAccessManager& manager) { return manager.sendCustomRequest(request, "PATCH", data); });
}

TrackerHandle NetworkManagerImpl::Delete(const QNetworkRequest& request, const QByteArray& data)
{
    // The access manager's own deleteResource carries no body, hence the custom request.
    return Start([&](QNetworkAccessManager& manager) { return manager.sendCustomRequest(request, "DELETE", data); });
}

TrackerHandle NetworkManagerImpl::PostData(const QNetworkRequest& request, const QByteArray& data)
{
    return Start([&](QNetworkAccessManager& manager) { return manager.post(request, data); });
}

TrackerHandle NetworkManagerImpl::PostHttpMultiPart(const QNetworkRequest& request, QHttpMultiPart* multiPart)
{
    // The access manager does not take over multiPart: it must live until the reply has finished,
    // and nothing here deletes it.
    return Start([&](QNetworkAccessManager& manager) { return manager.post(request, multiPart); });
}

// ---------------------------------------------------------------- manager

NetworkManager::NetworkManager()
    : m_impl(std::make_unique<NetworkManagerImpl>(15000))
    , m_thread(std::make_unique<QThread>())
{
    m_thread->setObjectName(QStringLiteral("NetworkRequests"));
    // Replaces the 15000 given above, so requests start with a watchdog of 10 seconds.
    m_impl->SetRequestTimeout(10000);
    // Takes the access manager along as the impl's child; this has to come before the first
    // request.
    m_impl->moveToThread(m_thread.get());
    m_thread->start(QThread::InheritPriority);
}

NetworkManager::~NetworkManager()
{
    // The loop is stopped and waited for before the flag falls, because a handle that sees false
    // deletes its tracker directly, which needs a thread that no longer runs. Handles share the
    // flag and can still read it after the manager is gone. The impl goes last, deleted from this
    // thread.
    m_thread->exit(0);
    m_thread->wait();
    m_impl->ThreadAlive()->store(false);
    m_thread.reset();
    m_impl.reset();
}

void NetworkManager::SetRequestTimeout(uint32_t ms)
{
    m_impl->SetRequestTimeout(ms);
}

uint32_t NetworkManager::RequestTimeout() const
{
    return m_impl->RequestTimeout();
}

TrackerHandle NetworkManager::Get(const QNetworkRequest& request)
{
    return m_impl->Get(request);
}

TrackerHandle NetworkManager::Put(const QNetworkRequest& request, const QByteArray& data)
{
    return m_impl->Put(request, data);
}

TrackerHandle NetworkManager::Patch(const QNetworkRequest& request, const QByteArray& data)
{
    return m_impl->Patch(request, data);
}

TrackerHandle NetworkManager::Delete(const QNetworkRequest& request, const QByteArray& data)
{
    return m_impl->Delete(request, data);
}

TrackerHandle NetworkManager::PostData(const QNetworkRequest& request, const QByteArray& data)
{
    return m_impl->PostData(request, data);
}

TrackerHandle NetworkManager::PostHttpMultiPart(const QNetworkRequest& request, QHttpMultiPart* multiPart)
{
    return m_impl->PostHttpMultiPart(request, multiPart);
}

} // namespace network
