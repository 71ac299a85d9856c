#include "Sources/Device/Canon/CameraSettings/IPhotoCameraImpl.h"

void IPhotoCameraImpl::SetValueCallback(ValueCallback callback)
{
    std::lock_guard<std::mutex> lock(m_callbackMutex);
    m_valueCallback = std::move(callback);
}

void IPhotoCameraImpl::SetDescCallback(DescCallback callback)
{
    std::lock_guard<std::mutex> lock(m_callbackMutex);
    m_descCallback = std::move(callback);
}

// The callbacks run under the lock: they only post to the GUI thread and
// never come back into this object.
void IPhotoCameraImpl::ReportValue(ColorDeviceProperty property, int value)
{
    std::lock_guard<std::mutex> lock(m_callbackMutex);
    if (m_valueCallback)
        m_valueCallback(property, value);
}

void IPhotoCameraImpl::ReportDesc(ColorDeviceProperty property, const ColorDevicePropertyDesc& desc)
{
    std::lock_guard<std::mutex> lock(m_callbackMutex);
    if (m_descCallback)
        m_descCallback(property, desc);
}

bool IPhotoCameraImpl::HasCallbacks()
{
    std::lock_guard<std::mutex> lock(m_callbackMutex);
    return m_valueCallback || m_descCallback;
}
