#include "Sources/Utils/RegService/RegService.h"

#include "Module/Cloud/Common/CloudWaitingDialog.h"
#include "Module/Cloud/Common/NetworkRetryManager.h"
#include "Module/Cloud/Common/OrbApiRequests.h"
#include "Sources/Utils/Languages/Edition.h"
#include "tests/Sources/Utils/RegService/AccountPeerFixture.h"
#include "tests/support/LateCancel.h"
#include "tests/support/QtPrinters.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using velmoratest::AccountPeerTest;
using velmoratest::CloudPeer;

QJsonObject Json(const QByteArray& body)
{
    return QJsonDocument::fromJson(body).object();
}

QJsonObject Attributes(const QByteArray& body)
{
    return Json(body).value("data").toObject().value("attributes").toObject();
}

void ExpectJson(const QByteArray& body, const char* expected)
{
    EXPECT_EQ(QJsonDocument::fromJson(body), QJsonDocument::fromJson(QByteArray(expected))) << body.constData();
}

class AccountService : public AccountPeerTest
{
};

// One row per operation: what it sends (method, target, Authorization,
// X-Auth-TOTP, body) and what it leaves in the record.
TEST_F(AccountService, EachOperationSendsItsRequest)
{
    struct Outcome
    {
        bool ok = false;
        QByteArray authorization; // expected; empty: no header
    };
    struct Row
    {
        const char* name;
        std::function<Outcome()> run;
        QByteArray requestLine;
        std::function<void(const QByteArray& body)> checkBody;
    };
    SharedUserInfo signedIn;
    SharedUserInfo registered;
    SharedUserInfo bearer;
    SharedUserInfo authorized;
    const QString tiaReset = Users().ResetToken(kTia);
    const std::vector<Row> rows = {
        {"Login",
         [&] {
             signedIn = SignInRecord(kAnn, kAnnPassword);
             return Outcome{Service().Login(signedIn, QString()), {}};
         },
         "POST /api/users/login",
         [&](const QByteArray& body) {
             ExpectJson(body, R"({"data":{"type":"user","id":"ann@x.org","attributes":{"password":"Ann-pass-5151"}}})");
             EXPECT_TRUE(signedIn->IsValid());
             EXPECT_EQ(signedIn->id, QStringLiteral("u1"));
             EXPECT_EQ(signedIn->firstName, QStringLiteral("Ann"));
             EXPECT_EQ(signedIn->password, kAnnPassword) << "kept for the next sign-in";
         }},
        {"Login by alias",
         [&] {
             auto user = SignInRecord(kAnn, kAnnPassword);
             user->alias = QStringLiteral("ann");
             return Outcome{Service().Login(user, QString()), {}};
         },
         "POST /api/users/login",
         [](const QByteArray& body) { EXPECT_EQ(Json(body).value("data").toObject().value("id"), "ann"); }},
        {"SendChallenge", [&] { return Outcome{Service().SendChallenge(SignInRecord(kAnn, QString())), {}}; },
         "POST /api/users/challenge",
         [](const QByteArray& body) { ExpectJson(body, R"({"data":{"type":"user","id":"ann@x.org"}})"); }},
        {"Register without a password",
         [&] {
             registered = SignInRecord(QStringLiteral("bo@x.org"), QString());
             registered->firstName = QStringLiteral("Bo");
             registered->nextCycle = 7;
             return Outcome{Service().Register(registered, true), {}};
         },
         "POST /api/users",
         [&](const QByteArray& body) {
             const QJsonObject attributes = Attributes(body);
             EXPECT_EQ(Json(body).value("data").toObject().value("id"), "bo@x.org");
             EXPECT_FALSE(attributes.contains("password"));
             EXPECT_FALSE(attributes.contains("passwordRepeat"));
             EXPECT_FALSE(attributes.contains("lastName")) << "empty fields stay out";
             EXPECT_EQ(attributes.value("firstName"), "Bo");
             EXPECT_FALSE(attributes.value("i18nLocale").toString().isEmpty());
             EXPECT_EQ(attributes.value("terms"), true);
             EXPECT_TRUE(attributes.value("nextCycle").isDouble());
             EXPECT_EQ(attributes.value("nextCycle").toInt(), 7);
             EXPECT_EQ(attributes.value("regSource"), IsRegionalEdition() ? "VelmoraWindows" : "RevidovuzWin");
             EXPECT_FALSE(registered->IsValid()) << "an answer without a token is not merged";
             EXPECT_TRUE(registered->id.isEmpty());
         }},
        {"RequestPasswordReset",
         [&] { return Outcome{Service().RequestPasswordReset(SignInRecord(kAnn, QString())), {}}; },
         "POST /api/users/reset",
         [](const QByteArray& body) { ExpectJson(body, R"({"data":{"type":"user","id":"ann@x.org"}})"); }},
        {"ChangePassword",
         [&] {
             authorized = Authorized(kAnn);
             authorized->password = kAnnPassword;
             return Outcome{Service().ChangePassword(authorized, QStringLiteral("Ann-new-8282")),
                            "JWT " + authorized->jwt.toUtf8()};
         },
         "PATCH /api/users/reset",
         [&](const QByteArray& body) {
             ExpectJson(body, R"({"data":{"type":"user","attributes":{"currentPassword":"Ann-pass-5151",
                                 "password":"Ann-new-8282","passwordRepeat":"Ann-new-8282"}}})");
             EXPECT_EQ(authorized->password, QStringLiteral("Ann-new-8282"));
             EXPECT_EQ(Users().AccountOf(kAnn).password, QStringLiteral("Ann-new-8282"));
         }},
        {"ResetPassword", [&] { return Outcome{Service().ResetPassword(tiaReset, QStringLiteral("Tia-new-1")), {}}; },
         "PATCH /api/users/reset",
         [&](const QByteArray& body) {
             EXPECT_EQ(Attributes(body).value("token").toString(), tiaReset);
             EXPECT_EQ(Attributes(body).value("passwordRepeat"), "Tia-new-1");
             EXPECT_EQ(Users().AccountOf(kTia).password, QStringLiteral("Tia-new-1"));
         }},
        {"Activate",
         [&] { return Outcome{Service().Activate(Users().ActivationToken(QStringLiteral("bo@x.org"))), {}}; },
         "POST /api/users/activate/token=act-",
         [&](const QByteArray& body) {
             EXPECT_TRUE(body.startsWith("act-")) << body.constData();
             EXPECT_TRUE(Users().AccountOf(QStringLiteral("bo@x.org")).active);
         }},
        {"SetAlias",
         [&] {
             authorized = Authorized(kAnn);
             return Outcome{Service().SetAlias(authorized, QStringLiteral("ann-3d")), "JWT " + authorized->jwt.toUtf8()};
         },
         "PATCH /api/users/me/alias",
         [&](const QByteArray& body) {
             ExpectJson(body, R"({"data":{"type":"user","attributes":{"alias":"ann-3d"}}})");
             EXPECT_TRUE(authorized->alias.isEmpty()) << "the record is not changed";
         }},
        {"UpdateProfile with a first name alone",
         [&] {
             authorized = Authorized(kAnn);
             authorized->firstName = QStringLiteral("Annie");
             return Outcome{Service().UpdateProfile(authorized), "JWT " + authorized->jwt.toUtf8()};
         },
         "PATCH /api/users/me",
         [&](const QByteArray& body) {
             ExpectJson(body, R"({"data":{"type":"user","attributes":{"firstName":"Annie"},
                 "remove":["name","lastName","companyName","companyEmail","shortDescription","longDescription",
                           "website","state","zipCode","country","addressLine1","addressLine2","city","birthday",
                           "phone"]}})");
             EXPECT_EQ(Users().AccountOf(kAnn).attributes.value("firstName"), "Annie");
         }},
        {"UpdateSettings, empty",
         [&] {
             authorized = Authorized(kAnn, QStringLiteral("Bearer"));
             return Outcome{Service().UpdateSettings(authorized), "Bearer " + authorized->jwt.toUtf8()};
         },
         "PATCH /api/users/me",
         [](const QByteArray& body) {
             ExpectJson(body, R"({"data":{"type":"user","attributes":{},"remove":["settings"]}})");
         }},
        {"UpdateSettings",
         [&] {
             authorized = Authorized(kAnn, QString());
             authorized->settings = QStringLiteral("{\"turntable\":2}");
             return Outcome{Service().UpdateSettings(authorized), "JWT " + authorized->jwt.toUtf8()};
         },
         "PATCH /api/users/me",
         [](const QByteArray& body) {
             ExpectJson(body, R"({"data":{"type":"user","attributes":{"settings":"{\"turntable\":2}"}}})");
         }},
        {"RefreshUser",
         [&] {
             bearer = Authorized(kAnn, QStringLiteral("Bearer"));
             return Outcome{Service().RefreshUser(bearer), "Bearer " + bearer->jwt.toUtf8()};
         },
         "GET /api/users/me?includePlan",
         [&](const QByteArray& body) {
             EXPECT_TRUE(body.isEmpty());
             EXPECT_EQ(bearer->id, QStringLiteral("u1"));
             EXPECT_EQ(bearer->alias, QStringLiteral("ann-3d"));
             EXPECT_EQ(bearer->plan, QStringLiteral("pro"));
             EXPECT_EQ(bearer->models, 3);
             EXPECT_EQ(bearer->tokenType, QStringLiteral("Bearer"));
             ASSERT_TRUE(bearer->planInfo);
             EXPECT_EQ(bearer->planInfo->title, QStringLiteral("Pro"));
         }},
        {"QueryIsRus",
         [&] {
             const std::pair<bool, bool> answer = Service().QueryIsRus();
             EXPECT_TRUE(answer.first);
             EXPECT_FALSE(answer.second);
             return Outcome{answer.first, {}};
         },
         "GET /api/webworkers/is-rus", nullptr},
    };

    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const size_t before = UsersRequests().size();
        const Outcome outcome = row.run();
        EXPECT_TRUE(outcome.ok) << Service().GetLastError().ToString().toStdString();
        const std::vector<CloudPeer::Request> requests = UsersRequests();
        ASSERT_EQ(requests.size(), before + 1);
        const CloudPeer::Request& sent = requests.back();
        EXPECT_TRUE((sent.method + " " + sent.target).startsWith(row.requestLine)) << sent.requestLine.constData();
        EXPECT_EQ(sent.headers.value("authorization"), outcome.authorization);
        EXPECT_EQ(sent.headers.contains("authorization"), !outcome.authorization.isEmpty());
        EXPECT_FALSE(sent.headers.contains("x-auth-totp"));
        EXPECT_EQ(sent.headers.value("accept"), QByteArray("application/vnd.api+json"));
        if (row.checkBody)
            row.checkBody(sent.body);
    }
}

