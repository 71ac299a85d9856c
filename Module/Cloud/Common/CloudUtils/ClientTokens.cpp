#include "Module/Cloud/Common/CloudUtils/ClientTokens.h"

#include "Sources/Utils/RegService/RegService.h"

SharedUserInfo UserForClientToken(const QString& token)
{
    SharedUserInfo current = RegService::Instance().GetCurrentUser();
    if (current && current->jwt == token)
        return current;
    auto user = std::make_shared<UserInfo>();
    user->jwt = token;
    user->tokenType = QStringLiteral("Bearer");
    if (RegService::Instance().RefreshUserQuietly(user))
        return user;
    return std::make_shared<UserInfo>();
}
