/*
 * Checks how RemoveBG::AccountSaver keeps one API key per account on disk, and how it takes over
 * keys stored in older forms. The tests build old files with Old and WriteAll, run the saver, then
 * look at both the key it returns and the raw bytes and permissions of the file. The settings,
 * account folders and shared key file outlive a single test, so the fixture clears them before and
 * after each one.
 */
#include "screens/arfactory/removebg/AccountSaver.h"

#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/Hashing/SymmetricCipher.h"
#include "Sources/Utils/RegService/UserInfo.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "tests/Module/Cloud/Common/CloudTestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// The fixed half of the key text earlier versions wrote with.
const QString kOldText = QStringLiteral("Rv_removebg_apikeys_4Tq8zN2wK7mX5bL9pH");

UserInfo User(const char* id, const char* alias, const char* token)
{
    UserInfo user;
    user.id = QLatin1String(id);
    user.alias = QLatin1String(alias);
    user.jwt = QLatin1String(token);
    return user;
}

// Makes a stored key in the older form. The accountText must be the text the saver will later use
// for that account: the alias or token in the shared file, the sign-in token in an account's own
// file.
QString Old(const QString& text, const QString& accountText)
{
    QString failure;
    return SymmetricCipher::EncryptText(text, accountText, kOldText, failure);
}

// A file that can't be opened reads as empty bytes, which also satisfies a check that some text is
// absent. Pair such a check with one that the file exists.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE needs a function returning void, and its failure leaves only this helper, not the
// test that called it.
void WriteAll(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Looks only at read and write bits for group and others: mode 0600 passes, 0640 fails on
// ReadGroup.
bool OwnerOnly(const QString& path)
{
    return (QFileInfo(path).permissions()
            & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther))
           == 0;
}

class RemoveBgKeys : public ::testing::Test
{
protected:
    void SetUp() override { Clean(); }
    void TearDown() override
    {
        Clean();
        // The keys saved for accounts in these tests all start with this text, so one search
        // covers them. Keep the prefix when adding a key, or a logged key goes unnoticed.
        for (const QString& line : velmoratest::TakeLogLines())
            EXPECT_FALSE(line.contains(QStringLiteral("secret-key"))) << line.toStdString();
    }
    static void Clean()
    {
        UserSettings::Instance()->SetValue(QStringLiteral("RemoveBGAPIKeysPath"), QString());
        QDir(DataPaths::AccountsDir()).removeRecursively();
        QFile::remove(DataPaths::RemoveBgKeysFile());
    }
};

TEST_F(RemoveBgKeys, SavedKeyIsProtectedAndOnlyForItsAccount)
{
    UserInfo ann = User("id-ann", "ann", "token-ann");
    UserInfo bob = User("id-bob", "bob", "token-bob");
    // Without a user there is no account to store under: saving reports false and reading gives an
    // empty key.
    EXPECT_FALSE(RemoveBG::AccountSaver::SaveApiKey(QStringLiteral("x"), nullptr));
    EXPECT_TRUE(RemoveBG::AccountSaver::GetApiKey(nullptr).isEmpty());
    ASSERT_TRUE(RemoveBG::AccountSaver::SaveApiKey(QStringLiteral("secret-key-ann"), &ann));
    EXPECT_EQ(RemoveBG::AccountSaver::GetApiKey(&ann), QStringLiteral("secret-key-ann"));

    const QString path = DataPaths::RemoveBgKeysFile(ann.id);
    EXPECT_EQ(path, DataPaths::AccountDir(ann.id) + QStringLiteral("/removebgparameters"));
    EXPECT_TRUE(OwnerOnly(path));
    EXPECT_FALSE(ReadAll(path).contains("secret-key"));

    // A new sign-in token keeps the key; Bob reads nothing from Ann's file.
    ann.jwt = QStringLiteral("token-ann-2");
    EXPECT_EQ(RemoveBG::AccountSaver::GetApiKey(&ann), QStringLiteral("secret-key-ann"));
    // Ann's bytes are copied to the path where Bob's key is looked up, so the empty result comes
    // from the content being tied to her account and not from a missing file.
    WriteAll(DataPaths::RemoveBgKeysFile(bob.id), ReadAll(path));
    EXPECT_TRUE(RemoveBG::AccountSaver::GetApiKey(&bob).isEmpty());

    ASSERT_TRUE(RemoveBG::AccountSaver::RemoveApiKey(&ann));
    EXPECT_TRUE(RemoveBG::AccountSaver::GetApiKey(&ann).isEmpty());
    // Removing a key leaves the file itself in place.
    EXPECT_TRUE(QFileInfo::exists(path));
}

