/*
 * Compares the text dumps of multipart requests, part uploads and replies with their full expected
 * text, so that a change in order, spacing or masking shows. The records are filled by hand and
 * nothing is sent. Tokens, URL queries and user parts of URLs must be gone from the text, wherever
 * in a record they stood.
 */
#include "Module/Cloud/Common/MultiPart/MultiPartDumps.h"

#include <gtest/gtest.h>

namespace {

using namespace multipart::internal;

// Each dump ends with this rule and a newline, which separates it from the next one in a log.
const QString kRule = QString(60, QLatin1Char('-'));

TEST(MultiPartDumps, RequestDumpSortsHeadersMasksTheTokenAndReindentsJson)
{
    HttpRequest request;
    request.method = HttpMethod::Post;
    request.url = QStringLiteral("https://files.test/api/files?token=secret");
    // The expected order ignores case: accept, Authorization, b-Second. A plain comparison would
    // put Authorization first, because capitals sort before small letters.
    request.headers = {{QStringLiteral("b-Second"), QStringLiteral("2")},
                       {QStringLiteral("Authorization"), QStringLiteral("JWT secret-token")},
                       {QStringLiteral("accept"), QStringLiteral("1")}};
    request.body = "{\"a\":1}";
    EXPECT_EQ(RequestDump(request), QStringLiteral(">>> POST https://files.test/api/files\n"
                                                   "accept: 1\n"
                                                   "Authorization: JWT ***\n"
                                                   "b-Second: 2\n"
                                                   "\n"
                                                   "{\n    \"a\": 1\n}\n"
                                                   "\n") + kRule + QLatin1Char('\n'));
    // A body that does not parse is printed as it is. The request keeps its token in both the URL
    // and the header, so the search for "secret" below covers the two places.
    request.body = "not json {";
    const QString dump = RequestDump(request);
    EXPECT_TRUE(dump.contains(QStringLiteral("\n\nnot json {\n") + kRule));
    EXPECT_FALSE(dump.contains(QStringLiteral("secret")));
}

TEST(MultiPartDumps, PutDumpShowsSizeAndDigestsWithoutTheSignature)
{
    // A part's bytes are not printed. Both digest lines hold the same MD5 of "abc", once in hex
    // and once in Base64. The whole query is dropped, partNumber along with the signature.
    EXPECT_EQ(PutDump(QStringLiteral("https://s3.test/b/k?X-Amz-Signature=abc&partNumber=1"), "abc"),
              QStringLiteral(">>> PUT https://s3.test/b/k\n"
                             "Content-Length: 3\n"
                             "MD5-Hex: 900150983cd24fb0d6963f7d28e17f72\n"
                             "MD5-Base64: kAFQmDzST7DWlj99KOF/cg==\n"
                             "\n") + kRule + QLatin1Char('\n'));
}

TEST(MultiPartDumps, ReplyDumpShowsStatusHeadersTextAndError)
{
    HttpResponse response;
    response.statusCode = 500;
    response.headers = {{QStringLiteral("Content-Type"), QStringLiteral("application/json")}};
    response.text = QStringLiteral("[1]");
    // The number only marks that there was an error; the dump prints the error string and not 403.
    response.networkError = 403;
    response.errorString = QStringLiteral("Server error");
    EXPECT_EQ(ReplyDump(response), QStringLiteral("HTTP 500\n"
                                                  "Content-Type: application/json\n"
                                                  "\n[\n    1\n]\n"
                                                  "\nNetworkError: Server error"
                                                  "\n") + kRule + QLatin1Char('\n'));
    // A default record has no headers, text or error, so the status line is followed by one empty
    // line and the rule.
    HttpResponse bare;
    EXPECT_EQ(ReplyDump(bare), QStringLiteral("HTTP 0\n\n") + kRule + QLatin1Char('\n'));
}

TEST(MultiPartDumps, MaskingKeepsOnlyTheScheme)
{
    EXPECT_EQ(MaskedAuthorization(QStringLiteral("Bearer abc.def")), QStringLiteral("Bearer ***"));
    // Without a space there is no scheme to keep, and with a leading space the scheme would be
    // empty. In both cases the whole value is masked, since it may be the token itself.
    EXPECT_EQ(MaskedAuthorization(QStringLiteral("abc")), QStringLiteral("***"));
    EXPECT_EQ(MaskedAuthorization(QStringLiteral(" abc")), QStringLiteral("***"));
    EXPECT_EQ(UrlWithoutQuery(QStringLiteral("https://u:p@h/x?q#f")), QStringLiteral("https://h/x"));
}

} // namespace

namespace {

using namespace multipart::internal;

TEST(MultiPartDumps, SignedUrlsInsideReplyTextsAndErrorsLoseTheirQuery)
{
    HttpResponse response;
    response.statusCode = 201;
    // The signed URL sits inside a JSON string here and inside a plain sentence below, so cutting
    // the query must stop at the closing quote in one and at the space in the other.
    response.text = QStringLiteral(R"({"signedUrl":"https://s3.test/b/k?X-Amz-Signature=abc","n":1})");
    response.networkError = 299;
    response.errorString = QStringLiteral("Error transferring https://s3.test/b/k?X-Amz-Signature=abc - server replied: x");
    const QString dump = ReplyDump(response);
    EXPECT_FALSE(dump.contains(QStringLiteral("Signature"))) << dump.toStdString();
    // No comma follows because the keys are printed sorted, which puts "n" first and "signedUrl"
    // last.
    EXPECT_TRUE(dump.contains(QStringLiteral("\"signedUrl\": \"https://s3.test/b/k\"\n")));
    EXPECT_TRUE(dump.contains(QStringLiteral("transferring https://s3.test/b/k - server replied")));
}

} // namespace
