#include "Module/Cloud/Common/Proxy.h"
#include "Sources/Utils/Secrets/SecretStoreKey.h"
#include "Sources/Utils/Hashing/SymmetricCipher.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "tests/Module/Cloud/Common/CloudTestEnvironment.h"
#include "tests/support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkProxy>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

const QString kUser = QStringLiteral("ProxyUser");
const QString kPassword = QStringLiteral("ProxyPassword");

QString Stored()
{
    return UserSettings::Instance()->GetString(kPassword, QString());
}

// The form earlier versions wrote: the cipher under the user name, as hex.
QString LegacyForm(const QString& password, const QString& user)
{
    const std::string cipher =
        SymmetricCipher::EncryptBytes(password.toUtf8().toStdString(), user.toUtf8().toStdString());
    return QString::fromLatin1(QByteArray::fromStdString(cipher).toHex());
}

class ProxyPasswordSetting : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(UserSettings::Instance()->SetValue(kUser, QStringLiteral("proxy-admin")));
        velmoratest::TakeLogLines();
    }
};

TEST_F(ProxyPasswordSetting, RoundTripInTheProtectedForm)
{
    const QString password = QStringLiteral("s3cr\u00e9t p\u00e4ss");
    ASSERT_TRUE(Proxy::SetPassword(password));
    const QString stored = Stored();
    EXPECT_TRUE(stored.startsWith(QLatin1String("v3:"))) << stored.toStdString();
    EXPECT_NE(stored, LegacyForm(password, QStringLiteral("proxy-admin")));
    EXPECT_FALSE(stored.contains(QString::fromLatin1(password.toUtf8().toHex())));

    QString failure = QStringLiteral("untouched");
    EXPECT_EQ(Proxy::Password(&failure), password);
    EXPECT_TRUE(failure.isEmpty());
    EXPECT_EQ(Stored(), stored); // already current: not rewritten

    // The settings file alone does not give the password back: the key sits
    // in an owner-only file of its own.
    QFile settingsFile(UserSettings::Instance()->FilePath());
    ASSERT_TRUE(settingsFile.open(QIODevice::ReadOnly));
    const QByteArray settingsText = settingsFile.readAll();
    EXPECT_FALSE(settingsText.contains(password.toUtf8()));
    struct stat info;
    ASSERT_EQ(::stat(QFile::encodeName(SecretStoreKey::DefaultFile()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_TRUE(SecretStoreKey::DefaultFile().startsWith(velmoratest::SuiteDataHome()));
}

TEST_F(ProxyPasswordSetting, SamePasswordStoredTwiceGivesDifferentTexts)
{
    ASSERT_TRUE(Proxy::SetPassword(QStringLiteral("same")));
    const QString first = Stored();
    ASSERT_TRUE(Proxy::SetPassword(QStringLiteral("same")));
    EXPECT_NE(Stored(), first);
    EXPECT_EQ(Proxy::Password(), QStringLiteral("same"));
}

TEST_F(ProxyPasswordSetting, LegacyValueIsReadAndStoredAgainInTheCurrentForm)
{
    const QString password = QStringLiteral("old-style \u043f\u0430\u0440\u043e\u043b\u044c");
    const QString legacy = LegacyForm(password, QStringLiteral("proxy-admin"));
    ASSERT_EQ(legacy.size(), 2 * password.toUtf8().size());
    ASSERT_TRUE(UserSettings::Instance()->SetValue(kPassword, legacy));

    EXPECT_EQ(Proxy::Password(), password);
    EXPECT_TRUE(Stored().startsWith(QLatin1String("v3:")));
    EXPECT_EQ(Proxy::Password(), password);
}

TEST_F(ProxyPasswordSetting, WithoutAKeyFileNothingIsOverwritten)
{
    const QString legacy = LegacyForm(QStringLiteral("kept"), QStringLiteral("proxy-admin"));
    ASSERT_TRUE(UserSettings::Instance()->SetValue(kPassword, legacy));
    // A folder where the key file belongs: no key can be stored.
    ASSERT_TRUE(QDir().mkpath(SecretStoreKey::DefaultFile()));

    EXPECT_FALSE(Proxy::SetPassword(QStringLiteral("new")));
    EXPECT_EQ(Stored(), legacy);
    EXPECT_EQ(Proxy::Password(), QStringLiteral("kept"));
    EXPECT_EQ(Stored(), legacy);
    EXPECT_TRUE(velmoratest::TakeLogLines().filter(QStringLiteral("new")).isEmpty());
}

TEST_F(ProxyPasswordSetting, EmptyPasswordOrUserGivesNothing)
{
    ASSERT_TRUE(Proxy::SetPassword(QString()));
    EXPECT_EQ(Stored(), QString());
    EXPECT_EQ(Proxy::Password(), QString());

    ASSERT_TRUE(Proxy::SetPassword(QStringLiteral("secret")));
    ASSERT_TRUE(UserSettings::Instance()->SetValue(kUser, QString()));
    EXPECT_EQ(Proxy::Password(), QString());
}

TEST_F(ProxyPasswordSetting, UnreadableValueIsLoggedWithoutThePassword)
{
    ASSERT_TRUE(Proxy::SetPassword(QStringLiteral("tampered-secret")));
    QString stored = Stored();
    stored[stored.size() - 1] = stored.endsWith(QLatin1Char('0')) ? QLatin1Char('1') : QLatin1Char('0');
    ASSERT_TRUE(UserSettings::Instance()->SetValue(kPassword, stored));

    QString failure;
    EXPECT_EQ(Proxy::Password(&failure), QString());
    EXPECT_FALSE(failure.isEmpty());
    const QStringList lines = velmoratest::TakeLogLines();
    EXPECT_EQ(lines.filter(QStringLiteral("Decoding password error: ")).size(), 1);
    EXPECT_TRUE(lines.filter(QStringLiteral("tampered-secret")).isEmpty());
}

TEST(ApplicationProxy, NeedsAHostAndAPort)
{
    velmoratest::TakeLogLines();
    Proxy::SetApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("proxy.local"), 3128));
    EXPECT_EQ(QNetworkProxy::applicationProxy().hostName(), QStringLiteral("proxy.local"));
    EXPECT_EQ(QNetworkProxy::applicationProxy().port(), 3128);

    Proxy::SetApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("proxy.local"), 0));
    EXPECT_EQ(QNetworkProxy::applicationProxy().type(), QNetworkProxy::NoProxy);
    EXPECT_EQ(velmoratest::TakeLogLines(), QStringList({QStringLiteral("Proxy settings: No proxy")}));
}

