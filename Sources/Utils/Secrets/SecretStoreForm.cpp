/*
 * Turns a secret into its stored text and back, using a key the caller supplies. Encoding encrypts
 * first and then computes a tag over salt and cipher; decoding goes the other way and decrypts
 * only after shape and tag have passed. Both derive their key strings through the same helpers, so
 * a change to one of these makes existing values unreadable. Failures come back as an empty text
 * with the reason in failure.
 */
#include "Sources/Utils/Secrets/SecretStoreForm.h"

#include "Sources/Utils/Hashing/Digest.h"
#include "Sources/Utils/Hashing/SymmetricCipher.h"

#include <QRandomGenerator>
#include <QStringList>

#include <string>

namespace SecretStoreForm {

namespace {

const QString kPrefix = QStringLiteral("v3");
const QString kUnboundPrefix = QStringLiteral("v2");
// Sizes in bytes; in the stored hex they double, to 32 characters of salt and 64 of tag.
const int kSaltSize = 16;
const int kTagSize = 32;
// Far beyond any password; bounds the work on a corrupted settings value.
const int kMaxStoredLength = 16384;

// Four 32-bit words make the 16 bytes. system() draws on the operating system's generator, not on
// a seeded sequence.
QByteArray RandomSalt()
{
    quint32 words[kSaltSize / sizeof(quint32)];
    QRandomGenerator::system()->fillRange(words);
    return QByteArray(reinterpret_cast<const char*>(words), kSaltSize);
}

// The user name is length-prefixed, so no two (user, salt) pairs give one
// key string. The "v2" form binds no user.
std::string UserPart(const QString* user)
{
    if (!user)
        return std::string();
    const std::string bytes = user->toUtf8().toStdString();
    return std::to_string(bytes.size()) + ":" + bytes;
}

// The leading label differs from the one in TagKey, so encryption and tag never share a key
// string. The salt is part of it, so the same password stored twice is encrypted under two
// different key strings.
std::string CipherKeyString(const QByteArray& key, const QByteArray& salt, const QString* user)
{
    return "proxy-password-cipher:" + key.toStdString() + UserPart(user) + salt.toStdString();
}

// The salt is not needed here because it is part of the data the tag covers.
std::string TagKey(const QByteArray& key, const QString* user)
{
    return "proxy-password-tag:" + key.toStdString() + UserPart(user);
}

// QByteArray::fromHex skips characters that are not hex, so they must be refused before Unhex. An
// empty text passes; Decode tests the lengths itself.
bool IsLowerHex(const QString& text)
{
    if (text.size() % 2 != 0)
        return false;
    for (const QChar c : text) {
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
            return false;
    }
    return true;
}

// Collects the differences of all bytes instead of stopping at the first, so the time taken does
// not tell where two tags part.
bool SameBytes(const std::string& first, const std::string& second)
{
    if (first.size() != second.size())
        return false;
    unsigned char difference = 0;
    for (size_t i = 0; i < first.size(); ++i)
        difference |= static_cast<unsigned char>(first[i] ^ second[i]);
    return difference == 0;
}

QString Hex(const std::string& bytes)
{
    return QString::fromLatin1(QByteArray::fromStdString(bytes).toHex());
}

std::string Unhex(const QString& hex)
{
    return QByteArray::fromHex(hex.toLatin1()).toStdString();
}

} // namespace

bool IsCurrentForm(const QString& stored)
{
    return stored.startsWith(kPrefix + QLatin1Char(':'));
}

bool IsKeyedForm(const QString& stored)
{
    return IsCurrentForm(stored) || stored.startsWith(kUnboundPrefix + QLatin1Char(':'));
}

QString Encode(const QString& password, const QByteArray& key, QString& failure, const QString& user)
{
    const QByteArray salt = RandomSalt();
    // The user is passed even when empty: it then adds "0:" to the key string, which still differs
    // from the unbound form that adds nothing.
    const std::string cipher =
        SymmetricCipher::EncryptBytes(password.toUtf8().toStdString(), CipherKeyString(key, salt, &user));
    if (cipher.empty()) {
        failure = QString::fromStdString(SymmetricCipher::LastError());
        return QString();
    }
    std::string digestFailure;
    const std::string tag = Digest::HmacSha256(salt.toStdString() + cipher, TagKey(key, &user), digestFailure);
    if (tag.empty()) {
        failure = QString::fromStdString(digestFailure);
        return QString();
    }
    return QStringList{kPrefix, Hex(salt.toStdString()), Hex(cipher), Hex(tag)}.join(QLatin1Char(':'));
}

QString Decode(const QString& stored, const QByteArray& key, QString& failure, const QString& user)
{
    // The length is tested before splitting; an overlong value becomes an empty list and fails the
    // count of four parts below.
    const QStringList parts = stored.size() <= kMaxStoredLength ? stored.split(QLatin1Char(':')) : QStringList();
    if (parts.size() != 4 || (parts[0] != kPrefix && parts[0] != kUnboundPrefix) || !IsLowerHex(parts[1]) || !IsLowerHex(parts[2])
        || !IsLowerHex(parts[3]) || parts[1].size() != 2 * kSaltSize || parts[2].isEmpty()
        || parts[3].size() != 2 * kTagSize) {
        failure = QStringLiteral("The stored password is malformed");
        return QString();
    }
    // Null selects the form without a user. The prefix is not under the tag, but swapping it
    // changes the tag's key string, so a "v3" value relabelled "v2" fails the comparison.
    const QString* boundUser = parts[0] == kPrefix ? &user : nullptr;
    const std::string salt = Unhex(parts[1]);
    const std::string cipher = Unhex(parts[2]);
    std::string digestFailure;
    const std::string tag = Digest::HmacSha256(salt + cipher, TagKey(key, boundUser), digestFailure);
    if (tag.empty()) {
        failure = QString::fromStdString(digestFailure);
        return QString();
    }
    // Has to come before decryption: CFB turns any bytes under any key into some output without an
    // error. Another key, another user and a changed salt or cipher all end here.
    if (!SameBytes(tag, Unhex(parts[3]))) {
        failure = QStringLiteral("The stored password was stored under another key or proxy user");
        return QString();
    }
    const std::string plain =
        SymmetricCipher::DecryptBytes(cipher, CipherKeyString(key, QByteArray::fromStdString(salt), boundUser));
    // An empty result counts as failure, which fits because Encode is meant for non-empty
    // passwords.
    if (plain.empty()) {
        failure = QString::fromStdString(SymmetricCipher::LastError());
        return QString();
    }
    return QString::fromUtf8(plain.data(), static_cast<int>(plain.size()));
}

QString DecodeLegacy(const QString& stored, const QString& proxyUser, QString& failure)
{
    // Lower-casing first lets upper-case hex digits through in this form, unlike in Decode.
    if (stored.size() > kMaxStoredLength || !IsLowerHex(stored.toLower())) {
        failure = QStringLiteral("The stored password is malformed");
        return QString();
    }
    const std::string plain = SymmetricCipher::DecryptBytes(Unhex(stored), proxyUser.toUtf8().toStdString());
    // This form has no tag to compare, so the outcome is judged by the cipher's error text, and an
    // empty result without an error is accepted.
    const std::string error = SymmetricCipher::LastError();
    if (!error.empty()) {
        failure = QString::fromStdString(error);
        return QString();
    }
    return QString::fromUtf8(plain.data(), static_cast<int>(plain.size()));
}

} // namespace SecretStoreForm
