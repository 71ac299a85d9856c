#include "Sources/Utils/Network/MultiDeviceConnection.h"

#include "Sources/Utils/Network/Connection.h"

MultiDeviceConnection& MultiDeviceConnection::Instance()
{
    static MultiDeviceConnection holder;
    return holder;
}

void MultiDeviceConnection::Teardown(const std::function<void()>& closeDevices)
{
    std::shared_ptr<Connection> leaving;
    m_lock.Lock();
    m_secondLock.Lock();
    SetInUse(true);
    if (m_connection) {
        if (closeDevices)
            closeDevices();
        leaving = std::move(m_connection);
    }
    SetInUse(false);
    m_secondLock.Unlock();
    m_lock.Unlock();
    // Closed outside both locks: a client's close waits for its listener
    // thread, which may itself wait for the lock (a StopAll of the server
    // stops the local devices under it). Out of the holder, nobody else
    // reaches the connection any more.
    if (leaving)
        leaving->CloseConnection();
}

ConnectionLockGuard::ConnectionLockGuard()
{
    MultiDeviceConnection::Instance().Lock().Lock();
    MultiDeviceConnection::Instance().SetInUse(true);
}

ConnectionLockGuard::~ConnectionLockGuard()
{
    MultiDeviceConnection::Instance().SetInUse(false);
    MultiDeviceConnection::Instance().Lock().Unlock();
}
