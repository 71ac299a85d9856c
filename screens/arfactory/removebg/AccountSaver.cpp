/*
 * Keeps one API key per account in a JSON object that is encoded as a whole and written to the
 * account's own file. Get, save and remove all go through AccountFile for the path and
 * LoadAccountFile for the content, which also understands the earlier forms; changes go back
 * through StoreAccountFile. MoveKeyFromOldFile brings a key over from the shared file and works
 * only while the account has no file yet. A missing file counts as an empty object, whereas an
 * unreadable one is a failure that stops any write.
 */
#include "screens/arfactory/removebg/AccountSaver.h"

#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/Hashing/SymmetricCipher.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/RegService/UserInfo.h"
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

namespace RemoveBG {
namespace AccountSaver {
namespace {

const QString kKeyMember = QStringLiteral("apiKey");
// A key file holds one short key; anything far larger is not one.
constexpr qint64 kMaxFileSize = 1 << 20;

// The fixed half of the earlier forms' key text; only read now, to take
// those files over.
QString OldKeyText()
{
    return UserSettings::Instance()->GetString(QStringLiteral("RemoveBGKeysPassPhrase"),
                                               QStringLiteral("Rv_removebg_apikeys_4Tq8zN2wK7mX5bL9pH"));
}

// The earlier account files were keyed by the sign-in token.
QString TokenText(const UserInfo& account)
{
    return account.jwt;
}

// Members of the shared file are named, and their values keyed, by this.
QString OldMemberText(const UserInfo& account)
{
    return account.alias.isEmpty() ? account.jwt : account.alias;
}

// An empty result means that the account has no place for its key, and the public functions give
// up on it. The configured setting is only tested for presence here; the path itself comes from
// DataPaths.
QString AccountFile(const UserInfo& account)
{
    if (account.id.isEmpty())
        return QString();
    const QString configured = UserSettings::Instance()->GetString(QStringLiteral("RemoveBGAPIKeysPath"), QString());
    // Without the account's folder the file would land in the working folder.
    if (configured.isEmpty() && DataPaths::AccountDir(account.id).isEmpty())
        return QString();
    return DataPaths::RemoveBgKeysFile(account.id);
}

bool ReadWhole(const QString& path, QByteArray& content)
{
    QFile file(path);
    if (file.size() > kMaxFileSize || !file.open(QIODevice::ReadOnly))
        return false;
    // Asks for one byte more than allowed, so a file that grew after the size check is still
    // noticed: 1048577 bytes read means too large. On that failure content is already filled and
    // must not be used.
    content = file.read(kMaxFileSize + 1);
    return content.size() <= kMaxFileSize;
}

// QSaveFile writes to a temporary file that takes the target's place only on commit, so a failure
// at any earlier step leaves the previous key file as it was.
bool WriteWhole(const QString& path, const QByteArray& content)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return false;
    QSaveFile file(path);
    // The mode is narrowed to owner read and write before the first byte goes in, so the key text
    // never lies in a file with wider access.
    if (!file.open(QIODevice::WriteOnly) || ::fchmod(file.handle(), S_IRUSR | S_IWUSR) != 0)
        return false;
    // A short write, for instance on a full disk, must not be committed, or a cut-off text would
    // replace a good file.
    if (file.write(content) != content.size()) {
        file.cancelWriting();
        return false;
    }
    return SafeCommit(file);
}

// Leaves out untouched on failure. Empty text is a parse error as well, so a file of zero length
// is not the same as a missing one.
bool ParseObject(const QByteArray& text, QJsonObject& out)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return false;
    out = document.object();
    return true;
}

// Gives an empty string for an absent member and for one that does not decrypt, so callers cannot
// tell these apart and treat both as no key.
QString DecryptMember(const QString& stored, const QString& accountText)
{
    if (stored.isEmpty())
        return QString();
    QString failure;
    const QString plain = SymmetricCipher::DecryptText(stored, accountText, OldKeyText(), failure);
    return failure.isEmpty() ? plain : QString();
}

// The account file in any form; oldForm when it was not in the current one.
bool LoadAccountFile(const QString& path, const UserInfo& account, QJsonObject& out, bool& oldForm)
{
    out = QJsonObject();
    oldForm = false;
    // Success with an empty object lets the first save of a new account go on and create the file.
    if (!QFileInfo::exists(path))
        return true;
    QByteArray content;
    // Reported as a failure rather than as an empty object, because the callers that save would
    // otherwise replace content they could not read.
    if (!ReadWhole(path, content))
        return false;
    const QString text = QString::fromUtf8(content).trimmed();
    if (SecretStore::IsKeyedForm(text)) {
        QString failure;
        bool earlierForm = false;
        const QString json = SecretStore::Decode(text, account.id, failure, earlierForm);
        if (!failure.isEmpty())
            return false;
        // The secret store can read an earlier encoding of its own as well; passing that on makes
        // GetApiKey write the file again in the current one.
        oldForm = earlierForm;
        return ParseObject(json.toUtf8(), out);
    }
    // The earlier form: the file text and the key each under the token. A
    // configured path may also hold the plain shared file of older
    // versions: its text is read as it stands, so a key can still be saved.
    QJsonObject old;
    // Plain JSON is tried first. Only when that fails does ReadKeyFile read the file again and
    // decrypt the whole text under the token.
    if (!ParseObject(content, old) && !ReadKeyFile(path, TokenText(account), old))
        return false;
    const QString key = DecryptMember(old.value(kKeyMember).toString(), TokenText(account));
    if (!key.isEmpty())
        out.insert(kKeyMember, key);
    oldForm = true;
    return true;
}

bool StoreAccountFile(const QString& path, const UserInfo& account, const QJsonObject& object)
{
    const QString json = QString::fromUtf8(QJsonDocument(object).toJson());
    const QString stored = SecretStore::Encode(json, account.id);
    // Even an empty object serializes to a pair of braces, so the input is never empty and an
    // empty result can only mean that encoding failed.
    if (stored.isEmpty()) {
        LogHub::Log(QStringLiteral("RemoveBG::AccountSaver::EncryptData: failed to encrypt tokens file: the secret store failed"),
                    false);
        return false;
    }
    return WriteWhole(path, stored.toUtf8());
}

bool ReadOldFile(QJsonObject& out)
{
    return ReadKeyFile(DataPaths::RemoveBgKeysFile(), QString(), out);
}

} // namespace

