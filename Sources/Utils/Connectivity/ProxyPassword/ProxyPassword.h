#pragma once

#include <QString>

// The stored form of the proxy password under this installation's key
// (ProxyPasswordForm, ProxyPasswordKey). The proxy settings of the cloud
// layer store and read it under the user settings key "ProxyPassword".
namespace Proxy {

// The stored form of the password: empty for an empty password, and empty
// (the reason logged, never the password) when the key file cannot be made
// or the cipher fails. Creates the key file on first use.
QString EncodePassword(const QString& password);
// As EncodePassword with a key file of the caller's.
QString EncodePasswordWithKeyFile(const QString& password, const QString& keyFile);

// The password of a stored value of either form: the current form under the
// key file, the legacy form under the proxy user name. legacyForm tells the
// caller to store the password again. Empty with failure set when the value
// cannot be read.
QString DecodePassword(const QString& stored, const QString& proxyUser, QString& failure, bool& legacyForm);
QString DecodePasswordWithKeyFile(const QString& stored, const QString& proxyUser, const QString& keyFile,
                                  QString& failure, bool& legacyForm);

} // namespace Proxy
