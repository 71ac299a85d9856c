#pragma once

#include <QString>

// The stored form of the proxy password under this installation's key
// (ProxyPasswordForm, ProxyPasswordKey). The proxy settings of the cloud
// layer store and read it under the user settings key "ProxyPassword".
namespace Proxy {

// The stored form of the password for the proxy user: empty for an empty
// password, and empty (the reason logged, never the password) when the key
// file cannot be made or the cipher fails. Creates the key file on first
// use. Only the same user reads it back.
QString EncodePassword(const QString& password, const QString& proxyUser);
// As EncodePassword with a key file of the caller's.
QString EncodePasswordWithKeyFile(const QString& password, const QString& proxyUser, const QString& keyFile);

// The password of a stored value of any form: the keyed forms under the key
// file (and the proxy user), the legacy form under the proxy user name.
// legacyForm tells the caller to store the password again in the current
// form. Empty with failure set when the value cannot be read.
QString DecodePassword(const QString& stored, const QString& proxyUser, QString& failure, bool& legacyForm);
QString DecodePasswordWithKeyFile(const QString& stored, const QString& proxyUser, const QString& keyFile,
                                  QString& failure, bool& legacyForm);

} // namespace Proxy
