#pragma once

#include "Sources/Utils/RegService/UserInfo.h"

#include <mutex>

// The process-wide sign-in state: who is signed in, if anybody.
class RegService
{
public:
    static RegService& Instance();

    // Empty when nobody is signed in. Any thread.
    SharedUserInfo GetCurrentUser() const;
    void SetCurrentUser(SharedUserInfo user);

private:
    RegService() = default;

    mutable std::mutex m_mutex;
    SharedUserInfo m_user;
};
