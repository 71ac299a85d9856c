#include "Sources/Utils/RegService/RegService.h"

RegService& RegService::Instance()
{
    static RegService service;
    return service;
}

SharedUserInfo RegService::GetCurrentUser() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_user;
}

void RegService::SetCurrentUser(SharedUserInfo user)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_user = std::move(user);
}
