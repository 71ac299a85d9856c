#pragma once

#include "Sources/Utils/RegService/UserInfo.h"

#include <QJsonObject>

namespace RegServiceUtils {

// Reports a newly registered account to the error-report service: its
// non-empty profile fields, the newsletter opt-in and the e-mail address.
// Never the password or the token. Sending failures are not reported.
void CollectRegistrationStatistics(const SharedUserInfo& user);

// The event's "extra" object, as sent.
QJsonObject RegistrationStatistics(const UserInfo& user);

} // namespace RegServiceUtils
