#pragma once

#include <QByteArray>
#include <QString>

// The stored forms of the proxy password (user settings "ProxyPassword").
//
// Current form: "v3:" salt ":" cipher ":" tag, each part lower-case hex.
// The password's UTF-8 bytes are encrypted with the settings cipher
// (SymmetricCipher, AES-128-CFB) under a key string made of the
// per-installation key, the proxy user name and a fresh random 16-byte
// salt, and the tag is the HMAC-SHA256 of salt and cipher under the key and
// the user name, so a wrong or lost key, or a password read under another
// user, is reported instead of decoding to other bytes.
//
// The "v2:" form is the same without the user name; it is still read.
//
// Legacy form, written by earlier versions and still read: the lower-case
// hex of the cipher under the proxy user name's UTF-8 bytes, which anyone
// holding the settings file can reverse. It is never written any more.
//
// The forms cannot be confused: the legacy form holds hex digits only.
namespace SecretStoreForm {

bool IsCurrentForm(const QString& stored);
// The current or the "v2:" form: read with the key file.
bool IsKeyedForm(const QString& stored);

// The current form of a non-empty password stored for the proxy user;
// empty with failure set when the cipher fails.
QString Encode(const QString& password, const QByteArray& key, QString& failure, const QString& user = QString());
// The password of a keyed value; empty with failure set when the value is
// malformed or was stored under another key or another user.
QString Decode(const QString& stored, const QByteArray& key, QString& failure, const QString& user = QString());
// The password of a legacy value under the stored proxy user name; empty
// with failure set when the value is not hex or the cipher fails.
QString DecodeLegacy(const QString& stored, const QString& proxyUser, QString& failure);

} // namespace SecretStoreForm
