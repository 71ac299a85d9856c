#pragma once

#include "Sources/Utils/RegService/UserInfo.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

// The client tokens of the signed-in user: the access tokens of other cloud
// accounts, each under a name the operator chose, that uploads may be
// authorised with instead of the user's own token. Kept in memory as one
// object (name to stored token) and on disk in one file per user ("tokens"
// in the user's account folder, or the file of the setting
// "ClientTokensPath"). The file and every token in it are secret store
// values bound to the user id, so neither opens for another user nor
// without this installation's key file. Tokens of the older file that all
// users shared ("tokens.json") are moved into the user's file when they open
// under that user's old key; the others stay for their own user.
//
// Shows nothing; every outcome is a success flag and failures go to the log
// without any token. No lock: its presenter calls it from one thread at a
// time.
class UserTokensManager
{
public:
    // An empty key file means the program's own.
    explicit UserTokensManager(const QString& keyFile = QString());
    UserTokensManager(const UserTokensManager&) = delete;
    UserTokensManager& operator=(const UserTokensManager&) = delete;

    void SetUser(const UserInfo& user);
    bool HasUser() const;
    // Log-out: no user and no tokens; the file stays.
    void Reset();
    // No tokens; the user stays.
    void Clear();

    // Takes over the legacy file's tokens of this user, then reads the
    // user's file. A missing file gives true and no tokens; a file that
    // cannot be read or opened gives false and no tokens, and is kept aside
    // as "<file>.unreadable" before the next Save replaces it.
    bool Load();
    // Writes the tokens in memory to the user's file, replacing it whole;
    // the old file stays when that fails.
    bool Save();
    // Reads the user's file, copies the given members over it and saves.
    bool Merge(const QJsonObject& tokens);

    // In memory only; the caller saves.
    bool AddToken(const QString& name, const QString& token);
    bool EditToken(const QString& name, const QString& token);
    bool RemoveToken(const QString& name);

    bool Contains(const QString& name) const;
    // The token stored under name; empty when there is none.
    QString GetToken(const QString& name) const;
    // Ascending by character code.
    QStringList TokenNames() const;

    // Under the current user's key, or the legacy form under the user's
    // old key (alias, or id without one); empty on failure (logged).
    QString EncodeToken(const QString& token, bool legacy) const;
    QString DecodeToken(const QString& stored, bool legacy) const;

    // The user's file; empty without a user or when the user's account
    // folder cannot be named.
    QString FilePath() const;
    bool LegacyFileExists() const;

private:
    QString LegacyPath() const;
    bool LoadFile(QJsonObject& target, const QString& path, bool& oldForm);
    bool SaveFile(const QJsonObject& tokens, const QString& path);
    void MoveLegacyTokens();
    void KeepAsideIfUnreadable(const QString& path);

    const QString m_passPhrase;
    const QString m_keyFile;
    QJsonObject m_tokens;
    UserInfo m_user;
    QString m_unreadablePath;
};
