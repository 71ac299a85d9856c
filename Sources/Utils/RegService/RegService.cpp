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

bool RegService::FetchUser(const SharedUserInfo& user)
{
    if (!user || user->jwt.isEmpty())
        return false;
    UserFetcher fetcher;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        fetcher = m_fetcher;
    }
    return fetcher && fetcher(*user);
}

void RegService::SetUserFetcher(UserFetcher fetcher)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_fetcher = std::move(fetcher);
}
