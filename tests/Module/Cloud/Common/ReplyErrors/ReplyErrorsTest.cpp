#include "Module/Cloud/Common/ReplyErrors/ReplyErrors.h"
#include "Sources/Utils/Languages/VexaPhrases.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "tests/support/CloudPeer.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace cloud;

namespace {

struct Expected
{
    QString message;
    QString title;
    int code;
};

void ExpectError(const orbqApi::OrbError& error, const Expected& expected, const char* what)
{
    EXPECT_EQ(error.Message(), expected.message) << what;
    EXPECT_EQ(error.Title(), expected.title) << what;
    EXPECT_EQ(error.Code(), expected.code) << what;
}

} // namespace

TEST(ReplyErrors, BuildersTable)
{
    const QString reason = QStringLiteral("Service Unavailable");
    const VexaNetworkStatus unavailable(503, reason, 0);
    const VexaNetworkStatus noAnswer(QVariant(), reason, 99);
    const QByteArray apiError = R"({"errors":[{"title":"Model not found","status":"Not Found","code":1404}]})";
    const QByteArray failed = R"({"data":{"attributes":{"status":"failed","error":"Mesh has no faces"}}})";

    ExpectError(MakeErrorFromReply(QByteArray(), noAnswer), {reason, reason, 0}, "empty body, no HTTP code");
    ExpectError(MakeErrorFromReply(QByteArray(), unavailable), {reason, reason, 503}, "empty body");
    ExpectError(MakeErrorFromReply("<html>busy</html>", unavailable), {reason, reason, 503}, "not an API error");
    ExpectError(MakeErrorFromReply(apiError, unavailable), {"Not Found", "Model not found", 1404},
                "the API code beats the HTTP code");
    ExpectError(MakeErrorFromReply(velmoratest::GzipBytes(apiError), unavailable),
                {"Not Found", "Model not found", 1404}, "gzip body");
    ExpectError(MakeFailedModelError(velmoratest::ZlibBytes(failed), VexaNetworkStatus(200, "OK", 0)),
                {"Mesh has no faces", "Mesh has no faces", 200}, "failed model");
    const QString pending = TranslatorMessage::Tr(QStringLiteral("#PendingStatusString"));
    ExpectError(MakePendingError(), {pending, pending, 0}, "pending");
    ExpectError(MakeGenericError(), {VexaPhrases::Error(), VexaPhrases::Error(), 0}, "generic");
    ExpectError(MakeReplyTextError(velmoratest::GzipBytes("still w\xc3\xb6rking")),
                {QStringLiteral("still w\u00f6rking"), QStringLiteral("still w\u00f6rking"), 0}, "reply text");
}
