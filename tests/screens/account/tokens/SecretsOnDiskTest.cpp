// Every password and token handed to the account stores is looked for in
// the whole data folder and the log file afterwards, as typed, as hex, as
// Base64 and in the stores' earlier hex forms: none may be there.
#include "screens/account/SavedAccounts.h"
#include "screens/account/tokens/UserTokensManager.h"

#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"
#include "Sources/Utils/Hashing/SymmetricCipher.h"
#include "Sources/Utils/LogFile/LogFileManager.h"
#include "Sources/Utils/Secrets/SecretStore.h"
#include "tests/Module/Cloud/Common/CloudTestEnvironment.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Lists the byte strings a secret could be recognised by: four plain forms, then one for each pair
// of old key and phrase. Three keys give 4 + 3 x 2 = 10 forms. The secret must not be empty, since
// an empty form would count as found in any file.
QList<QByteArray> Forms(const QString& secret, const QStringList& oldKeys)
{
    const QByteArray bytes = secret.toUtf8();
    QList<QByteArray> forms{bytes, bytes.toHex(), bytes.toHex().toUpper(), bytes.toBase64()};
    for (const QString& key : oldKeys) {
        for (const char* phrase : {"Rv_saved_accounts_7Kq2mW9xT4bN8pL3vZ6cH1", "Rv_client_tokens_5Hs8dQ2nW7xK4mB9tL3pZ"}) {
            QString failure;
            forms.append(SymmetricCipher::EncryptText(secret, key, QLatin1String(phrase), failure).toLatin1());
        }
    }
    return forms;
}

TEST(SecretsOnDisk, NoPasswordOrTokenIsWrittenOrLoggedReadably)
{
    const QString logPath = velmoratest::SuiteDataHome() + QStringLiteral("/secrets-test.log");
    // The log lies inside the data folder, so the walk over that folder reaches it too.
    ASSERT_TRUE(LogFileManager::Instance()->Open(logPath));

    const QString password = QStringLiteral("Pw-9f8e7d6c5b");
    const QString jwt = QStringLiteral("eyJhbGciOiJIUzI1NiJ9.own-jwt-4711");
    const QString clientToken = QStringLiteral("client-token-0815-xyz");
    const QString editedToken = QStringLiteral("client-token-edited-4242");

    SavedAccounts accounts(FixedDataPaths::AccountsFile());
    accounts.AddUser(QStringLiteral("ann@example.org"));
    accounts.SetCredentials(QStringLiteral("ann@example.org"), password, jwt);
    ASSERT_TRUE(accounts.Save());
    // A second object reads the password back from disc. Without this proof that it was stored,
    // not finding it in the files would mean nothing.
    SavedAccounts reread(FixedDataPaths::AccountsFile());
    reread.Load();
    ASSERT_EQ(reread.GetPassword(), password);

    UserInfo user;
    user.id = QStringLiteral("id-ann");
    user.alias = QStringLiteral("ann");
    UserTokensManager tokens;
    tokens.SetUser(user);
    ASSERT_TRUE(tokens.AddToken(QStringLiteral("Shop"), clientToken));
    ASSERT_TRUE(tokens.Save());
    ASSERT_TRUE(tokens.EditToken(QStringLiteral("Shop"), editedToken));
    // The second save replaces the first token. Both are searched for later, so a leftover of the
    // old value would be noticed as well.
    ASSERT_TRUE(tokens.Save());
    // Failures log too: a value that does not open and a file of another user.
    UserInfo bob;
    bob.id = QStringLiteral("id-bob");
    UserTokensManager other;
    other.SetUser(bob);
    // QFile::copy makes no folders, so the other user's folder has to exist first.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(other.FilePath()).absolutePath()));
    ASSERT_TRUE(QFile::copy(tokens.FilePath(), other.FilePath()));
    EXPECT_FALSE(other.Load());
    // Encoded for one user and decoded for another: the result is an empty string, not the token.
    EXPECT_EQ(other.DecodeToken(tokens.EncodeToken(clientToken, false), false), QString());
    // Closed before the walk, so that the log is read in its final state.
    LogFileManager::Instance()->Close();

    // The address, the id and the alias are each tried as the key of the earlier forms.
    const QStringList oldKeys{QStringLiteral("ann@example.org"), QStringLiteral("id-ann"), QStringLiteral("ann")};
    QList<QPair<QString, QByteArray>> files;
    QDirIterator it(velmoratest::SuiteDataHome(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            files.append({file.fileName(), file.readAll()});
    }
    // An empty or half-filled folder would pass the search below without proving anything, hence
    // the lower bound.
    ASSERT_GE(files.size(), 4) << "accounts, two token files, key file and log";
    bool sawLog = false;
    for (const auto& file : files) {
        // The paths compare equal as text because both start from the same SuiteDataHome() string.
        sawLog = sawLog || file.first == logPath;
        for (const QString& secret : {password, jwt, clientToken, editedToken}) {
            // With four secrets of ten forms, this makes 40 searches in each file.
            for (const QByteArray& form : Forms(secret, oldKeys))
                EXPECT_FALSE(file.second.contains(form)) << file.first.toStdString() << " holds " << form.toStdString();
        }
    }
    EXPECT_TRUE(sawLog);
}

} // namespace
