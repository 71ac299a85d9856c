#include "tests/screens/share/instagram/InstagramFixture.h"

namespace instagramtest {
namespace {

using insta_api::InstagramApi;
using Response = InstagramPeer::Response;

// The header lines of a request whose names are among the client's own, in order.
QList<QByteArray> ClientHeaders(const InstagramPeer::Request& request)
{
    QList<QByteArray> names;
    for (const QByteArray& line : request.headerLines) {
        const QByteArray name = line.left(line.indexOf(':')).trimmed();
        if (name == "Cookie" || name.startsWith("X-IG-") || name == "User-Agent")
            names.append(name);
    }
    return names;
}

TEST_F(InstagramTest, SignInFetchesTheTokenThenPostsASignedLogin)
{
    InstagramApi api(QStringLiteral("someone"), QStringLiteral("pa&ss=wörd"), QString(), QString());
    QueuedSpy finished(&api, &InstagramApi::SignalLoginFinished);
    QueuedSpy failed(&api, &InstagramApi::SignalLoginFailed);
    ASSERT_TRUE(api.Login());
    ASSERT_TRUE(Arrives(finished)) << failed.size();
    EXPECT_TRUE(failed.isEmpty());
    EXPECT_EQ(api.UserId(), QStringLiteral("4017"));
    EXPECT_EQ(api.CsrfToken(), QStringLiteral("CSRF-1"));

    const auto fetch = To("/si/fetch_headers/");
    ASSERT_EQ(fetch.size(), 1u);
    EXPECT_EQ(fetch[0].target, InstagramPeer::Route("/si/fetch_headers/") + "?challenge_type=signup");
    EXPECT_EQ(ClientHeaders(fetch[0]), (QList<QByteArray>{"X-IG-Capabilities", "X-IG-Connection-Type", "User-Agent"}));
    EXPECT_EQ(fetch[0].headers.value("x-ig-capabilities"), "7NhDSY==");
    EXPECT_EQ(fetch[0].headers.value("x-ig-connection-type"), "WIFI");
    EXPECT_EQ(fetch[0].headers.value("user-agent"),
              "Instagram 10.3.2 Android (18/4.3; 320dpi; 720x1280; Huawei; HWEVA; EVA-L19; qcom; en_US)");

    const auto login = To("/accounts/login/");
    ASSERT_EQ(login.size(), 1u);
    EXPECT_FALSE(login[0].headers.contains("cookie"));
    EXPECT_EQ(login[0].headers.value("content-type"), "application/x-www-form-urlencoded");
    const velmoratest::SignedForm form = velmoratest::ReadSignedForm(login[0].body);
    ASSERT_TRUE(form.valid) << login[0].body.constData();
    EXPECT_EQ(form.keyVersion, "4");
    QString error;
    EXPECT_EQ(form.signature, velmoratest::PythonHmacSha256Hex(form.json, InstagramPeer::kSigningKey, &error))
        << error.toStdString();
    // Only unreserved characters stand as they are in the encoded JSON.
    const QByteArray encoded = login[0].body.mid(login[0].body.indexOf('.') + 1);
    EXPECT_EQ(encoded, form.json.toPercentEncoding());

    const QJsonObject json = QJsonDocument::fromJson(form.json).object();
    EXPECT_EQ(json.value("login_attempt_count").toString(), QStringLiteral("0"));
    EXPECT_EQ(json.value("_csrftoken").toString(), QStringLiteral("CSRF-1"));
    EXPECT_EQ(json.value("username").toString(), QStringLiteral("someone"));
    EXPECT_EQ(json.value("password").toString(), QStringLiteral("pa&ss=wörd"));
    EXPECT_EQ(json.value("guid").toString(), api.Guid());
    EXPECT_EQ(json.value("phone_id").toString(), api.PhoneId());
    EXPECT_EQ(json.value("device_id").toString(), api.DeviceId());
    EXPECT_NE(api.Guid(), api.PhoneId());
}

TEST_F(InstagramTest, AFetchReplyEndingAtTheTokenPairFailsTheSignIn)
{
    Response headers = InstagramPeer::Json("{}");
    headers.headerLines.append("Set-Cookie: mid=1; csrftoken=CSRF-1");
    peer.Server().Script("GET", InstagramPeer::Route("/si/fetch_headers/"), headers);
    InstagramApi api(QStringLiteral("someone"), QStringLiteral("secret"), QString(), QString());
    QueuedSpy failed(&api, &InstagramApi::SignalLoginFailed);
    api.Login();
    ASSERT_TRUE(Arrives(failed));
    EXPECT_EQ(failed.at(0).at(0).toString(),
              QStringLiteral("Login failed\nReply doesn't contain cookie header or user's token is empty"));
    EXPECT_EQ(api.ErrorCode(), InstagramApi::LoginFailed);
    EXPECT_TRUE(To("/accounts/login/").empty());
}

TEST_F(InstagramTest, RefusalsReadTheMessageOrTheWholeBody)
{
    struct Case
    {
        QByteArray body;
        QString text;
    };
    const Case cases[] = {
        {"{\"message\":\"The password you entered is incorrect.\",\"status\":\"fail\"}",
         QStringLiteral("Login failed\nThe password you entered is incorrect.")},
        {"<html>Bad gateway</html>", QStringLiteral("Login failed\n<html>Bad gateway</html>")},
    };
    for (const Case& c : cases) {
        peer.Server().Script("POST", InstagramPeer::Route("/accounts/login/"), InstagramPeer::Json(c.body, 400));
        InstagramApi api(QStringLiteral("someone"), QStringLiteral("secret"), QString(), QString());
        QueuedSpy failed(&api, &InstagramApi::SignalLoginFailed);
        QueuedSpy twoFactor(&api, &InstagramApi::SignalTwoFactorIdRequired);
        api.Login();
        ASSERT_TRUE(Arrives(failed));
        EXPECT_EQ(failed.at(0).at(0).toString(), c.text);
        EXPECT_EQ(api.ErrorText(), c.text);
        EXPECT_TRUE(twoFactor.isEmpty());
    }
}

TEST_F(InstagramTest, ASuccessWithoutTheUserIdIsAFailure)
{
    peer.Server().Script("POST", InstagramPeer::Route("/accounts/login/"), InstagramPeer::Json("{\"status\":\"ok\"}"));
    InstagramApi api(QStringLiteral("someone"), QStringLiteral("secret"), QString(), QString());
    QueuedSpy failed(&api, &InstagramApi::SignalLoginFailed);
    api.Login();
    ASSERT_TRUE(Arrives(failed));
    EXPECT_EQ(failed.at(0).at(0).toString(),
              QStringLiteral("Login failed\nReply doesn't contain cookie header or uid is empty"));
}

TEST_F(InstagramTest, TwoFactorChallengeThenTheCleanedCodeSignsIn)
{
    peer.Server().Script(
        "POST", InstagramPeer::Route("/accounts/login/"),
        InstagramPeer::Json("{\"message\":\"two_factor_required\",\"two_factor_required\":true,"
                            "\"two_factor_info\":{\"two_factor_identifier\":\"TF-77\"},\"status\":\"fail\"}",
                            400));
    InstagramApi api(QStringLiteral("someone"), QStringLiteral("secret"), QString(), QString());
    QueuedSpy twoFactor(&api, &InstagramApi::SignalTwoFactorIdRequired);
    QueuedSpy failed(&api, &InstagramApi::SignalLoginFailed);
    QueuedSpy finished(&api, &InstagramApi::SignalLoginFinished);
    api.Login();
    ASSERT_TRUE(Arrives(twoFactor));
    EXPECT_TRUE(failed.isEmpty());
    EXPECT_TRUE(finished.isEmpty());

    // A new code: the same sign-in once more, same device.
    EXPECT_TRUE(api.SendCode());
    const auto logins = To("/accounts/login/");
    ASSERT_EQ(logins.size(), 2u);
    EXPECT_EQ(SignedJson(logins[1].body).value("device_id"), SignedJson(logins[0].body).value("device_id"));
    EXPECT_TRUE(To("/si/fetch_headers/").size() == 1u);

    ASSERT_TRUE(api.VerifyCode(QStringLiteral(" 12 34 "))) << api.ErrorText().toStdString();
    EXPECT_EQ(api.UserId(), QStringLiteral("4017"));
    const auto verify = To("/accounts/two_factor_login/");
    ASSERT_EQ(verify.size(), 1u);
    const QJsonObject json = SignedJson(verify[0].body);
    EXPECT_EQ(json.value("verification_code").toString(), QStringLiteral("1234"));
    EXPECT_EQ(json.value("two_factor_identifier").toString(), QStringLiteral("TF-77"));
    EXPECT_EQ(json.value("_csrftoken").toString(), QStringLiteral("CSRF-1"));
    QString error;
    const velmoratest::SignedForm form = velmoratest::ReadSignedForm(verify[0].body);
    EXPECT_EQ(form.signature, velmoratest::PythonHmacSha256Hex(form.json, InstagramPeer::kSigningKey, &error));
}

TEST_F(InstagramTest, ARefusedCodeSaysWhy)
{
    peer.Server().Script("POST", InstagramPeer::Route("/accounts/two_factor_login/"),
                         InstagramPeer::Json("{\"message\":\"Invalid code\"}", 400));
    InstagramApi api(QStringLiteral("someone"), QStringLiteral("secret"), QString(), QString());
    EXPECT_FALSE(api.VerifyCode(QStringLiteral("0000")));
    EXPECT_EQ(api.ErrorText(), QStringLiteral("Login failed\nInvalid code"));
}

TEST_F(InstagramTest, WithoutHostOrKeySigningInSendsNothing)
{
    for (int missing = 0; missing < 2; ++missing) {
        insta_api::InstagramConfig config = insta_api::InstagramConfig::Current();
        (missing == 0 ? config.signingKey : config.apiHost).clear();
        insta_api::InstagramConfig::Install(config);
        InstagramApi api(QStringLiteral("someone"), QStringLiteral("secret"), QString(), QString());
        QueuedSpy failed(&api, &InstagramApi::SignalLoginFailed);
        api.Login();
        ASSERT_TRUE(Arrives(failed));
        EXPECT_EQ(api.ErrorCode(), InstagramApi::LoginFailed);
        EXPECT_FALSE(api.VerifyCode(QStringLiteral("1")));
        peer.Install();
    }
    EXPECT_TRUE(peer.Server().Requests().empty());
}

} // namespace
} // namespace instagramtest
