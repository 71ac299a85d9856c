/*
 * Follows MailService::SendMail through its whole chain against a local peer: the picture is
 * uploaded through /api/files, its processing state is asked for, its address is fetched, and a
 * JSON body with that address is posted to /api/mails/send. A failure at any step before the last
 * must leave the mail unsent. Tests script the peer's answers before the call, then read the
 * recorded requests and GetLastError. Two credentials are in play: the upload uses the token of
 * the user held by RegService, the mail the token handed to SendMail.
 */
#include "Module/Cloud/Common/MailService/MailService.h"
#include "Module/Cloud/Common/ReplyErrors/ReplyErrors.h"
#include "Sources/Utils/RegService/RegService.h"
#include "tests/Module/Cloud/Common/CloudTestEnvironment.h"
#include "tests/support/CloudPeer.h"
#include "tests/support/QtPrinters.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkProxy>

#include <gtest/gtest.h>

namespace {

using velmoratest::CloudPeer;

// The body expected for the address "u" and the recipient "r". It is compared byte for byte, so
// the order of the keys and the absence of spaces count too.
const QByteArray kMailBody = R"({"data":{"attributes":{"imageUri":"u","sendTo":"r"},"type":"completed_model"}})";

// Builds the answer to an upload: id "p-1" and link "L" give {"data":{"id":"p-1","links":["L"]}},
// an empty link gives "links":[]. Id and link go in without escaping, so they must not hold quotes
// or backslashes.
CloudPeer::Response UploadReply(const QByteArray& id, const QString& link)
{
    const QByteArray links = link.isEmpty() ? "[]" : "[\"" + link.toUtf8() + "\"]";
    return CloudPeer::Json(201, R"({"data":{"id":")" + id + R"(","links":)" + links + "}}");
}

class MailServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        ASSERT_TRUE(m_peer.Start());
        m_peer.Install();
        auto user = std::make_shared<UserInfo>();
        // Has to match the user id in the ScriptInfo calls below, which script the state of this
        // user's uploads. The token differs from the "t" passed to SendMail, so a header shows
        // which of the two was used.
        user->id = QStringLiteral("user-7");
        user->jwt = QStringLiteral("upload-token");
        RegService::Instance().SetCurrentUser(user);
        // A QImage made from a size and a format has undefined pixels until it is filled.
        m_image.fill(Qt::darkRed);
    }
    // The RegService instance outlives the test, so the user is taken out again for the tests that
    // follow.
    void TearDown() override { RegService::Instance().SetCurrentUser(nullptr); }

    // The picture reaches storage as "p-1", ends processed and has the address "u".
    void ScriptPictureUpload()
    {
        m_peer.ScriptFiles({UploadReply("p-1", m_peer.OpenStorageSession("picture"))});
        m_peer.ScriptInfo("user-7", "p-1", {CloudPeer::ModelStatus("processed")});
        // Two addresses are offered and the mail must carry the first: the expected body names
        // "u".
        m_peer.ScriptDownload("p-1", {CloudPeer::Json(200, R"({"data":{"attributes":{"urls":["u","v"]}}})")});
    }
    std::vector<CloudPeer::Request> Mails() const { return m_peer.RequestsTo("POST", "/api/mails/send"); }

    CloudPeer m_peer;
    QImage m_image{16, 16, QImage::Format_RGB32};
};

TEST_F(MailServiceTest, UploadsThePictureThenMailsItsAddress)
{
    ScriptPictureUpload();
    m_peer.ScriptMail({CloudPeer::Json(200, "{}")});
    MailService service;
    EXPECT_TRUE(service.SendMail(&m_image, "t", "r"));
    EXPECT_TRUE(service.GetLastError().IsEmpty());
    ASSERT_EQ(Mails().size(), 1u);
    EXPECT_EQ(Mails()[0].body, kMailBody);
    EXPECT_EQ(Mails()[0].headers.value("authorization"), QByteArray("JWT t"));
    // The picture itself went up with the signed-in user's credentials.
    const auto uploads = m_peer.RequestsTo("POST", "/api/files");
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].headers.value("authorization"), QByteArray("JWT upload-token"));
    EXPECT_GT(m_peer.Storage().StoredSize("picture"), 0);
}

TEST_F(MailServiceTest, MailBodyEscapesItsTexts)
{
    EXPECT_EQ(MailService::MakeMailBody("u", "r"), kMailBody);
    // The quote and the line break must come out as \" and \n, while the slashes stay as they are.
    // In the raw literals below, the backslashes are literal text.
    EXPECT_EQ(MailService::MakeMailBody("http://x/a\"b", "ann@example.com\n"),
              QByteArray(R"({"data":{"attributes":{"imageUri":"http://x/a\"b","sendTo":"ann@example.com\n"},)"
                         R"("type":"completed_model"}})"));
}

