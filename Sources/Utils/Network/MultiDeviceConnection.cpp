#include "Sources/Utils/Network/MultiDeviceConnection.h"

#include "Sources/Utils/Network/Connection.h"

MultiDeviceConnection& MultiDeviceConnection::Instance()
{
    static MultiDeviceConnection holder;
    return holder;
}

void MultiDeviceConnection::Teardown(const std::function<void()>& closeDevices)
{
    m_lock.Lock();
    m_secondLock.Lock();
    SetInUse(true);
    if (m_connection) {
        if (closeDevices)
            closeDevices();
        m_connection->Close();
        m_connection.reset();
    }
    SetInUse(false);
    m_secondLock.Unlock();
    m_lock.Unlock();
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
