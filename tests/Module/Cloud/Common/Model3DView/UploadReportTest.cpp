// The names of an upload's codes and the error report of a failed upload,
// as the error-report store of the cloud peer receives it.
#include "Module/Cloud/Common/Model3DView/UploadErrorSender.h"
#include "Module/Cloud/Common/Model3DView/UploadResultNames.h"
#include "Sources/Utils/Raven/Raven.h"
#include "tests/Module/Cloud/Common/Model3DView/UploadFixture.h"
#include "tests/support/CloudPeer.h"
#include "tests/support/WaitUntil.h"

#include <QJsonDocument>
#include <QNetworkProxy>

using namespace uploadtest;
using velmoratest::CloudPeer;

namespace {

// Builds a result whose subCode sits in the field belonging to the stage in code: Result(2, 8)
// sets pollingCode to 8 and leaves the other stages' codes as GeneratorResult starts them.
GeneratorResult Result(int code, int subCode)
{
    GeneratorResult result;
    result.code = code;
    switch (code) {
    case 2: result.pollingCode = subCode; break;
    case 3: result.preparingCode = subCode; break;
    case 4: result.packingCode = subCode; break;
    case 5: result.uploadingCode = subCode; break;
    case 6: result.checkingCode = subCode; break;
    // Codes without a stage of their own still carry the sub code, in uploadingCode, so Result(7,
    // 5) can show that a canceled upload names no failing step although one is set.
    default: result.uploadingCode = subCode; break;
    }
    return result;
}

TEST(UploadState, NamesTheStageAndTheFailingStep)
{
    struct Case
    {
        int code;
        int subCode;
        const char* overall;
        const char* detailed; // null: no "detailed"
    };
    // A sub code has meaning only within its stage: 2 reads previewGeneratorFailed under 3 and
    // packingFailed under 4. One that a stage does not know still yields a "detailed" of
    // "unknown", as {2, 6} does, while the unknown stage 9 has no "detailed" at all.
    const Case cases[] = {
        {7, 5, "canceled", nullptr},
        {0, 0, "ok", nullptr},
        {1, 0, "invalidInputs", nullptr},
        {9, 0, "unknown", nullptr},
        {2, 8, "pollingFailed", "arInvalidPlaneSize"},
        {2, 7, "pollingFailed", "arInvalidBoundary"},
        {2, 6, "pollingFailed", "unknown"},
        {3, 2, "preparingFailed", "previewGeneratorFailed"},
        {4, 2, "packingFailed", "packingFailed"},
        {5, 3, "uploadingFailed", "invalidLinksData"},
        {5, 9, "uploadingFailed", "unknown"},
        {6, 5, "checkingFailed", "failed"},
        {6, 6, "checkingFailed", "unknown"},
    };
    for (const Case& c : cases) {
        const QJsonObject state = MakeUploadStateJson(Result(c.code, c.subCode));
        EXPECT_EQ(state.value("overall").toString(), QString::fromLatin1(c.overall)) << c.code;
        if (c.detailed) {
            EXPECT_EQ(state.value("detailed").toString(), QString::fromLatin1(c.detailed)) << c.code << c.subCode;
        } else {
            EXPECT_FALSE(state.contains("detailed")) << c.code;
        }
        EXPECT_EQ(state.size(), c.detailed ? 2 : 1);
    }
}

TEST(UploadReport, HoldsTheUserOnlyWhenThereIsOne)
{
    GeneratorResult result = Result(5, 4);
    // The two texts differ, so the check below can tell which one the report takes as its
    // description: the second.
    result.error = orbqApi::OrbError(QStringLiteral("Storage refused"), QStringLiteral("Upload refused"), 403);
    QJsonObject report = UploadErrorSender::MakeReport(result);
    EXPECT_FALSE(report.contains("username"));
    EXPECT_EQ(report.value("humandescription").toString(), QStringLiteral("Upload refused"));
    EXPECT_EQ(report.value("uploadstate").toObject(),
              QJsonObject({{"overall", "uploadingFailed"}, {"detailed", "uploadingFailed"}}));
    const QJsonObject memory = report.value("memoryusage").toObject();
    EXPECT_EQ(memory.value("unit").toString(), QStringLiteral("byte"));
    EXPECT_GT(memory.value("totalPhysicalMemory").toDouble(), 0.0);
    const QJsonObject disc = report.value("freediscspace").toObject();
    EXPECT_EQ(disc.value("unit").toString(), QStringLiteral("megabyte"));
    EXPECT_GT(disc.value("cache").toDouble(), 0.0);
    EXPECT_GT(disc.value("vxm").toDouble(), 0.0);

    // An empty alias still counts as a user: the key must be there, with an empty text. A missing
    // key would read as an empty text too, hence the contains check first.
    result.user = MakeUser(QString());
    report = UploadErrorSender::MakeReport(result);
    ASSERT_TRUE(report.contains("username"));
    EXPECT_EQ(report.value("username").toString(), QString());
    result.user = MakeUser(QStringLiteral("anna-\u00e9"));
    EXPECT_EQ(UploadErrorSender::MakeReport(result).value("username").toString(), QStringLiteral("anna-\u00e9"));
}

TEST(UploadReport, ReachesTheErrorReportStoreAsAnErrorEvent)
{
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    CloudPeer peer;
    ASSERT_TRUE(peer.Start());
    ASSERT_TRUE(Raven::Instance()->Initialize(peer.ErrorReportDsn()));
    peer.ScriptErrorReports({CloudPeer::Json(200, "{\"id\":\"e\"}")});

    GeneratorResult result = Result(2, 8);
    result.user = MakeUser();
    UploadErrorSender::Send(result);
    // The peer is polled rather than read once, so the test does not rely on the report having
    // arrived when Send returns.
    ASSERT_TRUE(velmoratest::WaitUntil([&] { return !peer.RequestsTo("POST", "/api/7/store/").empty(); }));
    Raven::Instance()->Initialize(QString());

    const auto events = peer.RequestsTo("POST", "/api/7/store/");
    ASSERT_EQ(events.size(), 1u);
    const QJsonObject event = QJsonDocument::fromJson(events[0].body).object();
    EXPECT_EQ(event.value("level").toString(), QStringLiteral("error"));
    EXPECT_EQ(event.value("message").toString(), QStringLiteral("Model upload failed"));
    // Only the part up to " at " is compared; what follows it may change without failing the test.
    const QString culprit = event.value("culprit").toString();
    EXPECT_TRUE(culprit.startsWith(QStringLiteral("Module/Cloud/Common/Model3DView/UploadErrorSender in "
                                                  "UploadErrorSender::Send at ")))
        << culprit.toStdString();
    const QJsonObject extra = event.value("extra").toObject();
    // The name sent is the user's alias; MakeUser's username is "ann".
    EXPECT_EQ(extra.value("username").toString(), QStringLiteral("ann-scans"));
    EXPECT_EQ(extra.value("uploadstate").toObject(),
              QJsonObject({{"overall", "pollingFailed"}, {"detailed", "arInvalidPlaneSize"}}));
    EXPECT_TRUE(extra.contains("memoryusage"));

    // The report's keys arrive in ascending order.
    const QByteArray body = events[0].body;
    // Searched in the raw bytes because QJsonObject sorts its keys itself, so the parsed event
    // could not show the order of arrival.
    const int at = body.indexOf("\"extra\"");
    ASSERT_GE(at, 0);
    int previous = at;
    for (const char* key : {"\"freediscspace\"", "\"humandescription\"", "\"memoryusage\"", "\"uploadstate\"",
                            "\"username\""}) {
        // The search starts again at "extra" for each key, so a key that comes too early is found
        // at a position below the previous one and fails; a missing key gives -1 and fails too.
        const int position = body.indexOf(key, at);
        EXPECT_GT(position, previous) << key;
        previous = position;
    }
}

} // namespace
