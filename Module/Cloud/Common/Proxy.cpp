#include "Module/Cloud/Common/Proxy.h"

#include "Sources/Utils/Connectivity/ProxyPassword/ProxyPassword.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/UserSettings/UserSettings.h"

#include <QNetworkProxy>

namespace Proxy {

namespace {

const QString kUserKey = QStringLiteral("ProxyUser");
const QString kPasswordKey = QStringLiteral("ProxyPassword");

} // namespace

void SetApplicationProxy(const QNetworkProxy& proxy)
{
    if (proxy.hostName().isEmpty() || proxy.port() == 0) {
        SetNoProxy();
        return;
    }
    QNetworkProxy::setApplicationProxy(proxy);
}

void SetNoProxy()
{
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    LogHub::Log(QStringLiteral("Proxy settings: No proxy"), false);
}

bool SetPassword(const QString& password)
{
    const QString stored = EncodePassword(password);
    // A password that could not be protected is not stored, and the value
    // stored before is kept.
    if (stored.isEmpty() && !password.isEmpty())
        return false;
    return UserSettings::Instance()->SetValue(kPasswordKey, stored);
}

QString GetPassword(QString* failure)
{
    UserSettings* settings = UserSettings::Instance();
    const QString user = settings->GetString(kUserKey, QString());
    const QString stored = settings->GetString(kPasswordKey, QString());
    if (user.isEmpty() || stored.isEmpty())
        return QString();

    QString reason;
    bool legacyForm = false;
    const QString password = DecodePassword(stored, user, reason, legacyForm);
    if (failure)
        *failure = reason;
    if (!reason.isEmpty()) {
        LogHub::Log(QStringLiteral("Decoding password error: ") + reason, false);
        return QString();
    }
    if (legacyForm && !SetPassword(password))
        LogHub::Log(QStringLiteral("Proxy settings: the password could not be stored again"), false);
    return password;
}

} // namespace Proxy
