#pragma once

#include "Sources/Utils/Threads/CriticalLock.h"

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class Connection;

// The process's holder of the multi-device connection (none while no
// multi-device session runs). Users take the lock (or try it), mark it in
// use, act only when a connection exists, clear the mark and unlock;
// ConnectionLockGuard does exactly that.
class MultiDeviceConnection
{
public:
    static MultiDeviceConnection& Instance();

    CriticalLock& Lock() { return m_lock; }
    // Taken together with Lock() at teardown.
    CriticalLock& SecondLock() { return m_secondLock; }
    bool IsInUse() const { return m_inUse.load(); }
    // Set right after the lock is taken, cleared right before it is
    // released; the mark remembers the thread that holds the lock.
    void SetInUse(bool inUse)
    {
        m_holder.store(inUse ? std::this_thread::get_id() : std::thread::id());
        m_inUse.store(inUse);
    }
    // The calling thread holds the lock: code that may run either inside
    // or outside a holder's scope takes the lock only when this is false.
    // Another thread's mark never lets a caller in without the lock.
    bool IsHeldByThisThread() const
    {
        return m_inUse.load() && m_holder.load() == std::this_thread::get_id();
    }

    // Read or replace under Lock().
    Connection* GetConnection() const { return m_connection.get(); }
    void SetConnection(std::shared_ptr<Connection> connection) { m_connection = std::move(connection); }
    // Under Lock(): the connection leaves the holder and goes to the
    // caller, who may then close it without the lock.
    std::shared_ptr<Connection> TakeConnection() { return std::move(m_connection); }

    // The exit teardown: under both locks, when a connection exists,
    // closeDevices runs (the registry closes and drops the remote
    // stations' devices) and the connection leaves the holder; it is
    // closed after both locks are released.
    void Teardown(const std::function<void()>& closeDevices);

private:
    MultiDeviceConnection() = default;

    CriticalLock m_lock;
    CriticalLock m_secondLock;
    std::atomic<bool> m_inUse{false};
    std::atomic<std::thread::id> m_holder{};
    std::shared_ptr<Connection> m_connection;
};

// Takes the holder's lock and marks it in use for one scope.
class ConnectionLockGuard
{
public:
    ConnectionLockGuard();
    ~ConnectionLockGuard();
    ConnectionLockGuard(const ConnectionLockGuard&) = delete;
    ConnectionLockGuard& operator=(const ConnectionLockGuard&) = delete;

    Connection* Get() const { return MultiDeviceConnection::Instance().GetConnection(); }
};
