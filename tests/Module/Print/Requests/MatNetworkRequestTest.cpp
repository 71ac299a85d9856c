/*
 * Sends requests through the MatNetworkRequest singleton to a print-service peer and checks both
 * ends: what the caller gets back and what the peer kept. A test sets its fault, delay, time limit
 * or address first, makes its blocking calls, then reads the peer's records and the captured
 * lines. Singleton, settings and captures are shared by the whole process, so the fixture's SetUp
 * and TearDown reset them between tests. Taking captured lines also empties them. The progress
 * test needs no peer and brings its own clock.
 */
#include "Module/Print/Records/MatPriceList.h"
#include "Module/Print/Requests/MatNetworkRequest.h"
#include "Sources/Utils/SettingsStore/SettingsStore.h"
#include "tests/Module/Print/Requests/PrintServiceFixture.h"
#include "tests/support/ShellCommand.h"
#include "tests/support/TempDir.h"

#include <QFile>
#include <QNetworkReply>
#include <QTimer>

#include <functional>

namespace printtest {
namespace {

// Records what an error callback was told. The code starts at -1 so that a reported 0 differs from
// no call at all. The callback points back to this object, which must stay in place until the
// request returns.
struct Failure
{
    int calls = 0;
    int code = -1;
    QString text;

    MatNetworkRequest::ErrorCallback Callback()
    {
        return [this](int errorCode, const QString& errorText) {
            ++calls;
            code = errorCode;
            text = errorText;
        };
    }
};

class MatNetworkRequestTest : public PrintServiceTest
{
protected:
    MatNetworkRequest& Request() { return MatNetworkRequest::Instance(); }
};

// A reply can succeed on the network and still fail for the caller: an empty body runs the error
// callback with 0, the value of QNetworkReply::NoError, so a callback must not take 0 for success.
TEST_F(MatNetworkRequestTest, EmptySuccessReplyFailsWithCodeZero)
{
    m_peer.SetFault(Route::Price, Fault::EmptyOk);
    Failure failure;
    EXPECT_TRUE(Request().RequestPrice("{}", failure.Callback()).isEmpty());
    EXPECT_EQ(failure.calls, 1);
    EXPECT_EQ(failure.code, 0);
    EXPECT_TRUE(DebugLines::Take().contains(QStringLiteral("Could not request price")));
}

// The callback gets Qt's error number, not the HTTP status: the peer answered 500, while
// QNetworkReply::InternalServerError is 401. The single kept request shows that the failure is not
// retried.
TEST_F(MatNetworkRequestTest, ServerErrorGivesTheNetworkCodeAndNoBody)
{
    m_peer.SetFault(Route::Cart, Fault::ServerError);
    Failure failure;
    EXPECT_TRUE(Request().RequestCart("{}", failure.Callback()).isEmpty());
    EXPECT_EQ(failure.calls, 1);
    EXPECT_EQ(failure.code, QNetworkReply::InternalServerError);
    ASSERT_EQ(m_peer.RequestsTo(Route::Cart).size(), 1u);
    EXPECT_EQ(m_peer.RequestsTo(Route::Cart)[0].status, 500);
}

// Each order request as the service expects it; the peer rejects the
// probe's body with 400, so each also writes its failure line.
TEST_F(MatNetworkRequestTest, OrderRequestsCarryTheirHeadersAndBodies)
{
    using Operation = std::function<QByteArray(MatNetworkRequest&, const QByteArray&)>;
    const struct
    {
        const char* label;
        Route route;
        Operation operation;
        const char* path;
        // Whether the apicode header must be sent; where false, its presence fails the row.
        bool accessCode;
        bool wrapped;
        const char* failureLine;
    } cases[] = {
        {"price", Route::Price, [](MatNetworkRequest& r, const QByteArray& j) { return r.RequestPrice(j); },
         "/web-api/pricing/model", true, false, "Could not request price"},
        {"cart item", Route::CartItems,
         [](MatNetworkRequest& r, const QByteArray& j) { return r.RequestCartItem(j); },
         "/web-api/cartitems/register", false, true, "Could not request a cart item"},
        {"cart", Route::Cart, [](MatNetworkRequest& r, const QByteArray& j) { return r.RequestCart(j); },
         "/web-api/cart/post", false, false, "Could not request a cart"},
        {"checkout", Route::Order,
         [](MatNetworkRequest& r, const QByteArray& j) { return r.RequestCartCheckout(j); }, "/web-api/order/post",
         true, true, "Could not request cart checkout"},
    };
    // The ä takes two bytes in UTF-8, so this is 13 characters but 14 bytes; a content length
    // counted in characters would be one short.
    const QByteArray json = "{\"probe\":\"ä\"}";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_TRUE(c.operation(Request(), json).isEmpty());
        const std::vector<Peer::Kept> kept = m_peer.RequestsTo(c.route);
        ASSERT_EQ(kept.size(), 1u);
        const Peer::Kept& request = kept[0];
        EXPECT_EQ(request.method.toStdString(), "POST");
        EXPECT_EQ(request.target.toStdString(), c.path);
        EXPECT_EQ(request.headers.contains("apicode"), c.accessCode);
        if (c.accessCode) {
            EXPECT_EQ(request.headers.value("apicode").toStdString(), Peer::AccessCode());
        }
        const QByteArray expectedBody = c.wrapped ? MatNetworkRequest::MakeJsonPartBody(json) : json;
        EXPECT_EQ(request.body.toStdString(), expectedBody.toStdString());
        EXPECT_EQ(request.headers.value("content-length").toLongLong(), request.body.size());
        EXPECT_EQ(request.headers.value("content-type").toStdString(),
                  c.wrapped ? "multipart/form-data; boundary=7GLT4H34PS063LX684D" : "application/json");
        EXPECT_EQ(request.status, 400);
        // An exact match, so any further debug line from the request fails the row. Take also
        // empties the list for the next row.
        EXPECT_EQ(DebugLines::Take(), QStringList{QString::fromLatin1(c.failureLine)});
    }
    // The access code went out in headers only.
    for (const HubCapture::Line& line : HubCapture::TakeLines())
        EXPECT_FALSE(line.text.contains(QString::fromLatin1(Peer::AccessCode()))) << line.text.toStdString();
}

TEST_F(MatNetworkRequestTest, UploadIsOneFilePartAndUnitsThatPythonReads)
{
    const std::shared_ptr<QByteArray> zip = MeshZip();
    const QByteArray reply = Request().UploadModel(MeshZipName(), *zip, 0);
    ASSERT_FALSE(reply.isEmpty());
    EXPECT_TRUE(reply.contains("\"modelStatus\":\"succeeded\""));

    const std::vector<Peer::Kept> kept = m_peer.RequestsTo(Route::Upload);
    ASSERT_EQ(kept.size(), 1u);
    const Peer::Kept& request = kept[0];
    EXPECT_EQ(request.target.toStdString(), std::string("/web-api/tool/") + Peer::ToolId() + "/model");
    EXPECT_EQ(request.headers.value("accept").toStdString(), "application/json");
    EXPECT_FALSE(request.headers.contains("apicode"));
    // Comparing with the builder's own output shows only that the body was sent unchanged; whether
    // others can read the format is left to Python below.
    EXPECT_EQ(request.body, MatNetworkRequest::MakeFilePartBody(MeshZipName(), *zip, 0));

    // An outside reader of MIME messages finds the same two parts.
    velmoratest::TempDir folder;
    const std::string messagePath = folder.File("upload.eml");
    QFile message(QString::fromStdString(messagePath));
    ASSERT_TRUE(message.open(QIODevice::WriteOnly));
    // The body holds only the parts, so message headers go before it. Using the content type
    // actually sent makes Python split at the boundary announced there, which must match the one
    // in the body.
    message.write("MIME-Version: 1.0\r\nContent-Type: " + request.headers.value("content-type") + "\r\n\r\n");
    message.write(request.body);
    message.close();
    // Prints name, file name and decoded length of each part, and the text for fileUnits alone,
    // since zip bytes need not decode as text. Units 0 become "mm", hence "fileUnits None 2 mm":
    // no file name, two bytes.
    const std::string script =
        "import sys, email, email.policy\n"
        "m = email.message_from_binary_file(open(sys.argv[1], 'rb'), policy=email.policy.default)\n"
        "for p in m.iter_parts():\n"
        "    data = p.get_payload(decode=True)\n"
        "    name = p.get_param('name', header='content-disposition')\n"
        "    print(name, p.get_filename(), len(data), data.decode() if name == 'fileUnits' else '-')\n";
    const std::string scriptPath = folder.File("parts.py");
    QFile scriptFile(QString::fromStdString(scriptPath));
    ASSERT_TRUE(scriptFile.open(QIODevice::WriteOnly));
    scriptFile.write(script.c_str());
    scriptFile.close();
    EXPECT_EQ(velmora_test::RunCommand("python3 '" + scriptPath + "' '" + messagePath + "'"),
              "file mesh_151002_185108.zip " + std::to_string(zip->size()) + " -\nfileUnits None 2 mm\n");
}

TEST_F(MatNetworkRequestTest, MaterialsAreAskedForTheServiceUser)
{
    EXPECT_EQ(Request().LoadMaterials(), Peer::MaterialsReply());
    const std::vector<Peer::Kept> kept = m_peer.RequestsTo(Route::Materials);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].method.toStdString(), "GET");
    EXPECT_EQ(kept[0].target.toStdString(), std::string("/web-api/materials?user=") + Peer::ServiceUser());
    EXPECT_FALSE(kept[0].headers.contains("apicode"));
}

