#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

class UserInfo;

// The background-removal API key of each signed-in account, in the
// account's own file ("removebgparameters" in its data folder, or the
// "RemoveBGAPIKeysPath" setting). The file is written owner-only and
// atomically, its whole text in the secret store's form bound to the
// account's id, so the file opens for nobody else and survives a new
// sign-in token.
//
// Earlier versions kept the keys in one shared plain-JSON file (one member
// per account, named by its alias or token) and the account files
// encrypted under the sign-in token: both are still read, and what is read
// from them is written again in the current form. Free functions, no
// state; the presenters call them one at a time.
namespace RemoveBG {
namespace AccountSaver {

QString GetApiKey(UserInfo* account);
bool SaveApiKey(const QString& key, UserInfo* account);
bool RemoveApiKey(UserInfo* account);
// Takes the account's key out of the old shared file into the account file
// when the account has no file yet; deletes the shared file after its last
// member left.
void MoveKeyFromOldFile(UserInfo* account);

// The file steps of the earlier forms, keyed by accountText + "_" + the
// earlier built-in text; an empty accountText leaves the text plain.
bool ReadKeyFile(const QString& path, const QString& accountText, QJsonObject& out);
bool WriteKeyFile(const QString& path, const QString& accountText, const QJsonObject& object);
bool DecryptData(const QByteArray& in, QByteArray& out, const QString& accountText);
bool EncryptData(const QByteArray& in, QByteArray& out, const QString& accountText);

} // namespace AccountSaver
} // namespace RemoveBG