// Empty input succeeds without touching out, so pass in an out that is already empty. An empty
// accountText means plain text, which is copied through unchanged.
bool DecryptData(const QByteArray& in, QByteArray& out, const QString& accountText)
{
    if (in.isEmpty())
        return true;
    if (accountText.isEmpty()) {
        out = in;
        return true;
    }
    QString failure;
    const QString plain = SymmetricCipher::DecryptText(QString::fromUtf8(in), accountText, OldKeyText(), failure);
    if (!failure.isEmpty()) {
        LogHub::Log(QStringLiteral("RemoveBG::AccountSaver::DecryptData: failed to decrypt tokens file: ") + failure, false);
        return false;
    }
    out = plain.toUtf8();
    return true;
}

// Mirrors DecryptData, with the same handling of empty input and empty accountText, so text
// written under one accountText reads back under the same one.
bool EncryptData(const QByteArray& in, QByteArray& out, const QString& accountText)
{
    if (in.isEmpty())
        return true;
    if (accountText.isEmpty()) {
        out = in;
        return true;
    }
    QString failure;
    const QString cipher = SymmetricCipher::EncryptText(QString::fromUtf8(in), accountText, OldKeyText(), failure);
    if (!failure.isEmpty()) {
        LogHub::Log(QStringLiteral("RemoveBG::AccountSaver::EncryptData: failed to encrypt tokens file: ") + failure, false);
        return false;
    }
    out = cipher.toUtf8();
    return true;
}

bool ReadKeyFile(const QString& path, const QString& accountText, QJsonObject& out)
{
    out = QJsonObject();
    if (!QFileInfo::exists(path))
        return true;
    QByteArray content;
    if (!ReadWhole(path, content))
        return false;
    // Empty content skips decryption, which would report success for it, and then fails in
    // ParseObject.
    if (!content.isEmpty() && !accountText.isEmpty()) {
        QByteArray plain;
        if (!DecryptData(content, plain, accountText))
            return false;
        content = plain;
    }
    return ParseObject(content, out);
}