TEST_F(AccountService, AnAccountDocumentWithoutAnIdIsRefusedWithAClearWord)
{
    // A token and a user name, but neither id nor alias: nothing in it
    // names the account its models live under.
    m_peer.Server().Script("POST", "/api/users/login",
                           CloudPeer::Json(200, R"({"data":{"type":"user","attributes":{"username":"ann@x.org"}},)"
                                                R"("meta":{"jwt":"tok-without-account"}})"));
    const auto ann = SignInRecord(kAnn, kAnnPassword);
    EXPECT_FALSE(Service().Login(ann, QString()));
    EXPECT_EQ(Service().GetLastError().GetUserMessage(), QStringLiteral("#AccountDocumentWithoutId"));
    EXPECT_TRUE(RegService::IsAccountWithoutId(Service().GetLastError()));
    EXPECT_TRUE(ann->jwt.isEmpty()) << "nothing of the document is kept";
    EXPECT_FALSE(ann->IsValid());
}

TEST_F(AccountService, TheTwoFactorRoad)
{
    const auto tia = SignInRecord(kTia, kTiaPassword);
    EXPECT_FALSE(Service().Login(tia, QString()));
    EXPECT_TRUE(Service().GetLastError().IsTotpRequired());
    EXPECT_EQ(Service().GetLastError().ServerCode(), ServerErrorCode::TotpRequired);
    EXPECT_FALSE(UsersRequests().back().headers.contains("x-auth-totp")) << "no code, no header";
    EXPECT_FALSE(tia->IsValid()) << "a failure leaves the record";

    const QString code = velmoratest::OathtoolCode(kSecret, kClock);
    ASSERT_EQ(code.size(), 6);
    EXPECT_EQ(code, Users().CurrentCode(kSecret)) << "the peer agrees with oathtool";
    const QString typed = QStringLiteral(" %1 %2\t").arg(code.left(3), code.mid(3));
    ASSERT_TRUE(Service().Login(tia, typed)) << Service().GetLastError().ToString().toStdString();
    EXPECT_EQ(UsersRequests().back().headers.value("x-auth-totp"), code.toLatin1());
    EXPECT_TRUE(tia->IsValid());
    EXPECT_EQ(tia->id, QStringLiteral("u2"));
    EXPECT_EQ(tia->username, kTia);
    EXPECT_EQ(tia->firstName, QStringLiteral("Tia"));

    // A wrong code: the code of another half minute.
    const QString wrong = velmoratest::OathtoolCode(kSecret, kClock + 600);
    ASSERT_NE(wrong, code);
    const auto again = SignInRecord(kTia, kTiaPassword);
    for (int attempt = 1; attempt <= 5; ++attempt) {
        EXPECT_FALSE(Service().Login(again, wrong)) << attempt;
        EXPECT_TRUE(Service().GetLastError().IsTotpInvalid()) << attempt;
        EXPECT_EQ(Service().GetLastError().ServerCode(), ServerErrorCode::TotpInvalid);
    }
    // Locked now: even the right code ends in 429, which ends the retries at once.
    const int before = Users().RequestCount();
    EXPECT_FALSE(Service().Login(again, code));
    EXPECT_EQ(Users().RequestCount(), before + 1);
    EXPECT_EQ(Service().GetLastError().Code(), 429);
    EXPECT_EQ(Service().GetLastError().ServerCode(), ServerErrorCode::LoginLocked);
    EXPECT_FALSE(again->IsValid());
}

