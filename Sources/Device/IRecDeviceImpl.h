#pragma once

#include "Sources/Device/IRecDevice.h"

#include <mutex>

// The open/close discipline every device shares: Open calls OpenImpl once
// until Close, Close calls CloseImpl only on an open device, both under the
// device mutex. Implementations must not call Open, IsOpened or Close from
// OpenImpl/CloseImpl (the mutex is not recursive). The destructor does not
// close: owners close before the last reference goes.
class IRecDeviceImpl : public IRecDevice
{
public:
    bool Open(bool flagA, bool flagB, int colorResolution) override;
    bool IsOpened() override;
    void Close() override;

protected:
    virtual bool OpenImpl(bool flagA, bool flagB, int colorResolution) = 0;
    virtual void CloseImpl() = 0;

private:
    std::mutex m_deviceMutex;
    bool m_opened = false;
};
