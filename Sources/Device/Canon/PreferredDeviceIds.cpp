/*
 * Holds two identifiers behind one mutex in a single process-wide object; getters return copies,
 * so a caller's text stays unchanged when another thread sets or clears the choice.
 */
#include "Sources/Device/Canon/PreferredDeviceIds.h"

PreferredDeviceIds& PreferredDeviceIds::Instance()
{
    static PreferredDeviceIds instance;
    return instance;
}

std::string PreferredDeviceIds::GetPreferredColorId() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_colorId;
}

std::string PreferredDeviceIds::GetPreferredDepthId() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_depthId;
}

void PreferredDeviceIds::SetPreferredColorId(const std::string& identifier)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_colorId = identifier;
}

void PreferredDeviceIds::SetPreferredDepthId(const std::string& identifier)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_depthId = identifier;
}

void PreferredDeviceIds::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_colorId.clear();
    m_depthId.clear();
}

bool PreferredDeviceIds::IsChoiceOpen() const
{
    // Both texts are tested under one lock, so a Clear on another thread is seen either wholly or
    // not at all.
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_colorId.empty() || m_depthId.empty();
}
