#pragma once

#include "Sources/Utils/RegService/UserInfo.h"

#include <functional>
#include <mutex>

// The process-wide sign-in state: who is signed in, if anybody.
class RegService
{
public:
    static RegService& Instance();

    // Empty when nobody is signed in. Any thread.
    SharedUserInfo GetCurrentUser() const;
    void SetCurrentUser(SharedUserInfo user);

    // Asks the cloud for the account of the record's token (jwt) and
    // authorization scheme (tokenType) and fills the record; false when the
    // request fails or no account client is installed. Any thread; it
    // blocks while the request runs.
    bool FetchUser(const SharedUserInfo& user);
    // The account client installs how a user record is fetched; an empty
    // function removes it.
    using UserFetcher = std::function<bool(UserInfo& user)>;
    void SetUserFetcher(UserFetcher fetcher);

private:
    RegService() = default;

    mutable std::mutex m_mutex;
    SharedUserInfo m_user;
    UserFetcher m_fetcher;
};
