// The result reporter over the table of outcomes: what the operator sees,
// what the log says and which results reach the peer's error store.
#include "screens/cloud/upload3dview/UploadResultReporter.h"
#include "tests/Module/Cloud/Common/CloudDialogFixture.h"

#include "Sources/Utils/Translator/TranslationContexts.h"

namespace {

using cloud::model3dview::GeneratorResult;
using screentest::ScriptedBoxes;
using velmoratest::CloudDialogFixture;
using velmoratest::TakeLogLines;
using velmoratest::WaitUntil;

// Feeds hand-built results to the reporter and compares what comes out at three places: the
// scripted message boxes, the captured log lines and the events held by the peer. Boxes are
// scripted before a result is reported, so their texts can be read straight afterwards. Events
// arrive at the peer later than that, so the tests wait for the expected count before they compare
// it exactly. The peer keeps its events for the length of a test, which is why the table of
// failures checks a running total.
class ReporterTest : public CloudDialogFixture
{
protected:
    void SetUp() override
    {
        CloudDialogFixture::SetUp();
        ReportErrorsToPeer();
    }
    // Events of one kind at the peer, once the client has sent what it has.
    size_t EventsWith(const QString& message)
    {
        // Counts from zero over the full list at each call, so the result covers the test so far
        // and not just the last report.
        size_t count = 0;
        for (const QJsonObject& event : ErrorReports())
            count += EventMessage(event) == message ? 1 : 0;
        return count;
    }
};

// Only these three codes and the error are set; the other steps keep their defaults, which the log
// test expects to read as "ok".
GeneratorResult Failed(int overall, int polling, int uploading, const orbqApi::OrbError& error = {})
{
    GeneratorResult result;
    result.code = overall;
    result.pollingCode = polling;
    result.uploadingCode = uploading;
    result.error = error;
    return result;
}

TEST_F(ReporterTest, SuccessSendsTheStatisticsShowsTheLinkAndLogsIt)
{
    auto boxes = ScriptedBoxes::Install();
    GeneratorResult result;
    result.user = m_user;
    result.modelId = "model-9";
    result.modelLink = "https://velmora.test/ann-a/model-9";
    // No code was set, and the reporter takes the default codes for a success.
    UploadResultReporter().Report(result);
    ASSERT_EQ(boxes->Texts().size(), 1u);
    EXPECT_TRUE(boxes->Texts()[0].contains(QStringLiteral("https://velmora.test/ann-a/model-9")))
        << boxes->Texts()[0].toStdString();
    EXPECT_TRUE(TakeLogLines().contains(QStringLiteral("Uploading completed successfully")));
    // Waiting for the success event first means the client has sent its report by the time the
    // failure count is checked for zero.
    ASSERT_TRUE(WaitUntil([&] { return EventsWith(QStringLiteral("Check out new upload")) == 1; }));
    EXPECT_EQ(EventsWith(QStringLiteral("Model upload failed")), 0u);
}

TEST_F(ReporterTest, EachFailureGetsItsMessageAndAllButTheLeftDialogAReport)
{
    const orbqApi::OrbError refused(QStringLiteral("Storage refused the pack"), QStringLiteral("Refused"), 403);
    // What a storage or upload request gives when the cloud is away.
    const orbqApi::OrbError unanswered(QStringLiteral("Connection refused"), QStringLiteral("Connection refused"), 0);
    // An error with code 0 is expected to show the connection text in place of its own "Connection
    // refused"; with 403 its own text is kept.
    const QString unansweredBox = TranslatorStatus::Tr(QStringLiteral("#UploadingFailed")) + QStringLiteral("\n") +
                                  TranslatorMessage::Tr(QStringLiteral("#ConnectionProblem"));
    struct Case
    {
        const char* name;
        GeneratorResult result;
        QString box; // empty: no box
        bool reported;
    };
    // The overall code picks the stage and the stage's code the message: overall 2 goes by polling
    // (7, 4, 5), overall 5 by uploading (3, 5, 4, 2). The same refused error gets the
    // "#UploadingFailed" line in front under 5 but stands alone under 6.
    const Case cases[] = {
        {"AR boundary", Failed(2, 7, 0), "#ARInvalidBoundary", true},
        {"invalid links", Failed(5, 0, 3), "#InvalidLinksData", true},
        {"upload cancelled", Failed(5, 0, 5), "Upload canceled by user", true},
        {"dialog left", Failed(2, 4, 0), "", false},
        {"token problem, already told", Failed(2, 5, 0), "", true},
        {"a refused file: the failure, then the error's own text", Failed(5, 0, 4, refused),
         TranslatorStatus::Tr(QStringLiteral("#UploadingFailed")) + QStringLiteral("\nRefused"), true},
        {"any other stage: the error's own text", Failed(6, 0, 0, refused), "Refused", true},
        {"a file the cloud never answered", Failed(5, 0, 4, unanswered), unansweredBox, true},
        {"links the cloud never gave", Failed(5, 0, 2, unanswered), unansweredBox, true},
    };
    // Running total over the cases: 3 after the first three, still 3 after the left dialog, 8 at
    // the end.
    size_t reports = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto boxes = ScriptedBoxes::Install();
        UploadResultReporter().Report(c.result);
        const std::vector<QString> texts = boxes->Texts();
        if (!c.box.isEmpty()) {
            ASSERT_EQ(texts.size(), 1u);
            EXPECT_EQ(texts[0], c.box);
        } else {
            EXPECT_TRUE(texts.empty());
        }
        reports += c.reported ? 1 : 0;
        // With >= the wait also ends when too many events came, and the exact comparison below
        // then shows the surplus.
        ASSERT_TRUE(WaitUntil([&] { return EventsWith(QStringLiteral("Model upload failed")) >= reports; }));
        EXPECT_EQ(EventsWith(QStringLiteral("Model upload failed")), reports);
        EXPECT_EQ(EventsWith(QStringLiteral("Check out new upload")), 0u);
    }
}