TEST_F(AccountService, ASecondChallengeIsRefusedAtOnce)
{
    const auto ann = SignInRecord(kAnn, QString());
    ASSERT_TRUE(Service().SendChallenge(ann));
    int before = Users().RequestCount();
    EXPECT_FALSE(Service().SendChallenge(ann));
    EXPECT_EQ(Users().RequestCount(), before + 1) << "429 becomes a final 400";
    EXPECT_EQ(Service().GetLastError().ServerCode(), ServerErrorCode::TooManyRequests);

    // Without an error document the status is all there is: 400.
    CloudPeer::Response busy;
    busy.status = 429;
    busy.body = "slow down";
    Users().FailNext({busy});
    before = Users().RequestCount();
    EXPECT_FALSE(Service().SendChallenge(ann));
    EXPECT_EQ(Users().RequestCount(), before + 1);
    EXPECT_EQ(Service().GetLastError().Code(), 400);
}

TEST_F(AccountService, FailuresBecomeTheLastError)
{
    // No token at all: the request goes without Authorization.
    auto anonymous = std::make_shared<UserInfo>();
    EXPECT_FALSE(Service().RefreshUser(anonymous));
    EXPECT_FALSE(UsersRequests().back().headers.contains("authorization"));
    EXPECT_EQ(Service().GetLastError().Code(), 401);
    EXPECT_EQ(Service().GetLastError().ServerCode(), ServerErrorCode::AuthorizationRequired);

    const auto expired = Authorized(kAnn);
    Users().ExpireToken(expired->jwt);
    int before = Users().RequestCount();
    EXPECT_FALSE(Service().RefreshUser(expired));
    EXPECT_EQ(Users().RequestCount(), before + 1) << "a client error is final";
    EXPECT_EQ(Service().GetLastError().ServerCode(), ServerErrorCode::TokenExpired);

    EXPECT_FALSE(Service().Login(SignInRecord(kAnn, QStringLiteral("guess")), QString()));
    EXPECT_EQ(Service().GetLastError().ServerCode(), ServerErrorCode::WrongPassword);

    // A gateway's page is no error document: its status and reason stand.
    CloudPeer::Response gateway;
    gateway.status = 502;
    gateway.reason = "Bad Gateway";
    gateway.body = "<html>upstream gone</html>";
    const auto ann = Authorized(kAnn);
    Users().FailNext({gateway, gateway, gateway, gateway, gateway});
    EXPECT_FALSE(Service().RefreshUserQuietly(ann));
    EXPECT_EQ(Service().GetLastError().Code(), 502);
    EXPECT_EQ(Service().GetLastError().Message(), QStringLiteral("Bad Gateway"));
    EXPECT_EQ(Service().GetLastError().Title(), QStringLiteral("Bad Gateway"));

    // A connection cut before any answer: no code, and the record is untouched.
    CloudPeer::Response cut;
    cut.closeAfterBytes = 0;
    ann->firstName = QStringLiteral("kept");
    // More cuts than attempts: the network layer may send a cut request again.
    Users().FailNext(std::vector<CloudPeer::Response>(12, cut));
    before = Users().RequestCount();
    EXPECT_FALSE(Service().RefreshUserQuietly(ann));
    EXPECT_GE(Users().RequestCount(), before + 5);
    EXPECT_EQ(Service().GetLastError().Code(), 0);
    EXPECT_TRUE(Service().GetLastError().IsNoConnection());
    EXPECT_EQ(ann->firstName, QStringLiteral("kept"));
    EXPECT_TRUE(ann->id.isEmpty());
}