TEST_F(MailServiceTest, NullPictureIsUploadedEmptyAndMailedOnlyWhenProcessed)
{
    // No storage link is offered, as there is no picture content to send.
    m_peer.ScriptFiles({UploadReply("p-2", QString())});
    m_peer.ScriptInfo("user-7", "p-2", {CloudPeer::ModelStatus("failed", "nothing to store")});
    // The mail is scripted to succeed, so the empty list of mails further down shows that the
    // service held it back after the failed state.
    m_peer.ScriptMail({CloudPeer::Json(200, "{}")});
    MailService service;
    EXPECT_FALSE(service.SendMail(nullptr, "t", "r"));
    const auto uploads = m_peer.RequestsTo("POST", "/api/files");
    ASSERT_EQ(uploads.size(), 1u);
    const QJsonObject attributes =
        QJsonDocument::fromJson(uploads[0].body).object()["data"].toObject()["attributes"].toObject();
    // Checked before the size, because a missing key would also read as an empty array.
    EXPECT_TRUE(attributes["files"].isArray());
    EXPECT_TRUE(attributes["files"].toArray().isEmpty());
    EXPECT_EQ(service.GetLastError().Message(), QStringLiteral("nothing to store"));
    EXPECT_TRUE(Mails().empty());

    // New answers for the same id, now ending well. A null QImage must behave like the null
    // pointer above, and the earlier failure must not stop the same service from mailing.
    m_peer.ScriptInfo("user-7", "p-2", {CloudPeer::ModelStatus("processed")});
    m_peer.ScriptDownload("p-2", {CloudPeer::Json(200, R"({"data":{"attributes":{"urls":["u"]}}})")});
    const QImage null;
    EXPECT_TRUE(service.SendMail(&null, "t", "r"));
    ASSERT_EQ(Mails().size(), 1u);
    EXPECT_EQ(Mails()[0].body, kMailBody);
}

TEST_F(MailServiceTest, PictureWithoutAddressKeepsTheUploadError)
{
    ScriptPictureUpload();
    // Replaces the download answer that ScriptPictureUpload has just set. The title and code must
    // reach the caller unchanged.
    m_peer.ScriptDownload("p-1", {CloudPeer::ApiError(404, "No links", 77)});
    MailService service;
    EXPECT_FALSE(service.SendMail(&m_image, "t", "r"));
    EXPECT_EQ(service.GetLastError().Title(), QStringLiteral("No links"));
    EXPECT_EQ(service.GetLastError().Code(), 77);

    // A successful answer without addresses: nothing to mail, no error to add.
    m_peer.ScriptDownload("p-1", {CloudPeer::Json(200, R"({"data":{"attributes":{"urls":[]}}})")});
    // A new service, so the error left in the first cannot show up in the check for an empty one.
    MailService second;
    EXPECT_FALSE(second.SendMail(&m_image, "t", "r"));
    EXPECT_TRUE(second.GetLastError().IsEmpty());
    EXPECT_TRUE(Mails().empty());
}

TEST_F(MailServiceTest, FailedMailRecordsTheDecodedErrorOrTheStatus)
{
    ScriptPictureUpload();
    // The decoded error stays as it came, also without a code of its own.
    m_peer.ScriptMail({CloudPeer::Json(422, R"({"errors":[{"title":"Bad recipient","status":"Unprocessable"}]})",
                                       CloudPeer::Body::Gzip)});
    MailService service;
    EXPECT_FALSE(service.SendMail(&m_image, "t", "r"));
    EXPECT_EQ(service.GetLastError().Title(), QStringLiteral("Bad recipient"));
    EXPECT_EQ(service.GetLastError().Message(), QStringLiteral("Unprocessable"));
    // The code stays 0 and is not filled in from the HTTP status 422: once a body decodes to an
    // error, the status adds nothing.
    EXPECT_EQ(service.GetLastError().Code(), 0);

    // An empty body holds no error to decode, so one is made from the status: code 404, the reason
    // as both title and message, text and field empty. It also replaces the "Bad recipient" error
    // from the call before.
    m_peer.ScriptMail({CloudPeer::Json(404, "")});
    EXPECT_FALSE(service.SendMail(&m_image, "t", "r"));
    const orbqApi::OrbError error = service.GetLastError();
    EXPECT_EQ(error.Code(), 404);
    EXPECT_FALSE(error.Message().isEmpty());
    EXPECT_EQ(error.Title(), error.Message());
    EXPECT_TRUE(error.Text().isEmpty());
    EXPECT_TRUE(error.Field().isEmpty());
}

TEST_F(MailServiceTest, PassingFailuresAreRetriedUntilTheMailGoesThrough)
{
    ScriptPictureUpload();
    // Three attempts within one call: a 503, a connection dropped after a few bytes, then success.
    // The body must be the same each time.
    m_peer.ScriptMail({CloudPeer::Json(503, "busy"), CloudPeer::Dropped("{\"da"), CloudPeer::Json(200, "{}")});
    MailService service;
    EXPECT_TRUE(service.SendMail(&m_image, "t", "r"));
    const auto mails = Mails();
    ASSERT_EQ(mails.size(), 3u);
    for (const auto& mail : mails)
        EXPECT_EQ(mail.body, kMailBody);
}

TEST(LastErrorRule, DecodedErrorOrTheStatusReason)
{
    // Code, reason and network error, where 0 stands for no network error.
    const VexaNetworkStatus status(QVariant(502), QStringLiteral("Bad Gateway"), 0);
    const orbqApi::OrbError fromStatus = cloud::MakeLastError(QByteArray(), status);
    EXPECT_EQ(fromStatus.Message(), QStringLiteral("Bad Gateway"));
    EXPECT_EQ(fromStatus.Title(), QStringLiteral("Bad Gateway"));
    EXPECT_EQ(fromStatus.Code(), 502);
    // A body that is not JSON is treated like an empty one: the error comes from the status.
    EXPECT_EQ(cloud::MakeLastError("<html>oops</html>", status).Code(), 502);
    const orbqApi::OrbError decoded = cloud::MakeLastError(R"({"errors":[{"title":"T","code":9}]})", status);
    EXPECT_EQ(decoded.Title(), QStringLiteral("T"));
    // The decoded code 9 wins over the status 502.
    EXPECT_EQ(decoded.Code(), 9);
}

} // namespace
