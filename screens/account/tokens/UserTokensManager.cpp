#include "screens/account/tokens/UserTokensManager.h"

#include "screens/account/tokens/TokensFileForm.h"

#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/Hashing/SymmetricCipher.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/SaveFile/SafeCommit.h"
#include "Sources/Utils/Secrets/SecretStore.h"
#include "Sources/Utils/UserSettings/UserSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSaveFile>

#include <sys/stat.h>

namespace {

// The pass phrase of the earlier forms (the shared "tokens.json" and the
// first per-user files); only read now, to take those files over.
QString OldPassPhrase()
{
    return UserSettings::Instance()->GetString(QStringLiteral("ClientTokensPassPhrase"),
                                               QStringLiteral("Rv_client_tokens_5Hs8dQ2nW7xK4mB9tL3pZ"));
}

void Log(const QString& text)
{
    LogHub::Log(text, false);
}

bool ReadWhole(const QString& path, QByteArray& content)
{
    QFile file(path);
    if (file.size() > TokensFileForm::kMaxSize || !file.open(QIODevice::ReadOnly))
        return false;
    content = file.read(TokensFileForm::kMaxSize + 1);
    return content.size() <= TokensFileForm::kMaxSize;
}

bool WriteWhole(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || ::fchmod(file.handle(), S_IRUSR | S_IWUSR) != 0)
        return false;
    if (file.write(content) != content.size()) {
        file.cancelWriting();
        return false;
    }
    return SafeCommit(file);
}

} // namespace

UserTokensManager::UserTokensManager(const QString& keyFile)
    : m_passPhrase(OldPassPhrase())
    , m_keyFile(keyFile.isEmpty() ? SecretStore::DefaultKeyFile() : keyFile)
{
}

void UserTokensManager::SetUser(const UserInfo& user)
{
    m_user = user;
    m_unreadablePath.clear();
}

bool UserTokensManager::HasUser() const
{
    return !m_user.id.isEmpty();
}

void UserTokensManager::Reset()
{
    m_user = UserInfo();
    m_tokens = QJsonObject();
    m_unreadablePath.clear();
}

void UserTokensManager::Clear()
{
    m_tokens = QJsonObject();
}

QString UserTokensManager::FilePath() const
{
    if (!HasUser())
        return QString();
    const QString configured = UserSettings::Instance()->GetString(QStringLiteral("ClientTokensPath"), QString());
    // Without the account folder the file would land in the working folder.
    if (configured.isEmpty() && DataPaths::AccountDir(m_user.id).isEmpty())
        return QString();
    return DataPaths::ClientTokensFile(m_user.id);
}

QString UserTokensManager::LegacyPath() const
{
    return DataPaths::ClientTokensFile();
}

bool UserTokensManager::LegacyFileExists() const
{
    return QFileInfo(LegacyPath()).isFile();
}

bool UserTokensManager::Load()
{
    const QString path = FilePath();
    if (path.isEmpty())
        return false;
    if (LegacyFileExists() && LegacyPath() != path)
        MoveLegacyTokens();
    bool oldForm = false;
    if (!LoadFile(m_tokens, path, oldForm)) {
        Log(QStringLiteral("UserTokensInteractor: Failed to load tokens from ") + path);
        m_unreadablePath = path;
        return false;
    }
    if (oldForm && !SaveFile(m_tokens, path))
        Log(QStringLiteral("UserTokensManager: cannot write ") + path + QStringLiteral(" in the protected form"));
    return true;
}

bool UserTokensManager::LoadFile(QJsonObject& target, const QString& path, bool& oldForm)
{
    oldForm = false;
    if (path.isEmpty())
        return false;
    target = QJsonObject();
    if (!QFileInfo::exists(path))
        return true;
    QByteArray content;
    if (!ReadWhole(path, content))
        return false;
    QString failure;
    return TokensFileForm::Read(content, m_user.id, m_passPhrase, m_keyFile, target, oldForm, failure);
}

void UserTokensManager::KeepAsideIfUnreadable(const QString& path)
{
    if (m_unreadablePath != path)
        return;
    m_unreadablePath.clear();
    if (!QFileInfo::exists(path))
        return;
    const QString aside = path + QStringLiteral(".unreadable");
    QFile::remove(aside);
    if (QFile::rename(path, aside))
        Log(QStringLiteral("UserTokensManager: the unreadable ") + path + QStringLiteral(" is kept as ") + aside);
}

bool UserTokensManager::SaveFile(const QJsonObject& tokens, const QString& path)
{
    QString failure;
    const QByteArray content = TokensFileForm::Write(tokens, m_user.id, m_keyFile, failure);
    if (content.isEmpty()) {
        Log(QStringLiteral("UserTokenManager::EncryptData: failed to encrypt tokens file: ") + failure);
        return false;
    }
    KeepAsideIfUnreadable(path);
    if (!WriteWhole(path, content)) {
        Log(QStringLiteral("UserTokensManager: cannot write ") + path);
        return false;
    }
    return true;
}