TEST_F(AccountService, WaitsThroughAnOutageAndTellsTheWaitingDialogOnce)
{
    int shows = 0;
    int hides = 0;
    CloudWaitingDialog::Install([&shows] { ++shows; }, [&hides] { ++hides; });
    CloudPeer::Response unavailable;
    unavailable.status = 503;
    Users().FailNext({unavailable, unavailable, unavailable, unavailable, unavailable, unavailable});
    const auto ann = Authorized(kAnn);
    const int before = Users().RequestCount();
    const bool ok = Service().RefreshUser(ann);
    CloudWaitingDialog::Install(nullptr, nullptr);
    EXPECT_TRUE(ok) << Service().GetLastError().ToString().toStdString();
    EXPECT_EQ(Users().RequestCount(), before + 7);
    EXPECT_EQ(shows, 1);
    EXPECT_GE(hides, 1);
    EXPECT_EQ(ann->id, QStringLiteral("u1"));
}

TEST_F(AccountService, ASignInThePeerNeverAnswersEndsWithTheConnectionErrorWithinItsTimeLimit)
{
    int shows = 0;
    int hides = 0;
    CloudWaitingDialog::Install([&shows] { ++shows; }, [&hides] { ++hides; });
    // The peer takes every request and never answers.
    Users().FailNext(std::vector<CloudPeer::Response>(64, CloudPeer::NoAnswer()));
    const velmoratest::LateCancel cancel(4 * orbqApi::kUserLimitMs);
    QElapsedTimer clock;
    clock.start();
    const bool signedIn = Service().Login(SignInRecord(kAnn, kAnnPassword), QString());
    const qint64 waited = clock.elapsed();
    CloudWaitingDialog::Install(nullptr, nullptr);

    EXPECT_FALSE(signedIn);
    EXPECT_FALSE(cancel.Fired()) << "waited " << waited << " ms";
    EXPECT_LT(waited, 2 * orbqApi::kUserLimitMs);
    EXPECT_TRUE(Service().GetLastError().IsNoConnection());
    EXPECT_EQ(shows, hides);
}

