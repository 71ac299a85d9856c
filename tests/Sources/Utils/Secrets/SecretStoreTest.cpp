/*
 * Checks how a proxy password is stored encrypted under a key that lives in a file of its own.
 * SecretStoreKey reads or creates that file, SecretStoreForm turns a password and a key into text
 * of the form "v2:salt:cipher:tag" and back, and SecretStore joins the two and ties the result to
 * the proxy user's name. Failed reads give an empty result together with a failure text. Two
 * earlier forms must stay readable: plain hex encrypted under the user name, and a "v2" value
 * whose keys leave the user name out.
 */
#include "Sources/Utils/Secrets/SecretStore.h"
#include "Sources/Utils/Secrets/SecretStoreForm.h"
#include "Sources/Utils/Secrets/SecretStoreKey.h"
#include "Sources/Utils/Hashing/Digest.h"
#include "Sources/Utils/Hashing/SymmetricCipher.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <thread>

namespace {

QString PathIn(const velmoratest::TempDir& dir, const char* name)
{
    return QString::fromStdString(dir.File(name));
}

// Permission bits only, without the file type. A file that cannot be examined gives 0, which never
// equals the expected 0600.
unsigned Mode(const QString& path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? (info.st_mode & 0777) : 0;
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A key of the right length made of one repeated byte, so different letters give different keys.
QByteArray Key(char fill)
{
    return QByteArray(SecretStoreKey::kSize, fill);
}

TEST(SecretStoreKey, CreatedOnceOwnerOnlyAndKept)
{
    velmoratest::TempDir dir;
    const QString path = PathIn(dir, "data/proxypassword.key");
    QString failure;
    // Read alone does not create a key: with no file it returns nothing and gives a reason.
    EXPECT_TRUE(SecretStoreKey::Read(path, failure).isEmpty());
    EXPECT_FALSE(failure.isEmpty());

    failure.clear();
    // The test never makes the "data" folder itself; creating the key has to provide it.
    const QByteArray key = SecretStoreKey::ReadOrCreate(path, failure);
    ASSERT_EQ(key.size(), SecretStoreKey::kSize) << failure.toStdString();
    EXPECT_EQ(Mode(path), 0600u);
    // The second call must return the stored key. A new one would make every password stored under
    // the old key unreadable.
    EXPECT_EQ(SecretStoreKey::ReadOrCreate(path, failure), key);
    // Nothing but the key is left in the folder.
    EXPECT_EQ(QDir(PathIn(dir, "data")).entryList(QDir::Files | QDir::Hidden), QStringList({"proxypassword.key"}));
}

TEST(SecretStoreKey, ReadableByOthersIsMadeOwnerOnly)
{
    velmoratest::TempDir dir;
    const QString path = PathIn(dir, "proxypassword.key");
    WriteFile(path, Key('k'));
    // Sets the mode outright, because the mode of a newly written file depends on the umask.
    // Reading then has to narrow 0644 to 0600 and still return the key.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
    QString failure;
    EXPECT_EQ(SecretStoreKey::Read(path, failure), Key('k'));
    EXPECT_EQ(Mode(path), 0600u);
}

TEST(SecretStoreKey, FileWithoutAKeyIsReplaced)
{
    velmoratest::TempDir dir;
    const QString path = PathIn(dir, "proxypassword.key");
    // Five bytes are not a key. Read reports this and leaves it at that, while ReadOrCreate puts a
    // new key in the file's place.
    WriteFile(path, "short");
    QString failure;
    EXPECT_TRUE(SecretStoreKey::Read(path, failure).isEmpty());
    const QByteArray key = SecretStoreKey::ReadOrCreate(path, failure);
    EXPECT_EQ(key.size(), SecretStoreKey::kSize);
    EXPECT_EQ(SecretStoreKey::Read(path, failure), key);
    EXPECT_EQ(Mode(path), 0600u);
}

TEST(SecretStoreKey, ConcurrentCreatorsAgreeOnOneKey)
{
    // Each round uses a new folder, since creators can only race while no key exists yet.
    for (int round = 0; round < 20; ++round) {
        velmoratest::TempDir dir;
        const QString path = PathIn(dir, "proxypassword.key");
        QByteArray keys[4];
        std::thread threads[4];
        for (int i = 0; i < 4; ++i) {
            // The index is captured by value because the loop goes on changing it. Each thread
            // writes its own array element, so no lock is needed, and the keys are read only after
            // all threads are joined.
            threads[i] = std::thread([&path, &keys, i] {
                QString failure;
                keys[i] = SecretStoreKey::ReadOrCreate(path, failure);
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        for (const QByteArray& key : keys)
            ASSERT_EQ(key, keys[0]);
        // Agreement among the threads is not enough: the file must hold that same key, or later
        // reads would differ from what they were given.
        QString failure;
        ASSERT_EQ(SecretStoreKey::Read(path, failure), keys[0]);
    }
}

TEST(SecretStoreForm, RoundTripAndKeyMismatchReported)
{
    // Contains a colon, which also separates the parts of the stored form, and characters outside
    // ASCII. Both must come back unchanged.
    const QString password = QStringLiteral("p\u00e4ss:word;\u2603");
    QString failure;
    const QString stored = SecretStoreForm::Encode(password, Key('a'), failure);
    ASSERT_TRUE(SecretStoreForm::IsCurrentForm(stored)) << failure.toStdString();
    EXPECT_EQ(SecretStoreForm::Decode(stored, Key('a'), failure), password);
    EXPECT_TRUE(failure.isEmpty());

    // Another key gives an empty result and a message, not garbled text, because the tag no longer
    // matches.
    EXPECT_EQ(SecretStoreForm::Decode(stored, Key('b'), failure), QString());
    EXPECT_EQ(failure, QStringLiteral("The stored password was stored under another key or proxy user"));
}

TEST(SecretStoreForm, MalformedValuesAreRejected)
{
    QString failure;
    const QString good = SecretStoreForm::Encode(QStringLiteral("secret"), Key('a'), failure);
    const QStringList parts = good.split(QLatin1Char(':'));
    // The parts are indexed up to 3 below, so any other count must end the test here.
    ASSERT_EQ(parts.size(), 4);
    // In order: the prefix alone, no tag, a fifth part, a salt in capitals, a salt of 30 digits
    // instead of 32, an empty cipher, an odd number of cipher digits, a tag of full length ending
    // in two characters that are not hex, and a very long value without separators.
    const QStringList malformed = {
        QStringLiteral("v2:"),
        parts.mid(0, 3).join(QLatin1Char(':')),
        good + QStringLiteral(":00"),
        QStringList{parts[0], parts[1].toUpper(), parts[2], parts[3]}.join(QLatin1Char(':')),
        QStringList{parts[0], parts[1].left(30), parts[2], parts[3]}.join(QLatin1Char(':')),
        QStringList{parts[0], parts[1], QString(), parts[3]}.join(QLatin1Char(':')),
        QStringList{parts[0], parts[1], parts[2] + QStringLiteral("0"), parts[3]}.join(QLatin1Char(':')),
        QStringList{parts[0], parts[1], parts[2], parts[3].left(62) + QStringLiteral("zz")}.join(QLatin1Char(':')),
        QStringLiteral("v2:") + QString(20000, QLatin1Char('0')),
    };
    for (const QString& value : malformed) {
        // Cleared for each value, so that a message from the one before cannot pass for this
        // one's.
        failure.clear();
        EXPECT_EQ(SecretStoreForm::Decode(value, Key('a'), failure), QString()) << value.left(80).toStdString();
        EXPECT_FALSE(failure.isEmpty()) << value.left(80).toStdString();
    }
}

TEST(SecretStoreForm, LegacyValueDecodesUnderTheUserName)
{
    const QString password = QStringLiteral("legacy \u00fc");
    const std::string cipher = SymmetricCipher::EncryptBytes(password.toUtf8().toStdString(), "alice");
    const QString legacy = QString::fromLatin1(QByteArray::fromStdString(cipher).toHex());
    // The old form has no prefix, salt or tag, only two hex digits per byte. Here 7 ASCII
    // characters and a two-byte umlaut make 9 bytes, so 18 digits.
    EXPECT_EQ(legacy.size(), 2 * password.toUtf8().size());
    EXPECT_FALSE(SecretStoreForm::IsCurrentForm(legacy));

    QString failure;
    EXPECT_EQ(SecretStoreForm::DecodeLegacy(legacy, QStringLiteral("alice"), failure), password);
    // Capital hex digits are accepted here, unlike in the keyed form.
    EXPECT_EQ(SecretStoreForm::DecodeLegacy(legacy.toUpper(), QStringLiteral("alice"), failure), password);
    // Another user name gives other bytes of the same length: the old form
    // cannot tell.
    EXPECT_NE(SecretStoreForm::DecodeLegacy(legacy, QStringLiteral("bob"), failure), password);
    // Three digits cannot form whole bytes, which is an error that even this form can detect.
    EXPECT_EQ(SecretStoreForm::DecodeLegacy(QStringLiteral("abc"), QStringLiteral("alice"), failure), QString());
    EXPECT_FALSE(failure.isEmpty());
}

TEST(SecretStore, EncodeAndDecodeThroughTheKeyFile)
{
    velmoratest::TempDir dir;
    const QString keyFile = PathIn(dir, "proxypassword.key");
    // An empty password is stored as empty text, and no key file is made for it.
    EXPECT_EQ(SecretStore::EncodeWithKeyFile(QString(), QStringLiteral("alice"), keyFile), QString());
    EXPECT_FALSE(QFile::exists(keyFile));

    const QString stored = SecretStore::EncodeWithKeyFile(QStringLiteral("secret"), QStringLiteral("alice"), keyFile);
    QString failure;
    // Starts as true, so the later check proves that the call itself set it to false.
    bool legacy = true;
    EXPECT_EQ(SecretStore::DecodeWithKeyFile(stored, QStringLiteral("alice"), keyFile, failure, legacy),
              QStringLiteral("secret"));
    EXPECT_FALSE(legacy);

    // Another proxy user cannot read it, nor can anyone without the key file.
    EXPECT_EQ(SecretStore::DecodeWithKeyFile(stored, QStringLiteral("bob"), keyFile, failure, legacy), QString());
    EXPECT_FALSE(failure.isEmpty());
    // With the key file gone, even the right user name no longer opens the stored value.
    ASSERT_TRUE(QFile::remove(keyFile));
    failure.clear();
    EXPECT_EQ(SecretStore::DecodeWithKeyFile(stored, QStringLiteral("alice"), keyFile, failure, legacy), QString());
    EXPECT_FALSE(failure.isEmpty());
}

TEST(SecretStore, UnwritableKeyFolderGivesAnEmptyStoredForm)
{
    velmoratest::TempDir dir;
    const QString blocker = PathIn(dir, "file");
    WriteFile(blocker, "not a folder");
    // The parent of the key path is a regular file, so no folder can be made there whatever rights
    // the test runs with. Encoding then returns nothing rather than the password in some other
    // form.
    EXPECT_EQ(SecretStore::EncodeWithKeyFile(QStringLiteral("secret"), QStringLiteral("alice"), blocker + QStringLiteral("/key")),
              QString());
}

TEST(SecretStore, EarlierUserlessKeyedValueIsStillReadAndMarkedForRewriting)
{
    velmoratest::TempDir dir;
    const QString keyFile = PathIn(dir, "proxypassword.key");
    QString failure;
    const QByteArray key = SecretStoreKey::ReadOrCreate(keyFile, failure);
    ASSERT_FALSE(key.isEmpty()) << failure.toStdString();
    // The "v2" form as earlier versions wrote it: no user name in the keys.
    const std::string salt(16, 's');
    // The label, key and salt form the cipher key, while the tag key has its own label and no
    // salt; the tag covers salt and cipher together. These labels and their order belong to the
    // stored format: if the reading side changed them, such values could no longer be opened.
    const std::string cipher = SymmetricCipher::EncryptBytes("older", "proxy-password-cipher:" + key.toStdString() + salt);
    std::string digestFailure;
    const std::string tag = Digest::HmacSha256(salt + cipher, "proxy-password-tag:" + key.toStdString(), digestFailure);
    const auto hex = [](const std::string& bytes) { return QString::fromLatin1(QByteArray::fromStdString(bytes).toHex()); };
    const QString v2 = QStringLiteral("v2:") + hex(salt) + ":" + hex(cipher) + ":" + hex(tag);

    bool legacy = false;
    EXPECT_EQ(SecretStore::DecodeWithKeyFile(v2, QStringLiteral("alice"), keyFile, failure, legacy),
              QStringLiteral("older"));
    // The prefix is that of the current form, so it alone does not tell the two apart; the flag
    // tells the caller to store the value again.
    EXPECT_TRUE(legacy);
}

} // namespace

namespace {

TEST(SecretStore, AFlippedDigitOpensToNothingAndLeavesTheKeyAlone)
{
    velmoratest::TempDir dir;
    const QString keyFile = PathIn(dir, "proxypassword.key");
    const QString stored = SecretStore::EncodeWithKeyFile(QStringLiteral("t0ken"), QStringLiteral("ann"), keyFile);
    ASSERT_TRUE(SecretStore::IsKeyedForm(stored));
    QFile key(keyFile);
    ASSERT_TRUE(key.open(QIODevice::ReadOnly));
    // The key bytes are kept for comparison, as a failed decode must not replace the key: all
    // other values stored under it would be lost.
    const QByteArray keyBefore = key.readAll();
    key.close();

    QStringList parts = stored.split(QLatin1Char(':'));
    // Changes the first cipher digit to another valid one: 0 becomes 1 and anything else becomes
    // 0, so "a" turns into "0". The text stays well formed, which leaves the tag to reveal the
    // change.
    parts[2][0] = parts[2][0] == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
    QString failure;
    bool earlier = false;
    EXPECT_EQ(SecretStore::DecodeWithKeyFile(parts.join(QLatin1Char(':')), QStringLiteral("ann"), keyFile, failure, earlier),
              QString());
    EXPECT_FALSE(failure.isEmpty());
    ASSERT_TRUE(key.open(QIODevice::ReadOnly));
    EXPECT_EQ(key.readAll(), keyBefore);
    EXPECT_EQ(Mode(keyFile), 0600u);
}

} // namespace
