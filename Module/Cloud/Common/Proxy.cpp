/*
 * Keeps the proxy configuration in user settings and turns it into Qt's application proxy. The
 * setters only store values; a change takes effect when ApplySettings runs, which reads the type
 * first and then picks no proxy, the system's or a manual one. Proxies with a host and a port are
 * installed through SetApplicationProxy, and the rest end in ApplyNoProxy. The password is encoded
 * against the stored user name, so the two settings depend on each other.
 */
#include "Module/Cloud/Common/Proxy.h"

#include "Sources/Utils/Secrets/SecretStore.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/UserSettings/UserSettings.h"

#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QNetworkProxyQuery>

namespace Proxy {

namespace {

const QString kTypeKey = QStringLiteral("ProxyType");
const QString kAddressKey = QStringLiteral("ProxyAddress");
const QString kPortKey = QStringLiteral("ProxyPort");
const QString kUserKey = QStringLiteral("ProxyUser");
const QString kPasswordKey = QStringLiteral("ProxyPassword");

const int kSystemProxy = 0;
const int kSocks5 = 1;
const int kNoProxy = 2;

void ApplySystemProxy()
{
    const QList<QNetworkProxy> proxies = QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery());
    for (const QNetworkProxy& proxy : proxies) {
        // Entries without a host or port, such as Qt's NoProxy entry for a direct connection, are
        // passed over in favour of a later usable one.
        if (!proxy.hostName().isEmpty() && proxy.port() != 0) {
            SetApplicationProxy(proxy);
            return;
        }
    }
    ApplyNoProxy();
}

} // namespace

int Type()
{
    bool isNumber = false;
    const int type = UserSettings::Instance()->GetString(kTypeKey, QString()).toInt(&isNumber, 10);
    // Numbers outside the known types are returned as they are: "7" gives 7, which ApplySettings
    // treats as HTTP, while "abc" or a missing value gives 2.
    return isNumber ? type : kNoProxy;
}

QString Address()
{
    return UserSettings::Instance()->GetString(kAddressKey, QString());
}

quint16 Port()
{
    // The cast wraps instead of clamping: a stored 70000 comes back as 4464.
    return static_cast<quint16>(UserSettings::Instance()->GetInt(kPortKey, 0));
}

QString User()
{
    return UserSettings::Instance()->GetString(kUserKey, QString());
}

bool SetType(int type)
{
    return UserSettings::Instance()->SetValue(kTypeKey, QString::number(type));
}

bool SetAddress(const QString& address)
{
    return UserSettings::Instance()->SetValue(kAddressKey, address);
}

bool SetPort(quint16 port)
{
    return UserSettings::Instance()->SetValue(kPortKey, QString::number(port));
}

bool SetUser(const QString& user)
{
    return UserSettings::Instance()->SetValue(kUserKey, user);
}

bool SetPassword(const QString& password)
{
    // Encoded for the user name stored at this moment; changing the user afterwards leaves a
    // password bound to the old name.
    const QString stored = SecretStore::Encode(password, User());
    // A password that could not be protected is not stored, and the value
    // stored before is kept.
    if (stored.isEmpty() && !password.isEmpty())
        return false;
    return UserSettings::Instance()->SetValue(kPasswordKey, stored);
}

QString Password(QString* errorOut)
{
    UserSettings* settings = UserSettings::Instance();
    const QString user = settings->GetString(kUserKey, QString());
    const QString stored = settings->GetString(kPasswordKey, QString());
    if (user.isEmpty() || stored.isEmpty())
        return QString();

    QString reason;
    bool earlierForm = false;
    const QString password = SecretStore::Decode(stored, user, reason, earlierForm);
    // Written on success as well, when the reason is empty, so a caller's earlier text does not
    // linger.
    if (errorOut)
        *errorOut = reason;
    if (!reason.isEmpty()) {
        LogHub::Log(QStringLiteral("Decoding password error: ") + reason, false);
        return QString();
    }
    // Failing to store the password again is only logged; the decoded password is still good and
    // is returned.
    if (earlierForm && !SetPassword(password))
        LogHub::Log(QStringLiteral("Proxy settings: the password could not be stored again"), false);
    return password;
}

void ApplySettings()
{
    const int type = Type();
    if (type == kNoProxy) {
        ApplyNoProxy();
        return;
    }
    if (type == kSystemProxy) {
        ApplySystemProxy();
        return;
    }
    // A password that cannot be decoded comes back empty, and the proxy is still applied with the
    // user name alone.
    QNetworkProxy proxy(type == kSocks5 ? QNetworkProxy::Socks5Proxy : QNetworkProxy::HttpProxy, Address(), Port(),
                        User(), Password(nullptr));
    SetApplicationProxy(proxy);
}

void ApplyNoProxy()
{
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    LogHub::LogCString("Proxy settings: No proxy", false);
}

void SetApplicationProxy(const QNetworkProxy& proxy)
{
    // ApplyNoProxy sets Qt's proxy directly instead of calling back here, so this fallback cannot
    // loop.
    if (proxy.hostName().isEmpty() || proxy.port() == 0) {
        ApplyNoProxy();
        return;
    }
    QNetworkProxy::setApplicationProxy(proxy);
}

} // namespace Proxy
