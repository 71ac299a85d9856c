#pragma once

#include "Sources/Utils/Network/MultiDeviceConnection.h"

class Connection;

// Tries the connection holder's lock for one scope, marking it in use when
// taken: the device threads skip their pass when it is busy.
class HolderTryLock
{
public:
    HolderTryLock()
        : m_taken(MultiDeviceConnection::Instance().Lock().TryLock())
    {
        if (m_taken)
            MultiDeviceConnection::Instance().SetInUse(true);
    }
    ~HolderTryLock()
    {
        if (m_taken) {
            MultiDeviceConnection::Instance().SetInUse(false);
            MultiDeviceConnection::Instance().Lock().Unlock();
        }
    }
    HolderTryLock(const HolderTryLock&) = delete;
    HolderTryLock& operator=(const HolderTryLock&) = delete;

    // The connection when the lock was taken and one exists; else null.
    Connection* Get() const { return m_taken ? MultiDeviceConnection::Instance().GetConnection() : nullptr; }

private:
    const bool m_taken;
};
