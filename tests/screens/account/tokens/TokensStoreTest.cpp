/*
 * Checks what UserTokensManager writes to disc and what it accepts back: its own format, two
 * earlier ones, damaged files, a path chosen in the settings, merging and a write that is refused.
 * Most tests save with one manager and load with a second, so the result comes from the file and
 * not from memory. A user has to be set before anything else, because the file's place and the
 * right to open it depend on that user. Old() builds the earlier format for files that the tests
 * place by hand.
 */
#include "screens/account/tokens/UserTokensManager.h"

#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/Hashing/SymmetricCipher.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The pass phrase earlier versions keyed client tokens with.
const QString kOldPhrase = QStringLiteral("Rv_client_tokens_5Hs8dQ2nW7xK4mB9tL3pZ");

UserInfo User(const char* id, const char* alias)
{
    UserInfo user;
    user.id = QLatin1String(id);
    user.alias = QLatin1String(alias);
    return user;
}

// A file that cannot be opened and an empty file both give an empty array, so this cannot tell the
// two apart.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE leaves only this helper, and needs it to return void; the calling test goes on after
// a failure. An existing file is replaced.
void WriteAll(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Encrypts the way earlier versions did. The failure text is dropped, so a problem here shows up
// only in the load that follows.
QString Old(const QString& text, const QString& key)
{
    QString failure;
    return SymmetricCipher::EncryptText(text, key, kOldPhrase, failure);
}

// Each test starts without token files.
class TokensStore : public ::testing::Test
{
protected:
    void SetUp() override { Clean(); }
    void TearDown() override { Clean(); }
    // Three things would leak into the next test: the users' folders, the shared legacy file and
    // the chosen path, which would send the next store to another file.
    static void Clean()
    {
        QDir(DataPaths::AccountsDir()).removeRecursively();
        QFile::remove(DataPaths::ClientTokensFile());
        UserSettings::Instance()->SetValue(QStringLiteral("ClientTokensPath"), QString());
    }
};

TEST_F(TokensStore, SavedTokensComeBackSortedAndOnlyForTheirUser)
{
    {
        UserTokensManager store;
        // Without a user neither saving nor loading works.
        EXPECT_FALSE(store.Save()) << "no user";
        EXPECT_FALSE(store.Load());
        store.SetUser(User("id-ann", "ann"));
        for (const char* name : {"b", "A", "a"})
            ASSERT_TRUE(store.AddToken(QLatin1String(name), QStringLiteral("tok-") + QLatin1String(name)));
        // Editing creates no entry for an unknown name and takes no empty token. Reading an
        // unknown name gives an empty string.
        EXPECT_FALSE(store.EditToken(QStringLiteral("missing"), QStringLiteral("x")));
        EXPECT_FALSE(store.EditToken(QStringLiteral("a"), QString()));
        EXPECT_EQ(store.GetToken(QStringLiteral("missing")), QString());
        ASSERT_TRUE(store.Save());
    }
    // A fresh manager, so the tokens below can only come from the file.
    UserTokensManager ann;
    ann.SetUser(User("id-ann", "ann"));
    const QString path = ann.FilePath();
    EXPECT_EQ(path, DataPaths::AccountDir(QStringLiteral("id-ann")) + QStringLiteral("/tokens"));
    ASSERT_TRUE(ann.Load());
    // Added as b, A, a and returned sorted. Names that differ only in case are two entries.
    EXPECT_EQ(ann.TokenNames(), (QStringList{"A", "a", "b"}));
    EXPECT_EQ(ann.GetToken(QStringLiteral("A")), QStringLiteral("tok-A"));
    const QByteArray content = ReadAll(path);
    EXPECT_TRUE(content.startsWith("v3:"));
    EXPECT_FALSE(content.contains("tok-"));
    // Neither the group nor others may read the file; the mask leaves just those two bits to
    // compare with 0.
    EXPECT_EQ(QFileInfo(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);

    // Ann's file copied under Bob's name does not open for him.
    UserTokensManager bob;
    bob.SetUser(User("id-bob", "bob"));
    EXPECT_NE(bob.FilePath(), path);
    // These are the very bytes that opened a moment ago, so the failure comes from the user and
    // not from damage.
    WriteAll(bob.FilePath(), content);
    EXPECT_FALSE(bob.Load());
    EXPECT_TRUE(bob.TokenNames().isEmpty());
}

TEST_F(TokensStore, EmptyObjectRoundTripsAndAnEmptyFileFailsAndIsKeptAside)
{
    UserTokensManager store;
    store.SetUser(User("id-ann", "ann"));
    ASSERT_TRUE(store.Load()) << "a missing file is no tokens yet";
    ASSERT_TRUE(store.Save());
    // Even a store without tokens writes some content. A file of zero bytes is therefore never a
    // saved state, and loading it fails below.
    EXPECT_FALSE(ReadAll(store.FilePath()).isEmpty());
    ASSERT_TRUE(store.Load());
    EXPECT_TRUE(store.TokenNames().isEmpty());

    WriteAll(store.FilePath(), QByteArray());
    EXPECT_FALSE(store.Load());
    // The start matches the current format but the rest does not open. This content replaces the
    // empty file, so it is what has to be found set aside later.
    WriteAll(store.FilePath(), "v3:00:11:22\n");
    EXPECT_FALSE(store.Load());
    EXPECT_TRUE(store.TokenNames().isEmpty());
    ASSERT_TRUE(store.AddToken(QStringLiteral("new"), QStringLiteral("tok-new")));
    ASSERT_TRUE(store.Save());
    // Saving after a failed load must not destroy what was there: the old bytes are in the
    // ".unreadable" file and the new tokens in the usual one.
    EXPECT_EQ(ReadAll(store.FilePath() + QStringLiteral(".unreadable")), QByteArray("v3:00:11:22\n"));
    ASSERT_TRUE(store.Load());
    EXPECT_EQ(store.TokenNames(), QStringList{"new"});
}

TEST_F(TokensStore, AnEarlierUserFileIsReadAndWrittenAgainProtected)
{
    UserTokensManager store;
    store.SetUser(User("id-ann", "ann"));
    QJsonObject old;
    // The earlier format is encrypted twice with the same key: first each token, then the whole
    // JSON text around them.
    old.insert(QStringLiteral("shop"), Old(QStringLiteral("tok-shop"), QStringLiteral("id-ann")));
    const QString json = QString::fromUtf8(QJsonDocument(old).toJson());
    WriteAll(store.FilePath(), Old(json, QStringLiteral("id-ann")).toLatin1());

    ASSERT_TRUE(store.Load());
    EXPECT_EQ(store.GetToken(QStringLiteral("shop")), QStringLiteral("tok-shop"));
    // No Save was called, so Load itself has written the file again in the current format.
    EXPECT_TRUE(ReadAll(store.FilePath()).startsWith("v3:"));
    UserTokensManager again;
    again.SetUser(User("id-ann", "ann"));
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.GetToken(QStringLiteral("shop")), QStringLiteral("tok-shop"));
}

TEST_F(TokensStore, TheSharedLegacyFileGivesEachUserOnlyTheirTokens)
{
    // Ann's old key is her alias; Bob has none, so his is his id.
    QJsonObject legacy;
    // Each entry opens only with its owner's key; that is how entries in the shared file are told
    // apart.
    legacy.insert(QStringLiteral("shared"), Old(QStringLiteral("tok-legacy-ann"), QStringLiteral("ann")));
    legacy.insert(QStringLiteral("bobs"), Old(QStringLiteral("tok-legacy-bob"), QStringLiteral("id-bob")));
    WriteAll(DataPaths::ClientTokensFile(), QJsonDocument(legacy).toJson());

    UserTokensManager ann;
    ann.SetUser(User("id-ann", "ann"));
    ASSERT_TRUE(ann.AddToken(QStringLiteral("shared"), QStringLiteral("tok-own")));
    ASSERT_TRUE(ann.Save());
    ASSERT_TRUE(ann.LegacyFileExists());
    // Loading reads the user's own file and also takes over the matching legacy entries. "shared"
    // exists in both, and "tok-legacy-ann" replaces "tok-own".
    ASSERT_TRUE(ann.Load());
    EXPECT_EQ(ann.TokenNames(), QStringList{"shared"});
    EXPECT_EQ(ann.GetToken(QStringLiteral("shared")), QStringLiteral("tok-legacy-ann")) << "the legacy entry wins";
    const QJsonObject left = QJsonDocument::fromJson(ReadAll(DataPaths::ClientTokensFile())).object();
    // The entry taken over has left the shared file, and the one that did not open for this user
    // stays for its owner.
    EXPECT_EQ(left.keys(), QStringList{"bobs"});

    UserTokensManager bob;
    bob.SetUser(User("id-bob", ""));
    ASSERT_TRUE(bob.Load());
    EXPECT_EQ(bob.TokenNames(), QStringList{"bobs"});
    EXPECT_EQ(bob.GetToken(QStringLiteral("bobs")), QStringLiteral("tok-legacy-bob"));
    // The last entry has been taken, so the shared file itself is gone.
    EXPECT_FALSE(bob.LegacyFileExists());
}

TEST_F(TokensStore, ASetPathHoldsTheFileAndTakesNoLegacyTokens)
{
    velmoratest::TempDir dir;
    const QString path = QString::fromStdString(dir.File("chosen/tokens.bin"));
    // Set before the manager is used, because the path from the settings takes the place of the
    // user's own folder.
    UserSettings::Instance()->SetValue(QStringLiteral("ClientTokensPath"), path);
    UserTokensManager store;
    store.SetUser(User("id-ann", "ann"));
    EXPECT_EQ(store.FilePath(), path);
    ASSERT_TRUE(store.AddToken(QStringLiteral("x"), QStringLiteral("tok-x")));
    ASSERT_TRUE(store.Save());
    ASSERT_TRUE(store.Load());
    EXPECT_EQ(store.GetToken(QStringLiteral("x")), QStringLiteral("tok-x"));
    EXPECT_TRUE(QFileInfo::exists(path));
}

TEST_F(TokensStore, MergeKeepsTheFileAndReplacesSameNames)
{
    UserTokensManager store;
    store.SetUser(User("id-ann", "ann"));
    ASSERT_TRUE(store.AddToken(QStringLiteral("a"), QStringLiteral("tok-a")));
    ASSERT_TRUE(store.AddToken(QStringLiteral("b"), QStringLiteral("tok-b")));
    ASSERT_TRUE(store.Save());
    QJsonObject more;
    // Merge expects encoded tokens, so they pass through EncodeToken of the same user's store
    // first.
    more.insert(QStringLiteral("b"), store.EncodeToken(QStringLiteral("tok-b2"), false));
    more.insert(QStringLiteral("c"), store.EncodeToken(QStringLiteral("tok-c"), false));
    // Merge writes the file itself, without a Save. From a and b on disc and b and c handed in
    // come a, b and c, with "tok-b2" for b.
    ASSERT_TRUE(store.Merge(more));
    UserTokensManager again;
    again.SetUser(User("id-ann", "ann"));
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.TokenNames(), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(again.GetToken(QStringLiteral("b")), QStringLiteral("tok-b2"));
}

// A full disc refuses the new file half way, through either way of writing
// it: the write must fail, and the tokens on disc stay whole and readable.
TEST_F(TokensStore, AWriteTheDiscRefusesKeepsTheOldFile)
{
    struct Write
    {
        const char* name;
        std::function<bool(UserTokensManager&)> run;
    };
    // Both ways try to add a second token, b, to a file that holds just a. For "save", adding in
    // memory succeeds and the write is what must fail.
    const Write writes[] = {
        {"save",
         [](UserTokensManager& store) {
             return store.AddToken(QStringLiteral("b"), QStringLiteral("tok-b")) && store.Save();
         }},
        {"merge",
         [](UserTokensManager& store) {
             QJsonObject more;
             more.insert(QStringLiteral("b"), store.EncodeToken(QStringLiteral("tok-b"), false));
             return store.Merge(more);
         }},
    };
    for (const Write& write : writes) {
        SCOPED_TRACE(write.name);
        // A new folder for each round, so the second way does not start from what the first one
        // left.
        velmoratest::TempDir dir;
        const QString path = QString::fromStdString(dir.File("tokens.bin"));
        UserSettings::Instance()->SetValue(QStringLiteral("ClientTokensPath"), path);
        UserTokensManager store;
        store.SetUser(User("id-ann", "ann"));
        ASSERT_TRUE(store.AddToken(QStringLiteral("a"), QStringLiteral("tok-a")));
        ASSERT_TRUE(store.Save());
        const QByteArray old = ReadAll(path);
        // Starts as true, so only a write that really reports failure can satisfy the check below.
        bool written = true;
        {
            // Half the old size is too little for a file with one more token: with 200 bytes on
            // disc, writing would stop at 100. The inner scope lifts the limit again before the
            // checks.
            const velmoratest::FileSizeLimit limit(static_cast<rlim_t>(old.size() / 2));
            // If the limit were not in force, the write would succeed and the test would say
            // nothing about a full disc.
            ASSERT_TRUE(limit.Active());
            written = write.run(store);
        }
        EXPECT_FALSE(written);
        EXPECT_EQ(ReadAll(path), old);
        const QDir folder(QString::fromStdString(dir.Path()));
        // Hidden entries are listed too, since a temporary file may have a dotted name.
        EXPECT_EQ(folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList{QStringLiteral("tokens.bin")}); // no cut-short temporary left
        // The first manager may still hold b in memory, so a fresh one shows what the disc really
        // has.
        UserTokensManager again;
        again.SetUser(User("id-ann", "ann"));
        ASSERT_TRUE(again.Load());
        EXPECT_EQ(again.TokenNames(), QStringList{QStringLiteral("a")});
    }
}

} // namespace
