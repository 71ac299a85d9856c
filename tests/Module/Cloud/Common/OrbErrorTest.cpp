/*
 * Checks how a server's error reply becomes an OrbError and then a sentence for the user. A reply
 * body is inflated if it is compressed, parsed as JSON into title, message, code and details, and
 * classified by code and title into a ServerErrorCode; the user's text is chosen from these. The
 * early tests take these steps one at a time with fixed input, and the last runs them together on
 * replies from a loopback HTTPS server. Expected sentences are Russian, so the tests that compare
 * them select that language first.
 */
#include "Module/Cloud/Common/CloudEndpoints.h"
#include "Module/Cloud/Common/OrbApiRequests.h"
#include "Module/Cloud/Common/OrbError.h"
#include "Module/Cloud/Common/ReplyInflater.h"
#include "Module/Cloud/Common/VexaNetworkStatus.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/Translator/Translator.h"
#include "tests/support/LoopbackWebServer.h"
#include "tests/support/QtPrinters.h"

#include <QNetworkProxy>

#include <gtest/gtest.h>

#include <utility>

#include <zlib.h>

#include <vector>

namespace {

using namespace orbqApi;
using velmoratest::LoopbackWebServer;

// Packs bytes in the zlib format, which has another header than gzip. compressBound() gives the
// largest size the result can have; compress() then writes the real size back into size, and the
// buffer is cut to it, as left-over zeros would otherwise follow the stream.
QByteArray ZlibBytes(const QByteArray& bytes)
{
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    QByteArray out(static_cast<int>(size), '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.constData()),
             static_cast<uLong>(bytes.size()));
    out.resize(static_cast<int>(size));
    return out;
}

// The parser is strict about JSON types. "errors" must be an array, the message is taken from
// "status" only if that is a string, and the code only if it is a whole number: "403" in quotes
// and 401.5 both give 0.
TEST(OrbError, ErrorDocumentsParseIntoTheRecord)
{
    struct Case
    {
        const char* body;
        QString title;
        QString message;
        int code;
        // Field and text come from an array of objects in "detail"; a plain string there, such as
        // "taken", leaves both empty.
        QString field;
        QString text;
        // The TOTP flag ignores case while the server code does not: "totp required" sets the flag
        // but classifies as Other.
        bool totpRequired;
        bool totpInvalid;
        ServerErrorCode server;
    };
    const std::vector<Case> cases = {
        {R"({"errors":[{"title":"TOTP required","status":"403","code":403}]})", "TOTP required", "403", 403, "", "",
         true, false, ServerErrorCode::TotpRequired},
        {R"({"errors":[{"title":"totp required","status":"403","code":403}]})", "totp required", "403", 403, "", "",
         true, false, ServerErrorCode::Other},
        {R"({"errors":[{"title":"TOTP invalid","code":403}]})", "TOTP invalid", "", 403, "", "", false, true,
         ServerErrorCode::TotpInvalid},
        {R"({"errors":{"title":"x","code":403}})", "", "", 0, "", "", false, false, ServerErrorCode::Other},
        {R"({"errors":[{"title":"t","status":"409","code":409,"detail":"taken"}]})", "t", "409", 409, "", "", false,
         false, ServerErrorCode::Conflict},
        {R"({"errors":[{"title":"Model already exists","code":409,"detail":[{"field":"email","text":"is taken"}]}]})",
         "Model already exists", "", 409, "email", "is taken", false, false, ServerErrorCode::AlreadyExists},
        {R"({"errors":[{"title":"Alias already taken by someone","code":409}]})", "Alias already taken by someone", "",
         409, "", "", false, false, ServerErrorCode::AliasTaken},
        {R"({"errors":[{"title":"x","status":403,"code":"403"}]})", "x", "", 0, "", "", false, false,
         ServerErrorCode::Other},
        {R"({"errors":[{"code":401.5}]})", "", "", 0, "", "", false, false, ServerErrorCode::Other},
        {"not json at all", "", "", 0, "", "", false, false, ServerErrorCode::Other},
    };
    for (const Case& c : cases) {
        const OrbError error = DecodeReplyBody(c.body);
        EXPECT_EQ(error.Title(), c.title) << c.body;
        EXPECT_EQ(error.Message(), c.message) << c.body;
        EXPECT_EQ(error.Code(), c.code) << c.body;
        EXPECT_EQ(error.Field(), c.field) << c.body;
        EXPECT_EQ(error.Text(), c.text) << c.body;
        EXPECT_EQ(error.IsTotpRequired(), c.totpRequired) << c.body;
        EXPECT_EQ(error.IsTotpInvalid(), c.totpInvalid) << c.body;
        EXPECT_EQ(error.ServerCode(), c.server) << c.body;
    }
    // An empty record means that nothing usable was found, whether "errors" has the wrong type or
    // its entry holds just an empty title and code 0.
    EXPECT_TRUE(DecodeReplyBody("{\"errors\":{}}").IsEmpty());
    EXPECT_TRUE(DecodeReplyBody(R"({"errors":[{"title":"","code":0}],"detail":[]})").IsEmpty());
    EXPECT_TRUE(DecodeReplyBody(R"({"errors":[{"title":"Model already exists","code":409,)"
                                R"("detail":[{"field":"email","text":"is taken"}]}]})")
                    .DetailsText()
                    .endsWith(QStringLiteral("Field = {email} Description = {is taken}")));
}

// Some codes are enough by themselves, such as 404 and 423; others need the title, whose case
// matters: "Account hasn't been activated" is known, the same words with a small "a" are not. The
// order of the tests matters too: a 409 title with both "Alias already taken" and "already exists"
// must give AlreadyExists.
TEST(OrbError, ServerTextsClassify)
{
    struct Case
    {
        int code;
        const char* title;
        ServerErrorCode expected;
    };
    using C = ServerErrorCode;
    for (const Case& c : {Case{403, "incorrect password", C::WrongPassword}, Case{403, "invalid token", C::TokenInvalid},
                          Case{403, "malformed token", C::TokenInvalid},
                          Case{403, "forged or expired token", C::TokenExpired},
                          Case{409, "Alias already taken by x, already exists", C::AlreadyExists},
                          Case{429, "You are locked from making login for 5 min", C::LoginLocked},
                          Case{429, "slow down", C::TooManyRequests}, Case{417, "user is already active", C::AlreadyActive},
                          Case{417, "other", C::Other}, Case{423, "", C::Locked}, Case{404, "whatever", C::NotFound},
                          Case{412, "Account hasn't been activated", C::NotActivated},
                          Case{412, "account hasn't been activated", C::Other},
                          Case{401, "authorization required", C::AuthorizationRequired}, Case{500, "", C::Other}})
        EXPECT_EQ(OrbError::FromServerText(c.code, QString::fromUtf8(c.title)), c.expected) << c.code << c.title;
}

TEST(OrbError, UserMessagesAndDetailedTexts)
{
    // The expected sentences below come from the Russian catalogue.
    ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru")));
    // For 418 the maintenance notice wins over the title the server sent.
    EXPECT_EQ(OrbError(QStringLiteral("x"), QStringLiteral("Some title"), 418).GetUserMessage(),
              QStringLiteral("Ведутся работы. Повторите попытку через 10 минут."));
    const VexaNetworkStatus tls(QVariant(), QStringLiteral("tls INITIALIZATION failed"), 6);
    // The reason is passed as both message and title, yet the user must get the sentence about
    // OpenSSL and not this raw text.
    const OrbError fromStatus(tls.Reason(), tls.Reason(), tls.HttpCode());
    EXPECT_EQ(fromStatus.GetUserMessage(),
              QStringLiteral("Не удалось инициализировать OpenSSL: защищённые соединения недоступны"));
    // The order of choice for an ordinary error: the title, then the message, then a fixed
    // sentence when both are empty.
    EXPECT_EQ(OrbError(QStringLiteral("m"), QStringLiteral("t"), 400).GetUserMessage(), QStringLiteral("t"));
    EXPECT_EQ(OrbError(QStringLiteral("m"), QString(), 400).GetUserMessage(), QStringLiteral("m"));
    EXPECT_EQ(OrbError().GetUserMessage(), QStringLiteral("Сервис недоступен."));
    // A refused or expired token: the studio's own sentence, not the
    // server's words.
    for (const auto& [title, code] : {std::pair<const char*, int>{"authorization required", 401},
                                      {"invalid token", 403}, {"malformed token", 403},
                                      {"forged or expired token", 403}})
        EXPECT_EQ(OrbError(QStringLiteral("Unauthorized"), QString::fromLatin1(title), code).GetUserMessage(),
                  QStringLiteral("Сеанс недействителен. Войдите снова."))
            << title;

    // The first word depends on the code: 0 is printed as "Error code", while the success code 201
    // is printed as "Code".
    EXPECT_EQ(OrbError(QStringLiteral("gone"), QStringLiteral("T"), 0).ToString(),
              QStringLiteral("Error code = 0 Status = gone\nDetails: Title = {T} Field = {} Description = {}"));
    EXPECT_TRUE(OrbError(QString(), QString(), 201).ToString().startsWith(QStringLiteral("Code = 201 Status = ")));
    EXPECT_TRUE(OrbError(QString(), QString(), 201).IsSuccessCode());

    // This constructor sets the kind, not the code. IsEmpty() is true all the same, so a lost
    // connection has to be asked for with IsNoConnection() or Kind().
    OrbError kinded(-1, QStringLiteral("local"));
    EXPECT_EQ(kinded.Kind(), -1);
    EXPECT_TRUE(kinded.IsEmpty());
    EXPECT_TRUE(kinded.IsNoConnection());
    // Clear() must reset the kind as well as the text, or a reused record would go on reporting no
    // connection.
    kinded.Clear();
    EXPECT_EQ(kinded.Kind(), 0);
    EXPECT_TRUE(kinded.Text().isEmpty());
}

// The operation decides as much as the error: NotFound gives "remove failed" for 4 but "unknown
// error" for 8. Operations without texts of their own, here 0, 12 and -3, fall back to "request
// failed".
TEST(OrbError, ServerErrorMessagesPickTheirKey)
{
    ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru")));
    using C = ServerErrorCode;
    struct Case
    {
        int operation;
        C code;
        const char* key;
    };
    for (const Case& c : {Case{1, C::TooManyRequests, "#ServerErrorResetPasswordEmailHasBeenSent"},
                          Case{1, C::LoginLocked, "#ServerErrorLockIP"}, Case{1, C::Conflict, "#ServerErrorUnsuccessfulLogin"},
                          Case{12, C::NotFound, "#ServerErrorRequestFailed"}, Case{0, C::Locked, "#ServerErrorRequestFailed"},
                          Case{2, C::AliasTaken, "#ServerErrorSkuIsAlreadyTaken"},
                          Case{3, C::TokenExpired, "#ServerErrorTokenInvalid"}, Case{4, C::NotFound, "#ServerErrorModelRemoveFailed"},
                          Case{5, C::WrongPassword, "#ServerErrorWrongPassword"}, Case{6, C::Other, "#ServerErrorProfileUpdateFailed"},
                          Case{7, C::AlreadyActive, "#ServerErrorUserAlreadyActive"},
                          Case{8, C::NotFound, "#ServerErrorUnknownError"}, Case{8, C::AlreadyExists, "#ServerErrorUserAlreadyExists"},
                          Case{9, C::AuthorizationRequired, "#ServerErrorTokenInvalid"},
                          Case{10, C::Other, "#ServerErrorAccountReceiveFailed"},
                          Case{11, C::TokenInvalid, "#ServerErrorTokenInvalid"}, Case{11, C::Other, "#ServerErrorUploadFailed"},
                          Case{-3, C::Other, "#ServerErrorRequestFailed"}}) {
        const QString key = QString::fromLatin1(c.key);
        const QString text = ServerErrorMessage(c.operation, c.code);
        EXPECT_EQ(text, TranslatorMessage::Tr(key)) << c.operation << " " << c.key;
        // A key missing from the catalogue would come back as itself and pass the comparison
        // above, so the text must also differ from the key.
        EXPECT_NE(text, key) << "no catalogue text for " << c.key;
    }
}

// What cannot be inflated is returned unchanged and not as an error, so a caller may pass in any
// body without knowing whether it is compressed.
TEST(UncompressReply, GzipAndZlibDecodeShortAndPlainPassAndBombsStayBounded)
{
    const QByteArray document = R"({"errors":[{"title":"TOTP required","status":"403","code":403}]})";
    EXPECT_EQ(cloud::UncompressReply(velmoratest::GzipBytes(document)), document);
    EXPECT_EQ(cloud::UncompressReply(ZlibBytes(document)), document);
    EXPECT_EQ(cloud::UncompressReply(document), document);
    // Output filling the inflate buffer exactly ends on the next round.
    const QByteArray exact(1024, 'x');
    EXPECT_EQ(cloud::UncompressReply(ZlibBytes(exact)), exact);
    EXPECT_EQ(cloud::UncompressReply("abc"), QByteArray("abc"));
    // Twelve bytes hold the ten-byte gzip header and just the start of the data. Decoding must end
    // with an empty record.
    const QByteArray damaged = velmoratest::GzipBytes(document).left(12);
    EXPECT_EQ(DecodeReplyBody(damaged).IsEmpty(), true);

    QStringList warnings;
    // A lambda converts to Qt's plain function pointer only if it captures nothing, and a static
    // local can be used without capture.
    static QStringList* sink = nullptr;
    sink = &warnings;
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { sink->append(text); });
    // Four bytes of plain text and an empty body each pass through the inflater with a warning.
    // "abc" above ran before the handler was installed and is not counted.
    EXPECT_EQ(cloud::UncompressReply("1234"), QByteArray("1234"));
    EXPECT_TRUE(DecodeReplyBody(QByteArray()).IsEmpty());
    // Must come before sink is set to null, since the handler uses the pointer without a check.
    qInstallMessageHandler(previous);
    EXPECT_EQ(warnings.count(QStringLiteral("uncompress: Input data is truncated")), 2);
    sink = nullptr;