bool UserTokensManager::Save()
{
    const QString path = FilePath();
    return !path.isEmpty() && SaveFile(m_tokens, path);
}

bool UserTokensManager::Merge(const QJsonObject& tokens)
{
    const QString path = FilePath();
    bool oldForm = false;
    QJsonObject onDisk;
    if (path.isEmpty() || !LoadFile(onDisk, path, oldForm))
        return false;
    m_tokens = onDisk;
    for (auto it = tokens.begin(); it != tokens.end(); ++it)
        m_tokens.insert(it.key(), it.value());
    return SaveFile(m_tokens, path);
}

void UserTokensManager::MoveLegacyTokens()
{
    const QString legacyPath = LegacyPath();
    QByteArray content;
    if (!ReadWhole(legacyPath, content))
        return;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(content, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return;

    // Only what opens under this user's old key is this user's; the rest
    // stays for the users it belongs to.
    QJsonObject remaining = document.object();
    QJsonObject converted;
    for (auto it = remaining.begin(); it != remaining.end();) {
        const QString token = DecodeToken(it.value().toString(), true);
        if (!TokensFileForm::IsTokenText(token)) {
            ++it;
            continue;
        }
        const QString stored = EncodeToken(token, false);
        if (stored.isEmpty()) {
            ++it;
            continue;
        }
        converted.insert(it.key(), stored);
        it = remaining.erase(it);
    }
    if (converted.isEmpty())
        return;

    const QString path = FilePath();
    bool oldForm = false;
    if (!LoadFile(m_tokens, path, oldForm)) {
        Log(QStringLiteral("UserTokensManager: failed to move tokens from legacy file to new"));
        return;
    }
    for (auto it = converted.begin(); it != converted.end(); ++it)
        m_tokens.insert(it.key(), it.value());
    if (!SaveFile(m_tokens, path)) {
        Log(QStringLiteral("UserTokensManager: failed to move tokens from legacy file to new"));
        return;
    }
    const bool legacyDone = remaining.isEmpty() ? QFile::remove(legacyPath)
                                                : WriteWhole(legacyPath, QJsonDocument(remaining).toJson());
    if (!legacyDone)
        Log(QStringLiteral("UserTokensManager: cannot update the legacy file ") + legacyPath);
}

bool UserTokensManager::AddToken(const QString& name, const QString& token)
{
    const QString stored = EncodeToken(token, false);
    if (stored.isEmpty())
        return false;
    m_tokens.insert(name, stored);
    return true;
}

bool UserTokensManager::EditToken(const QString& name, const QString& token)
{
    if (token.isEmpty() || !m_tokens.contains(name))
        return false;
    const QString stored = EncodeToken(token, false);
    if (stored.isEmpty())
        return false;
    m_tokens.insert(name, stored);
    return true;
}

bool UserTokensManager::RemoveToken(const QString& name)
{
    if (name.isEmpty() || !m_tokens.contains(name))
        return false;
    m_tokens.remove(name);
    return true;
}

bool UserTokensManager::Contains(const QString& name) const
{
    return m_tokens.contains(name);
}

QString UserTokensManager::GetToken(const QString& name) const
{
    return m_tokens.contains(name) ? DecodeToken(m_tokens.value(name).toString(), false) : QString();
}

QStringList UserTokensManager::TokenNames() const
{
    return m_tokens.keys();
}

QString UserTokensManager::EncodeToken(const QString& token, bool legacy) const
{
    if (token.isEmpty())
        return QString();
    // The earlier form is read, never written.
    if (legacy || !HasUser())
        return QString();
    const QString stored = SecretStore::EncodeWithKeyFile(token, m_user.id, m_keyFile);
    if (stored.isEmpty())
        Log(QStringLiteral("Encoding client token error: the secret store failed"));
    return stored;
}

QString UserTokensManager::DecodeToken(const QString& stored, bool legacy) const
{
    if (stored.isEmpty())
        return QString();
    QString failure;
    QString token;
    if (legacy) {
        const QString key = m_user.alias.isEmpty() ? m_user.id : m_user.alias;
        token = SymmetricCipher::DecryptText(stored, key, m_passPhrase, failure);
    } else if (SecretStore::IsKeyedForm(stored)) {
        bool earlierForm = false;
        token = SecretStore::DecodeWithKeyFile(stored, m_user.id, m_keyFile, failure, earlierForm);
    } else {
        failure = QStringLiteral("not a stored form");
    }
    if (!failure.isEmpty() && !legacy)
        Log(QStringLiteral("Decoding client token error in ") + FilePath() + QStringLiteral(": ") + failure);
    return token;
}
