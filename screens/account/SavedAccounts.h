#pragma once

#include <QString>
#include <QStringList>

#include <mutex>

// The cloud users that have signed in on this station, kept in
// "accounts.xml" in the data folder: the known user names and the current
// one. Read here; the account screens write it and keep the credentials.
class SavedAccounts
{
public:
    static SavedAccounts& Instance();

    // A store over another file (tests).
    explicit SavedAccounts(const QString& filePath);

    // Reads the file: every "User" element adds a name, "CurrentUser" sets
    // the current one; other elements are passed over. A missing file
    // changes nothing; a damaged one keeps what was read before the damage.
    void Load();

    QStringList GetUsers() const;
    QString GetCurrentUser() const;

private:
    const QString m_filePath;
    mutable std::mutex m_mutex;
    QStringList m_users;
    QString m_currentUser;
};
