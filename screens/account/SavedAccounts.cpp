/*
 * Keeps the known user names, and the current user's password and token, in memory and in one XML
 * file that only its owner may read. The two secrets are held encoded and are decoded only when
 * GetPassword or GetJwt asks; the encoding takes in the user name, so name and secrets are set
 * together. One mutex guards this state, and the private helpers that use it expect the caller to
 * hold the lock. Most changes stay in memory until Save, while ForgetPassword writes at once. The
 * account folder methods work on the disk alone and take no lock.
 */
#include "screens/account/SavedAccounts.h"

#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"
#include "Sources/Utils/Hashing/SymmetricCipher.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/SaveFile/SafeCommit.h"
#include "Sources/Utils/Secrets/SecretStore.h"
#include "Sources/Utils/UserSettings/UserSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <sys/stat.h>

namespace {

const qint64 kMaxFileSize = 1024 * 1024;

// The pass phrase earlier versions keyed the stored secrets with; only read
// now, to take such files over.
QString OldPassPhrase()
{
    return UserSettings::Instance()->GetString(QStringLiteral("SavedAccountsPassPhrase"),
                                               QStringLiteral("Rv_saved_accounts_7Kq2mW9xT4bN8pL3vZ6cH1"));
}

} // namespace

// Created on the first call, which C++ makes safe across threads. Nothing is read here: the
// accounts stay empty until Load is called.
SavedAccounts& SavedAccounts::Instance()
{
    static SavedAccounts accounts(FixedDataPaths::AccountsFile(), SecretStore::DefaultKeyFile());
    return accounts;
}

SavedAccounts::SavedAccounts(const QString& filePath, const QString& keyFile)
    : m_filePath(filePath)
    , m_keyFile(keyFile.isEmpty() ? SecretStore::DefaultKeyFile() : keyFile)
{
}

// Names are appended to those already held, so this belongs on an object that has not been loaded
// yet. A file that does not exist has size 0, passes the size check and ends at the failed open,
// without a log entry.
void SavedAccounts::Load()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    QFile file(m_filePath);
    if (file.size() > kMaxFileSize) {
        LogHub::Log(QStringLiteral("SavedAccounts: ") + m_filePath + QStringLiteral(" is too large; not read"), false);
        return;
    }
    if (!file.open(QIODevice::ReadOnly))
        return;
    QXmlStreamReader reader(&file);
    while (!reader.atEnd() && !reader.hasError()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        // Elements with other names, such as the enclosing Accounts, are stepped over and their
        // children are still visited. The name refers to the reader's own data, so it is compared
        // before readElementText moves the reader on.
        const auto name = reader.name();
        if (name == QLatin1String("User"))
            m_users.append(reader.readElementText());
        else if (name == QLatin1String("CurrentUser"))
            m_currentUser = reader.readElementText();
        else if (name == QLatin1String("Credentials"))
            m_credentials = reader.readElementText();
        else if (name == QLatin1String("Jwt"))
            m_token = reader.readElementText();
    }
    // Values read before the error are kept.
    if (reader.hasError())
        LogHub::Log(QStringLiteral("SavedAccounts: ") + m_filePath + QStringLiteral(": ") + reader.errorString(), false);
    file.close();

    // An empty value does not count as old, so a file without secrets is not rewritten; one old
    // value is enough to convert and save.
    const bool oldForm = (!m_credentials.isEmpty() && !SecretStore::IsKeyedForm(m_credentials))
                         || (!m_token.isEmpty() && !SecretStore::IsKeyedForm(m_token));
    if (!oldForm)
        return;
    // Done after the whole file is read, because the conversion needs the current user's name and
    // the loop accepts the elements in any order.
    m_credentials = ReadOldForm(m_credentials, m_currentUser);
    m_token = ReadOldForm(m_token, m_currentUser);
    // The lock is already held and std::mutex is not recursive, so calling Save here would
    // deadlock.
    SaveLocked();
}

// Decrypts a value of the old form and encodes it again with the key file, under the same user
// name. Empty and already keyed values come back unchanged, so Load can pass both secrets when
// only one is old. A value that does not open becomes empty, and Load then saves it that way.
QString SavedAccounts::ReadOldForm(const QString& stored, const QString& userName)
{
    if (stored.isEmpty() || SecretStore::IsKeyedForm(stored))
        return stored;
    QString failure;
    const QString plain = SymmetricCipher::DecryptText(stored, userName, OldPassPhrase(), failure);
    if (!failure.isEmpty() || plain.isEmpty()) {
        LogHub::Log(QStringLiteral("SavedAccounts: a stored value of ") + m_filePath
                        + QStringLiteral(" does not open: ") + failure,
                    false);
        return QString();
    }
    return SecretStore::EncodeWithKeyFile(plain, userName, m_keyFile);
}

