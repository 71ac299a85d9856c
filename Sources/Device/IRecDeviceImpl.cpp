#include "Sources/Device/IRecDeviceImpl.h"

bool IRecDeviceImpl::Open(bool flagA, bool flagB, int colorResolution)
{
    std::lock_guard<std::mutex> lock(m_deviceMutex);
    if (m_opened)
        return true;
    m_opened = OpenImpl(flagA, flagB, colorResolution);
    return m_opened;
}

bool IRecDeviceImpl::IsOpened()
{
    std::lock_guard<std::mutex> lock(m_deviceMutex);
    return m_opened;
}

void IRecDeviceImpl::Close()
{
    std::lock_guard<std::mutex> lock(m_deviceMutex);
    if (!m_opened)
        return;
    m_opened = false;
    CloseImpl();
}