// Returns before the file is touched when encryption fails, so the text is never written plain in
// place of the encrypted form.
bool WriteKeyFile(const QString& path, const QString& accountText, const QJsonObject& object)
{
    QByteArray text = QJsonDocument(object).toJson();
    if (!accountText.isEmpty()) {
        QByteArray cipher;
        if (!EncryptData(text, cipher, accountText))
            return false;
        text = cipher;
    }
    return WriteWhole(path, text);
}

QString GetApiKey(UserInfo* account)
{
    if (!account)
        return QString();
    const QString path = AccountFile(*account);
    if (path.isEmpty())
        return QString();
    QJsonObject object;
    bool oldForm = false;
    if (!LoadAccountFile(path, *account, object, oldForm))
        return QString();
    // The rewrite is a bonus: if it fails, the key just read is still returned, and the next call
    // finds the old form and tries again.
    if (oldForm && !StoreAccountFile(path, *account, object))
        LogHub::Log(QStringLiteral("RemoveBG::AccountSaver: cannot write ") + path + QStringLiteral(" in the protected form"),
                    false);
    return object.value(kKeyMember).toString();
}

bool SaveApiKey(const QString& key, UserInfo* account)
{
    if (!account)
        return false;
    const QString path = AccountFile(*account);
    QJsonObject object;
    bool oldForm = false;
    if (path.isEmpty() || !LoadAccountFile(path, *account, object, oldForm))
        return false;
    // Inserting replaces an earlier key, while other members of a loaded object stay. An empty key
    // is stored like any other and reads back the same as no key.
    object.insert(kKeyMember, key);
    return StoreAccountFile(path, *account, object);
}

// The file is kept, holding an object without the key, and is even created if it was missing. Its
// presence then keeps MoveKeyFromOldFile from bringing the removed key back out of the shared
// file.
bool RemoveApiKey(UserInfo* account)
{
    if (!account)
        return false;
    const QString path = AccountFile(*account);
    QJsonObject object;
    bool oldForm = false;
    if (path.isEmpty() || !LoadAccountFile(path, *account, object, oldForm))
        return false;
    object.remove(kKeyMember);
    return StoreAccountFile(path, *account, object);
}

void MoveKeyFromOldFile(UserInfo* account)
{
    if (!account)
        return;
    const QString oldPath = DataPaths::RemoveBgKeysFile();
    const QString path = AccountFile(*account);
    // Nothing is moved when both paths name the same file, and an existing account file wins over
    // the shared one, so a newer key is never overwritten by an old one.
    if (path.isEmpty() || path == oldPath || !QFileInfo::exists(oldPath) || QFileInfo::exists(path))
        return;
    QJsonObject old;
    if (!ReadOldFile(old))
        return;
    const QString member = OldMemberText(*account);
    // The member's name is also the text its value was encrypted under: for the alias "a1" the
    // value of "a1" is decrypted with "a1".
    const QString key = member.isEmpty() ? QString() : DecryptMember(old.value(member).toString(), member);
    QJsonObject object;
    // Without a key an empty object is still stored, so later calls stop at the check for an
    // existing account file.
    if (!key.isEmpty())
        object.insert(kKeyMember, key);
    // The account file must be written before the member leaves the shared file. An interruption
    // between the two steps leaves the key in both places instead of in neither.
    if (!StoreAccountFile(path, *account, object)) {
        LogHub::LogCString("RemoveBG::AccountSaver: failed to move API key from old file to new file", false);
        return;
    }
    old.remove(member);
    // With members "a1" and "b2", moving "a1" rewrites the file with "b2" alone; moving "b2" later
    // empties the object and the file is deleted.
    const bool done = old.isEmpty() ? QFile::remove(oldPath) : WriteKeyFile(oldPath, QString(), old);
    if (!done)
        LogHub::Log(QStringLiteral("RemoveBG::AccountSaver: cannot update the old key file ") + oldPath, false);
}

} // namespace AccountSaver
} // namespace RemoveBG
