#pragma once

#include "Sources/Utils/RegService/UserInfo.h"

class RegService;

// Told on the caller's thread when a user signed in. A listener must not add
// or remove log-in listeners from its notification. Destroying a listener
// removes it from the service it was added to.
class ILogInListener
{
public:
    virtual void OnLogIn(const SharedUserInfo& user) = 0;
    virtual ~ILogInListener();

private:
    friend class RegService;
    RegService* m_service = nullptr;
};

// Told on the caller's thread when the user signs out, before the record is
// emptied. The same rules as for ILogInListener hold.
class ILogOutListener
{
public:
    virtual void OnLogOut(const SharedUserInfo& user) = 0;
    virtual ~ILogOutListener();

private:
    friend class RegService;
    RegService* m_service = nullptr;
};