TEST_F(ReporterTest, TheFailureLogNamesEveryStepAndLeavesUnknownCodesEmpty)
{
    auto boxes = ScriptedBoxes::Install();
    // Overall 7 and uploading 5 have no name and are logged as empty, while checking 6 is logged
    // as "unknown".
    GeneratorResult cancelled = Failed(7, 0, 5);
    cancelled.checkingCode = 6;
    cancelled.modelLink = "https://velmora.test/m";
    // Drops the lines logged so far, so that logged[0] below is the report's own entry.
    TakeLogLines();
    UploadResultReporter().Report(cancelled);
    const QStringList logged = TakeLogLines();
    ASSERT_FALSE(logged.isEmpty());
    // The whole report is one log entry with line breaks inside, so it is split here to check the
    // order of its lines.
    const QStringList lines = logged[0].split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 9);
    EXPECT_EQ(lines[0], QStringLiteral("Uploading has not finished"));
    EXPECT_EQ(lines[1], QStringLiteral("Overall status: "));
    EXPECT_EQ(lines[2], QStringLiteral("Polling status: ok"));
    EXPECT_EQ(lines[3], QStringLiteral("Preparing status: ok"));
    EXPECT_EQ(lines[4], QStringLiteral("Packing status: ok"));
    EXPECT_EQ(lines[5], QStringLiteral("Upload status: "));
    EXPECT_EQ(lines[6], QStringLiteral("Checking status: unknown"));
    EXPECT_EQ(lines[7], QStringLiteral("Model link: https://velmora.test/m"));
    EXPECT_TRUE(lines[8].startsWith(QStringLiteral("Error string: ")));
    EXPECT_TRUE(logged[0].contains(QStringLiteral("\nError Human Desc: ")));

    // FailureText gives the text without reporting it; here 2 and 4 do have names.
    const QString left = UploadResultReporter().FailureText(Failed(2, 4, 0));
    EXPECT_TRUE(left.contains(QStringLiteral("Overall status: pollingFailed\nPolling status: userCanceled\n")));
}

} // namespace