TEST_F(AccountService, AStoppedServiceSendsNothing)
{
    Service().Stop(QStringLiteral("Leaving"));
    const int before = Users().RequestCount();
    EXPECT_FALSE(Service().Login(SignInRecord(kAnn, kAnnPassword), QString()));
    EXPECT_FALSE(Service().RefreshUserQuietly(Authorized(kAnn)));
    Service().Resume();
    EXPECT_EQ(Users().RequestCount(), before);
    EXPECT_EQ(Service().GetLastError().Message(), QStringLiteral("Leaving"));
}

TEST_F(AccountService, CurrentUserIsSharedAndRefreshed)
{
    EXPECT_FALSE(Service().GetCurrentUser());
    EXPECT_FALSE(Service().UpdateCurrentUser()) << "nobody to refresh";
    const auto ann = Authorized(kAnn);
    Service().SetCurrentUser(ann);
    EXPECT_EQ(Service().GetCurrentUser(), ann);
    ASSERT_TRUE(Service().UpdateCurrentUser());
    EXPECT_EQ(ann->id, QStringLiteral("u1")) << "refreshed in place";
    EXPECT_EQ(Service().GetShippingInfo(), Service().GetShippingInfo());
    EXPECT_NE(Service().GetShippingInfo(), Service().GetBillingInfo());
}