// The message must reach the log hub exactly once and be flagged as an error; a debug line alone
// would not do.
TEST_F(MatNetworkRequestTest, FailedMaterialListIsShownToTheUser)
{
    m_peer.SetFault(Route::Materials, Fault::ServerError);
    EXPECT_TRUE(Request().LoadMaterials().isEmpty());
    const std::vector<HubCapture::Line> lines = HubCapture::TakeLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text.toStdString(), "ERROR: Can't load materials");
    EXPECT_TRUE(lines[0].error);
}

TEST_F(MatNetworkRequestTest, AnAddressOutsideHttpsOrLoopbackIsNeverAsked)
{
    // Has to come after SetUp, which points the settings at the peer. Plain http to a host that is
    // not loopback is refused, here for checkout, whose request would carry the access code.
    SettingsStore::Instance()
        ->FindNode(QStringLiteral("VexaSettings/PrintService/BaseAddress"))
        .SetString(QStringLiteral("http://print.example/"));
    Failure failure;
    EXPECT_TRUE(Request().RequestCartCheckout("{}", failure.Callback()).isEmpty());
    EXPECT_EQ(failure.calls, 1);
    EXPECT_EQ(failure.code, QNetworkReply::ProtocolUnknownError);
    EXPECT_TRUE(m_peer.Requests().empty());
    const QStringList debug = DebugLines::Take();
    EXPECT_TRUE(debug.contains(QStringLiteral("Could not request cart checkout")));
    for (const QString& line : debug)
        EXPECT_FALSE(line.contains(QString::fromLatin1(Peer::AccessCode())));
}

