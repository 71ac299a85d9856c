#pragma once

#include <QString>

class QNetworkProxy;

// The program's proxy: Qt's application proxy, and the proxy password kept
// in user settings ("ProxyUser", "ProxyPassword") in its protected stored
// form (Proxy::EncodePassword).
namespace Proxy {

// Makes the proxy the application proxy when it names a host and a port;
// otherwise SetNoProxy.
void SetApplicationProxy(const QNetworkProxy& proxy);
// No proxy for the application; logs "Proxy settings: No proxy".
void SetNoProxy();

// Stores the password's stored form under "ProxyPassword"; the result of the
// settings write. False, with the old value kept, when a non-empty password
// cannot be protected (no key file can be made).
bool SetPassword(const QString& password);
// The stored password, when "ProxyUser" and "ProxyPassword" are both set;
// otherwise empty. A value in the legacy form is stored again in the current
// one. A value that cannot be read gives empty, its reason in failure (when
// given) and in the log (never the password).
QString GetPassword(QString* failure = nullptr);

} // namespace Proxy