TEST_F(ProxyPasswordSetting, PasswordOfOneUserIsNotReadUnderAnother)
{
    ASSERT_TRUE(Proxy::SetUser(QStringLiteral("alice")));
    ASSERT_TRUE(Proxy::SetPassword(QStringLiteral("alice-secret")));
    ASSERT_TRUE(Proxy::SetUser(QStringLiteral("bob")));
    QString failure;
    EXPECT_EQ(Proxy::Password(&failure), QString());
    EXPECT_FALSE(failure.isEmpty());
    ASSERT_TRUE(Proxy::SetUser(QStringLiteral("alice")));
    EXPECT_EQ(Proxy::Password(), QStringLiteral("alice-secret"));
    EXPECT_TRUE(velmoratest::TakeLogLines().filter(QStringLiteral("alice-secret")).isEmpty());
}

TEST_F(ProxyPasswordSetting, EmptyUserGivesNoPasswordAndNoLogLine)
{
    ASSERT_TRUE(Proxy::SetPassword(QStringLiteral("kept")));
    ASSERT_TRUE(Proxy::SetUser(QString()));
    QString failure = QStringLiteral("untouched");
    EXPECT_EQ(Proxy::Password(&failure), QString());
    EXPECT_EQ(failure, QStringLiteral("untouched"));
    EXPECT_TRUE(velmoratest::TakeLogLines().isEmpty());
}

} // namespace
