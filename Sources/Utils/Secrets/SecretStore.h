#pragma once

#include <QString>

// The program's one store for secrets kept in files and settings: a value
// is stored bound to a context text (the proxy user for the proxy password,
// the user name for saved credentials, the user id for client tokens) under
// this installation's key file (SecretStoreForm, SecretStoreKey), so a
// stored value opens neither under another context nor without the key.
// The key file keeps the name it had when it protected the proxy password
// alone, so values stored then still read.
namespace SecretStore {

// The stored form of a value for the context: empty for an empty
// value, and empty (the reason logged, never the value) when the key
// file cannot be made or the cipher fails. Creates the key file on first
// use. Only the same context reads it back.
QString Encode(const QString& password, const QString& proxyUser);
// As Encode with a key file of the caller's.
QString EncodeWithKeyFile(const QString& password, const QString& proxyUser, const QString& keyFile);

// The value of a stored text of any form: the keyed forms under the key
// file (and the context), the proxy password's legacy form under the
// context as cipher key.
// legacyForm tells the caller to store the value again in the current
// form. Empty with failure set when the value cannot be read.
QString Decode(const QString& stored, const QString& proxyUser, QString& failure, bool& legacyForm);
QString DecodeWithKeyFile(const QString& stored, const QString& proxyUser, const QString& keyFile,
                                  QString& failure, bool& legacyForm);

// A value in one of the keyed forms (not the proxy password's legacy form).
bool IsKeyedForm(const QString& stored);
// "proxypassword.key" in the data folder.
QString DefaultKeyFile();

} // namespace SecretStore
