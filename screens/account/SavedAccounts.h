#pragma once

#include "Sources/Utils/RegService/UserInfo.h"

#include <QString>
#include <QStringList>

#include <mutex>

// The cloud users that have signed in on this station, kept in
// "accounts.xml" in the data folder: the known user names, the current one
// and that user's password and access token. Both secrets are kept in the
// secret store bound to the current user name, so a value opens neither
// under another name nor for whoever copies the file without the key file.
// Files of earlier versions (the secrets under a cipher keyed by the user
// name and a pass phrase) are read and written again at once in the
// protected form. Used by GUI-thread screens and the start-up initializer.
class SavedAccounts
{
public:
    static SavedAccounts& Instance();

    // A store over other files (tests).
    // An empty key file means the program's own.
    explicit SavedAccounts(const QString& filePath, const QString& keyFile = QString());

    // Reads the file: every "User" element adds a name, "CurrentUser",
    // "Credentials" and "Jwt" set the current values; other elements are
    // passed over. A missing file, or one above 1 MiB, changes nothing; a
    // damaged one keeps what was read before the damage.
    void Load();
    // Replaces the file whole (owner-only); when it cannot be written the
    // old file stays. False on failure.
    bool Save();

    // Appends the name unless the list holds it (exact match).
    void AddUser(const QString& userName);
    void RemoveUser(const QString& userName);
    QStringList GetUsers() const;
    QString GetCurrentUser() const;

    // The current user becomes the name and the secrets are stored bound to
    // it; not saved.
    void SetCredentials(const QString& userName, const QString& password, const QString& token);
    // The secrets of the current user; empty when nothing is stored or the
    // stored value does not open (logged, naming the file).
    QString GetPassword() const;
    QString GetJwt() const;
    // Empties current user, credentials and token; not saved.
    void ClearCurrent();
    // Empties the credentials, then saves.
    void ForgetPassword();

    // The user's account folder, created owner-only with missing parents;
    // false when it cannot be, or the user has no folder (no id, or its
    // hash failed): the working directory is never taken instead.
    bool EnsureAccountFolder(const SharedUserInfo& user);
    void RemoveAccountFolder(const SharedUserInfo& user);

private:
    bool SaveLocked();
    QString Open(const QString& stored, const char* what) const;
    QString ReadOldForm(const QString& stored, const QString& userName);

    const QString m_filePath;
    const QString m_keyFile;
    mutable std::mutex m_mutex;
    QStringList m_users;
    QString m_currentUser;
    QString m_credentials;
    QString m_token;
};