// The call gives up after the one-second limit, returns empty and runs the callback once. The
// limit stays in the singleton until TearDown restores the default.
TEST_F(MatNetworkRequestTest, ASilentServiceEndsTheWaitAtTheLimit)
{
    Request().SetReplyTimeLimit(1000);
    m_peer.SetFault(Route::Cart, Fault::Silence);
    Failure failure;
    EXPECT_TRUE(Request().RequestCart("{}", failure.Callback()).isEmpty());
    EXPECT_EQ(failure.calls, 1);
    EXPECT_EQ(m_peer.RequestsTo(Route::Cart).size(), 1u);
}

// Reaching the limit does not discard what has arrived: the caller gets a strict prefix of the
// reply, so a non-empty result is no proof of a complete one.
TEST_F(MatNetworkRequestTest, AReplyCutByTheLimitIsReadAsFarAsItCame)
{
    Request().SetReplyTimeLimit(3000);
    m_peer.SetFault(Route::Materials, Fault::Trickle);
    const QByteArray body = Request().LoadMaterials();
    const QByteArray whole = Peer::MaterialsReply();
    ASSERT_FALSE(body.isEmpty());
    EXPECT_LT(body.size(), whole.size());
    EXPECT_TRUE(whole.startsWith(body));
}

TEST_F(MatNetworkRequestTest, ARequestFromInsideAWaitOnTheSameThreadIsRefusedAtOnce)
{
    m_peer.SetDelay(Route::Materials, 1500);
    bool innerRan = false;
    QByteArray inner = "untouched";
    // LoadMaterials waits in this thread's event loop, which fires the timer at 100 ms, well
    // within the peer's 1500 ms delay. The inner call must be refused, not queued: the outer
    // request cannot finish until the inner call returns, so waiting for it would deadlock.
    QTimer::singleShot(100, [&] {
        inner = Request().RequestCart("{}");
        innerRan = true;
    });
    EXPECT_EQ(Request().LoadMaterials(), Peer::MaterialsReply());
    EXPECT_TRUE(innerRan);
    EXPECT_TRUE(inner.isEmpty());
    EXPECT_TRUE(m_peer.RequestsTo(Route::Cart).empty());
    EXPECT_TRUE(DebugLines::Take().contains(
        QStringLiteral("Print-service request refused: this thread is already waiting for one")));
}

// Reports pass only when more than 500 ms have gone by since the last one sent or the restart at
// 10000. They pass at 10501, at 11101 (600 ms later) and at 11602 (501 ms later). Dropped calls do
// not move the mark: 11101 is just 400 ms after the one dropped at 10701. Uploads and downloads
// share the interval.
TEST(MatProgressReports, OneReportPerHalfSecondAndWaitingOnceAllIsSent)
{
    HubCapture::Install();
    MatNetworkRequest& request = MatNetworkRequest::Instance();
    qint64 now = 10000;
    request.Throttle().SetClock([&now] { return now; });
    request.UploadProgress(10, 100); // at the restart: dropped
    now += 500;
    request.UploadProgress(20, 100); // exactly 500 ms: dropped
    now += 1;
    request.UploadProgress(30, 100);
    now += 200;
    request.DownloadProgress(1, 2); // 200 ms after a report: dropped
    now += 400;
    request.UploadProgress(100, 100);
    now += 501;
    request.DownloadProgress(50, 100);
    // The singleton outlives this function, so it must not keep a clock that refers to the local
    // now.
    request.Throttle().SetClock(MatProgressThrottle::Clock());

    const std::vector<HubCapture::Report> reports = HubCapture::TakeReports();
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_FLOAT_EQ(reports[0].fraction, 0.3f);
    EXPECT_EQ(reports[0].text, "Uploading");
    EXPECT_FLOAT_EQ(reports[1].fraction, 1.0f);
    EXPECT_EQ(reports[1].text, "Waiting");
    EXPECT_FLOAT_EQ(reports[2].fraction, 0.5f);
    EXPECT_EQ(reports[2].text, "Downloading");
}

} // namespace
} // namespace printtest
