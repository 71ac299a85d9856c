#include "tests/Sources/Utils/RegService/AccountPeerFixture.h"

#include <QDateTime>
#include <QNetworkProxy>
#include <QProcess>

namespace velmoratest {

const QByteArray AccountPeerTest::kSecret = "JBSWY3DPEHPK3PXPJBSWY3DP";
const QString AccountPeerTest::kAnn = QStringLiteral("ann@x.org");
const QString AccountPeerTest::kAnnPassword = QStringLiteral("Ann-pass-5151");
const QString AccountPeerTest::kTia = QStringLiteral("tia@x.org");
const QString AccountPeerTest::kTiaPassword = QStringLiteral("Tia-pass-7373");

QString OathtoolCode(const QByteArray& base32Secret, qint64 unixSeconds)
{
    QProcess oathtool;
    const QString now =
        QDateTime::fromSecsSinceEpoch(unixSeconds, Qt::UTC).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss 'UTC'"));
    oathtool.start(QStringLiteral("oathtool"),
                   {QStringLiteral("--totp"), QStringLiteral("-b"), QStringLiteral("--now"), now,
                    QString::fromLatin1(base32Secret)});
    if (!oathtool.waitForFinished(120000) || oathtool.exitCode() != 0) {
        ADD_FAILURE() << "oathtool (scripts/install-deps.sh installs it) failed: "
                      << oathtool.readAllStandardError().constData();
        return QString();
    }
    return QString::fromLatin1(oathtool.readAllStandardOutput()).trimmed();
}

void AccountPeerTest::SetUp()
{
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    ASSERT_TRUE(m_peer.Start());
    m_peer.Install();
    Users().SetClock(kClock);

    UsersPeer::Account ann;
    ann.username = kAnn;
    ann.password = kAnnPassword;
    ann.alias = QStringLiteral("ann");
    ann.attributes = QJsonObject{{QStringLiteral("firstName"), QStringLiteral("Ann")},
                                 {QStringLiteral("plan"), QStringLiteral("pro")},
                                 {QStringLiteral("models"), 3}};
    ann.plan = QJsonObject{{QStringLiteral("type"), QStringLiteral("plan")},
                           {QStringLiteral("id"), QStringLiteral("pro")},
                           {QStringLiteral("attributes"),
                            QJsonObject{{QStringLiteral("alias"), QStringLiteral("pro")},
                                        {QStringLiteral("title"), QStringLiteral("Pro")},
                                        {QStringLiteral("level"), 30}}}};
    Users().AddAccount(ann);

    UsersPeer::Account tia;
    tia.username = kTia;
    tia.password = kTiaPassword;
    tia.totpSecret = kSecret;
    tia.attributes = QJsonObject{{QStringLiteral("firstName"), QStringLiteral("Tia")}};
    Users().AddAccount(tia);

    Service().Resume();
    Service().SetCurrentUser(nullptr);
}

void AccountPeerTest::TearDown()
{
    Service().SetCurrentUser(nullptr);
}

SharedUserInfo AccountPeerTest::SignInRecord(const QString& username, const QString& password) const
{
    auto user = std::make_shared<UserInfo>();
    user->username = username;
    user->password = password;
    return user;
}

SharedUserInfo AccountPeerTest::Authorized(const QString& username, const QString& tokenType)
{
    auto user = std::make_shared<UserInfo>();
    user->username = username;
    user->jwt = Users().IssueToken(username);
    user->tokenType = tokenType;
    return user;
}

std::vector<CloudPeer::Request> AccountPeerTest::UsersRequests()
{
    std::vector<CloudPeer::Request> found;
    for (const CloudPeer::Request& request : m_peer.Server().Requests())
        if (UsersPeer::Serves(request))
            found.push_back(request);
    return found;
}

} // namespace velmoratest
