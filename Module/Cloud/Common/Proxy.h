#pragma once

#include <QString>
#include <QtGlobal>

class QNetworkProxy;

// The program's proxy, kept in user settings under "ProxyType" (0 the
// system's proxy, 1 SOCKS5, 2 none, 3 HTTP; missing or not a number: 2),
// "ProxyAddress", "ProxyPort", "ProxyUser" and "ProxyPassword" (the
// password's protected stored form, bound to the user name), and applied as
// Qt's application proxy, which every access manager of the process uses.
namespace Proxy {

int Type();
QString Address();
// The stored port cut to 16 bits.
quint16 Port();
QString User();
// The stored password, when "ProxyUser" and "ProxyPassword" are both set;
// otherwise empty (errorOut untouched, nothing logged). A value in an
// earlier form is stored again in the current one. A value that cannot be
// read (another user, another installation, damaged) gives empty, its reason
// in errorOut (when given) and in the log, never the password.
QString Password(QString* errorOut = nullptr);

// Each stores its key as text; the result of the settings write.
bool SetType(int type);
bool SetAddress(const QString& address);
bool SetPort(quint16 port);
bool SetUser(const QString& user);
// Stores the password's protected form for the stored user (store the user
// first). False, with the old value kept, when a non-empty password cannot
// be protected (no key file can be made).
bool SetPassword(const QString& password);

// Applies the stored settings: 2 no proxy; 0 the first system proxy with a
// host and a port (else none); any other value a manual proxy, SOCKS5 for 1
// and HTTP otherwise, with the stored address, port, user and password.
void ApplySettings();
// No proxy for the application; logs "Proxy settings: No proxy".
void ApplyNoProxy();
// Makes the proxy the application proxy when it names a host and a port;
// otherwise ApplyNoProxy.
void SetApplicationProxy(const QNetworkProxy& proxy);

} // namespace Proxy