struct Listener : ILogInListener, ILogOutListener
{
    void OnLogIn(const SharedUserInfo& user) override { logIns.push_back(user ? user->username : QString()); }
    void OnLogOut(const SharedUserInfo& user) override { logOuts.push_back(user ? user->username : QString()); }
    std::vector<QString> logIns;
    std::vector<QString> logOuts;
};

TEST(AccountListeners, EachOnceUntilDestroyedAndLogoutEmptiesTheRecordInPlace)
{
    RegService& service = RegService::Instance();
    auto user = std::make_shared<UserInfo>();
    user->username = QStringLiteral("ann@x.org");
    user->jwt = QStringLiteral("t");
    user->optin = true;
    service.SetCurrentUser(user);
    const SharedUserInfo holder = service.GetCurrentUser();

    Listener kept;
    EXPECT_TRUE(service.AddLogInListener(&kept));
    EXPECT_FALSE(service.AddLogInListener(&kept));
    EXPECT_TRUE(service.AddLogOutListener(&kept));
    EXPECT_FALSE(service.AddLogOutListener(&kept));
    {
        Listener gone;
        EXPECT_TRUE(service.AddLogInListener(&gone));
        EXPECT_TRUE(service.AddLogOutListener(&gone));
    }
    service.NotifyLogIn();
    ASSERT_EQ(kept.logIns.size(), 1u) << "the destroyed listener was removed, or this would crash";
    EXPECT_EQ(kept.logIns[0], QStringLiteral("ann@x.org"));

    service.Logout();
    ASSERT_EQ(kept.logOuts.size(), 1u);
    EXPECT_EQ(kept.logOuts[0], QStringLiteral("ann@x.org")) << "told before the record is emptied";
    EXPECT_EQ(service.GetCurrentUser(), holder) << "the pointer stays set";
    EXPECT_TRUE(holder->username.isEmpty());
    EXPECT_TRUE(holder->jwt.isEmpty());
    EXPECT_TRUE(holder->optin);

    service.Logout();
    EXPECT_EQ(kept.logOuts.size(), 2u) << "listeners stay registered";
    EXPECT_TRUE(service.RemoveLogInListener(&kept));
    EXPECT_FALSE(service.RemoveLogInListener(&kept));
    EXPECT_TRUE(service.RemoveLogOutListener(&kept));
    service.SetCurrentUser(nullptr);
}

} // namespace
