#include "Sources/Utils/IntelParameters/SharedIntelModel.h"

SharedIntelModel::SharedIntelModel(const SettingsStore& store)
    : m_store(store)
{
    m_params.LoadFrom(m_store);
}

IntelModelParams SharedIntelModel::Get() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_params;
}

IntelModelParams SharedIntelModel::Reload()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_params.LoadFrom(m_store);
    return m_params;
}

void SharedIntelModel::Update(const std::function<void(IntelModelParams&)>& edit)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    edit(m_params);
}