    // 80 MiB of zeros squeezed into well under a megabyte.
    const QByteArray bomb = velmoratest::GzipBytes(QByteArray(80 * 1024 * 1024, '\0'));
    // Deflate shrinks by at most about 1032 to 1, so 83,886,080 zeros take some 80 KB. The check
    // makes sure that the input is small and only its output is huge.
    ASSERT_LT(bomb.size(), 1024 * 1024);
    // Past the limit the partial output is dropped and the compressed input returned. That is not
    // JSON, so decoding it gives an empty record.
    EXPECT_EQ(cloud::UncompressReply(bomb), bomb);
    EXPECT_TRUE(DecodeReplyBody(bomb).IsEmpty());
    // Exactly kMaxInflatedReply bytes, which must still be inflated: the limit itself is allowed.
    const QByteArray justUnder(cloud::kMaxInflatedReply, ' ');
    EXPECT_EQ(cloud::UncompressReply(ZlibBytes(justUnder)).size(), cloud::kMaxInflatedReply);
}

// Sends one error document plain, as gzip and as deflate, and expects the same record each time.
// This joins the two halves: Login() hands the body on as it came, and DecodeReplyBody() inflates
// it.
TEST(UncompressReply, CompressedErrorDocumentsFromThePeerDecodeLikePlainOnes)
{
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    const QByteArray document = R"({"errors":[{"title":"incorrect password","status":"Forbidden","code":403}]})";
    LoopbackWebServer server;
    LoopbackWebServer::Response plain, gzip, deflate;
    plain.status = gzip.status = deflate.status = 403;
    plain.body = gzip.body = document;
    gzip.gzip = true;
    // Written out by hand because deflate in HTTP means the zlib format. The raw answer brings its
    // own status line, and Content-Length has to be the compressed size.
    deflate.rawAnswer = "HTTP/1.1 403 Forbidden\r\nContent-Encoding: deflate\r\nContent-Length: " +
                        QByteArray::number(ZlibBytes(document).size()) + "\r\nConnection: close\r\n\r\n" +
                        ZlibBytes(document);
    server.Script("POST", "/api/users/login", std::vector<LoopbackWebServer::Response>{plain, gzip, deflate});
    ASSERT_TRUE(server.UseTestCertificate());
    ASSERT_TRUE(server.Start());
    // The staging addresses are left as they were, so Login() reaches this server only while
    // staging mode is off.
    CloudEndpoints endpoints = CloudEndpoints::Current();
    endpoints.worldApi = endpoints.regionalApi = server.Url(QStringLiteral("/"));
    CloudEndpoints::Install(endpoints);
    // One round for each scripted answer, in the order plain, gzip, deflate; i in a failure
    // message tells which one it was.
    for (int i = 0; i < 3; ++i) {
        QByteArray reply;
        const VexaNetworkStatus status = Login("{}", QString(), reply);
        EXPECT_EQ(status.HttpCode(), 403) << i;
        const OrbError error = DecodeReplyBody(reply);
        EXPECT_EQ(error.Title(), QStringLiteral("incorrect password")) << i;
        EXPECT_EQ(error.ServerCode(), ServerErrorCode::WrongPassword) << i;
    }
    // The server ends with this test, so later tests must not find its address still installed.
    CloudEndpoints::Install(CloudEndpoints::BuiltIn());
}

} // namespace
