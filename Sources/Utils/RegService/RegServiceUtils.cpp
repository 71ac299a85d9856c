/*
 * Gathers the filled-in profile fields of a new account into one JSON object and sends it as the
 * extra data of a Raven event. A null record sends nothing.
 */
#include "Sources/Utils/RegService/RegServiceUtils.h"

#include "Sources/Utils/Raven/Raven.h"

#include <QJsonObject>

namespace RegServiceUtils {

QJsonObject RegistrationStatistics(const UserInfo& user)
{
    // This list decides which texts leave the program: a field added to UserInfo is not reported
    // until it is named here. The pointers refer into user and are used within this call only.
    const std::pair<const char*, const QString*> fields[] = {
        {"firstName", &user.firstName},
        {"lastName", &user.lastName},
        {"companyName", &user.companyName},
        {"companyEmail", &user.companyEmail},
        {"shortDescription", &user.shortDescription},
        {"longDescription", &user.longDescription},
        {"website", &user.website},
        {"country", &user.country},
        {"state", &user.state},
        {"zipCode", &user.zipCode},
        {"city", &user.city},
        {"addressLine1", &user.addressLine1},
        {"addressLine2", &user.addressLine2},
        {"birthday", &user.birthday},
        {"phone", &user.phone},
        {"alias", &user.alias},
    };
    QJsonObject extra;
    for (const auto& field : fields) {
        if (!field.second->isEmpty())
            extra.insert(QLatin1String(field.first), *field.second);
    }
    // These two are inserted even when false or empty, so both keys are present in each event. The
    // user name serves as the e-mail address.
    extra.insert(QStringLiteral("optin"), user.optin);
    extra.insert(QStringLiteral("e-mail"), user.username);
    return extra;
}

void CollectRegistrationStatistics(const SharedUserInfo& user)
{
    if (!user)
        return;
    constexpr int kInfo = 1;
    Raven::SendEvent(kInfo,
                     Raven::Location("Sources/Utils/RegService/RegServiceUtils",
                                     "RegServiceUtils::CollectRegistrationStatistics", __LINE__),
                     QStringLiteral("New user registration "), RegistrationStatistics(*user));
}

} // namespace RegServiceUtils