TEST_F(RemoveBgKeys, OldSharedFileMovesMemberByMember)
{
    UserInfo ann = User("id-ann", "ann", "token-ann");
    // With an empty alias, the member in the shared file is found by the token instead, hence the
    // "token-cy" entry below.
    UserInfo noAlias = User("id-cy", "", "token-cy");
    QJsonObject shared;
    shared.insert(QStringLiteral("ann"), Old(QStringLiteral("secret-key-ann"), QStringLiteral("ann")));
    shared.insert(QStringLiteral("token-cy"), Old(QStringLiteral("secret-key-cy"), QStringLiteral("token-cy")));
    const QString oldPath = DataPaths::RemoveBgKeysFile();
    WriteAll(oldPath, QJsonDocument(shared).toJson());

    RemoveBG::AccountSaver::MoveKeyFromOldFile(&ann);
    EXPECT_EQ(RemoveBG::AccountSaver::GetApiKey(&ann), QStringLiteral("secret-key-ann"));
    ASSERT_TRUE(QFileInfo::exists(oldPath)) << "Cy's member is still there";
    // The first move takes out Ann's member alone. The file has to survive it, as Cy's key exists
    // nowhere else yet.
    EXPECT_FALSE(ReadAll(oldPath).contains("\"ann\""));

    RemoveBG::AccountSaver::MoveKeyFromOldFile(&noAlias);
    EXPECT_EQ(RemoveBG::AccountSaver::GetApiKey(&noAlias), QStringLiteral("secret-key-cy"));
    EXPECT_FALSE(QFileInfo::exists(oldPath)) << "deleted after the last move";
    for (const UserInfo* user : {&ann, &noAlias}) {
        const QString path = DataPaths::RemoveBgKeysFile(user->id);
        EXPECT_TRUE(OwnerOnly(path));
        EXPECT_TRUE(ReadAll(path).startsWith("v3:"));
    }
}

TEST_F(RemoveBgKeys, ConfiguredPathIsOneFileWithoutMove)
{
    const QString path = velmoratest::SuiteDataHome() + QStringLiteral("/configured/keys");
    UserSettings::Instance()->SetValue(QStringLiteral("RemoveBGAPIKeysPath"), path);
    UserInfo ann = User("id-ann", "ann", "token-ann");
    QJsonObject shared;
    shared.insert(QStringLiteral("ann"), Old(QStringLiteral("secret-key-ann"), QStringLiteral("ann")));
    WriteAll(path, QJsonDocument(shared).toJson());
    // The whole file is compared byte for byte, so even a rewrite with equal members in another
    // layout would be noticed.
    const QByteArray before = ReadAll(path);
    RemoveBG::AccountSaver::MoveKeyFromOldFile(&ann);
    EXPECT_EQ(ReadAll(path), before) << "no move into the same file";

    ASSERT_TRUE(RemoveBG::AccountSaver::SaveApiKey(QStringLiteral("secret-key-2"), &ann));
    EXPECT_EQ(RemoveBG::AccountSaver::GetApiKey(&ann), QStringLiteral("secret-key-2"));
    // Saving must leave no second file, such as a temporary one, beside the configured file.
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files), QStringList{QStringLiteral("keys")});
    QFile::remove(path);
}

TEST_F(RemoveBgKeys, OldFormAccountFileIsReadAndRewritten)
{
    UserInfo ann = User("id-ann", "ann", "token-ann");
    QJsonObject object;
    object.insert(QStringLiteral("apiKey"), Old(QStringLiteral("secret-key-old"), ann.jwt));
    const QString path = DataPaths::RemoveBgKeysFile(ann.id);
    ASSERT_TRUE(RemoveBG::AccountSaver::WriteKeyFile(path, ann.jwt, object));
    EXPECT_FALSE(ReadAll(path).startsWith("v3:"));

    // This read has a side effect the next checks rely on: it replaces the old form on disk with
    // the "v3:" form.
    EXPECT_EQ(RemoveBG::AccountSaver::GetApiKey(&ann), QStringLiteral("secret-key-old"));
    EXPECT_TRUE(ReadAll(path).startsWith("v3:")) << "rewritten in the protected form";
    EXPECT_TRUE(OwnerOnly(path));
    // The token changes only after that rewrite. The old form was encrypted with the token, while
    // the new one has to be readable without it.
    ann.jwt = QStringLiteral("another-token");
    EXPECT_EQ(RemoveBG::AccountSaver::GetApiKey(&ann), QStringLiteral("secret-key-old"));

    // Unreadable files read as no key.
    WriteAll(path, "not a key file");
    EXPECT_TRUE(RemoveBG::AccountSaver::GetApiKey(&ann).isEmpty());
}

} // namespace