bool SavedAccounts::Save()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return SaveLocked();
}

// The caller holds m_mutex. QSaveFile writes to a temporary file, so the existing accounts file
// stays as it is until the commit, and an early return leaves it untouched.
bool SavedAccounts::SaveLocked()
{
    const QString folder = QFileInfo(m_filePath).absolutePath();
    QDir().mkpath(folder);
    QSaveFile file(m_filePath);
    // The mode is set to 0600 on the open file before anything is written, so the secrets are at
    // no time in a file that others may read. If that fails, nothing is written.
    if (!file.open(QIODevice::WriteOnly) || ::fchmod(file.handle(), S_IRUSR | S_IWUSR) != 0) {
        LogHub::Log(QStringLiteral("SavedAccounts: cannot write ") + m_filePath, false);
        return false;
    }
    QXmlStreamWriter writer(&file);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("Accounts"));
    for (const QString& user : m_users)
        writer.writeTextElement(QStringLiteral("User"), user);
    writer.writeTextElement(QStringLiteral("CurrentUser"), m_currentUser);
    writer.writeTextElement(QStringLiteral("Credentials"), m_credentials);
    writer.writeTextElement(QStringLiteral("Jwt"), m_token);
    writer.writeEndElement();
    writer.writeEndDocument();
    // A cancelled QSaveFile refuses its commit, so an incomplete document does not replace the
    // accounts file.
    if (writer.hasError())
        file.cancelWriting();
    if (!SafeCommit(file)) {
        LogHub::Log(QStringLiteral("SavedAccounts: cannot write ") + m_filePath, false);
        return false;
    }
    return true;
}

// Names are compared exactly, so "Ann" and "ann" would be two entries.
void SavedAccounts::AddUser(const QString& userName)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_users.contains(userName))
        m_users.append(userName);
}

void SavedAccounts::RemoveUser(const QString& userName)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_users.removeOne(userName);
}

QStringList SavedAccounts::GetUsers() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_users;
}

QString SavedAccounts::GetCurrentUser() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_currentUser;
}

// Both secrets are encoded under userName, and Open decodes them with m_currentUser. The three
// fields must therefore change together; a new name alone would leave secrets encoded for another
// user.
void SavedAccounts::SetCredentials(const QString& userName, const QString& password, const QString& token)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_currentUser = userName;
    m_credentials = SecretStore::EncodeWithKeyFile(password, userName, m_keyFile);
    m_token = SecretStore::EncodeWithKeyFile(token, userName, m_keyFile);
}

// The caller holds m_mutex. Nothing stored gives an empty string silently; a stored value that
// yields no text gives an empty string too, but with a log entry that names the value by `what`.
QString SavedAccounts::Open(const QString& stored, const char* what) const
{
    if (stored.isEmpty())
        return QString();
    QString failure;
    bool earlierForm = false;
    QString plain;
    if (SecretStore::IsKeyedForm(stored))
        plain = SecretStore::DecodeWithKeyFile(stored, m_currentUser, m_keyFile, failure, earlierForm);
    else
        failure = QStringLiteral("not a stored form");
    if (plain.isEmpty())
        LogHub::Log(QStringLiteral("Decoding ") + QLatin1String(what) + QStringLiteral(" error in ") + m_filePath
                        + QStringLiteral(": ") + failure,
                    false);
    return plain;
}

QString SavedAccounts::GetPassword() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return Open(m_credentials, "password");
}

QString SavedAccounts::GetJwt() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return Open(m_token, "JWT");
}

// The user stays in the list of known names, and the file keeps the old values until the next
// Save.
void SavedAccounts::ClearCurrent()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_currentUser.clear();
    m_credentials.clear();
    m_token.clear();
}

// The user name and the token stay. The file is written under the same lock, so no other change
// can come between clearing and saving.
void SavedAccounts::ForgetPassword()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_credentials.clear();
    SaveLocked();
}

// A null user or an empty id gives false without touching the disk. An existing folder counts as
// success, and its permissions are narrowed to the owner again on each call.
bool SavedAccounts::EnsureAccountFolder(const SharedUserInfo& user)
{
    const QString folder = user && !user->id.isEmpty() ? DataPaths::AccountDir(user->id) : QString();
    if (folder.isEmpty())
        return false;
    if (!QDir().mkpath(folder))
        return false;
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return true;
}

void SavedAccounts::RemoveAccountFolder(const SharedUserInfo& user)
{
    // The id is checked before AccountDir is asked, so a path built without an id cannot reach the
    // recursive removal.
    const QString folder = user && !user->id.isEmpty() ? DataPaths::AccountDir(user->id) : QString();
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        QDir(folder).removeRecursively();
}
