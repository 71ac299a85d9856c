/*
 * Checks two ways of asking a loopback cloud whether a model is ready: the blocking CheckModel
 * step, which sleeps between its rounds, and ModelStatusChecker, which is polled and returns
 * nothing while it has no result yet. A test scripts the peer's answers for a model id, sets the
 * speed of the checking clock, runs the code and then compares the result with the requests the
 * peer recorded. The clock is installed for the whole process, so it has to be in place before the
 * checked code starts to wait.
 */
#include "Module/Cloud/Common/ModelStatus/CheckModel.h"
#include "Module/Cloud/Common/ModelStatus/ModelStatusChecker.h"
#include "Module/Cloud/Common/ReplyErrors/ReplyErrors.h"
#include "Sources/Utils/Languages/VexaPhrases.h"
#include "tests/Module/Cloud/Common/CloudTestEnvironment.h"
#include "tests/support/CloudPeer.h"
#include "tests/support/QtPrinters.h"

#include <QNetworkProxy>

#include <gtest/gtest.h>

#include <thread>

using namespace cloud;
using velmoratest::CloudPeer;

namespace {

const QByteArray kUser = "user-7";
const QByteArray kModel = "model-42";

// The token type and the token "t" together make the Authorization value "JWT t" that the request
// test expects. An empty id still gives a non-null user, which is a separate case from passing
// nullptr.
SharedUserInfo MakeUser(const QByteArray& id = kUser, const QString& tokenType = QStringLiteral("JWT"))
{
    auto user = std::make_shared<UserInfo>();
    user->id = QString::fromUtf8(id);
    user->jwt = QStringLiteral("t");
    user->tokenType = tokenType;
    user->username = QStringLiteral("ann");
    user->alias = QStringLiteral("ann-scans");
    return user;
}

class ModelStatusTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Requests to the loopback peer have to reach it directly, so an application proxy set
        // elsewhere in the process must not apply here.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
        // peer that did not start.
        ASSERT_TRUE(m_peer.Start());
        m_peer.Install();
    }
    // The installed clock outlives the fixture. A sped-up one left behind would shorten the waits
    // of later tests in the same process.
    void TearDown() override { CheckingClock::Install(std::make_shared<SteadyCheckingClock>()); }

    // The clock runs `speed` times faster than real time.
    std::shared_ptr<const CheckingClock> UseClock(double speed)
    {
        // The same object is installed and returned, so the times a test reads are on the scale
        // the checked code waits on.
        auto clock = std::make_shared<SteadyCheckingClock>(speed);
        CheckingClock::Install(clock);
        return clock;
    }

    // Counts by user and model, so a case with its own model id starts from zero although the peer
    // still holds the requests of earlier cases.
    size_t InfoRequests(const QByteArray& user = kUser, const QByteArray& model = kModel) const
    {
        return m_peer.RequestsTo("GET", CloudPeer::InfoPath(user, model)).size();
    }

    // Polls until Check returns a value. The loop has no other end, so the scripted answers must
    // lead to a result. At speed 1000 each real millisecond slept here is a second of checking
    // time.
    ModelCheckingResult StepUntilResult(ModelStatusChecker& checker)
    {
        for (;;) {
            if (auto result = checker.Check())
                return *result;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    CloudPeer m_peer;
};

// Calls the parser directly, without a peer. It gets only the bytes and no headers, so the gzip
// and zlib bodies must be recognised from their content.
TEST(ModelStatusReply, StatusTable)
{
    const auto table = model3dview::MakeModelStatusMap();
    struct Case
    {
        QByteArray body;
        ModelStatus status;
    };
    // Status words match exactly: "processed" gives ok while "Processed" gives unknown. A missing
    // status, a value of the wrong JSON type and text that is no JSON all end as unknown too, not
    // as a separate failure.
    const Case cases[] = {
        {R"({"data":{"attributes":{"status":"processed"}}})", ModelStatus::ok},
        {velmoratest::GzipBytes(R"({"data":{"attributes":{"status":"pending"}}})"), ModelStatus::pending},
        {velmoratest::ZlibBytes(R"({"data":{"attributes":{"status":"failed"}}})"), ModelStatus::failed},
        {R"({"data":{"attributes":{"status":"uploaded"}}})", ModelStatus::uploaded},
        {R"({"data":{"attributes":{"status":"processing"}}})", ModelStatus::processing},
        {R"({"data":{"attributes":{"status":"Processed"}}})", ModelStatus::unknown},
        {R"({"data":{"attributes":{"status":"archived"}}})", ModelStatus::unknown},
        {R"({"data":{"attributes":{}}})", ModelStatus::unknown},
        {R"({"data":{"attributes":"processed"}})", ModelStatus::unknown},
        {R"({"data":[]})", ModelStatus::unknown},
        {"not json", ModelStatus::unknown},
        {"abc", ModelStatus::unknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<int>(model3dview::ParseModelStatus(table, c.body)), static_cast<int>(c.status))
            << c.body.toStdString();
}

TEST_F(ModelStatusTest, StatusRequestByteForByte)
{
    // The slash has to become %2F, because a bare one would split the id into two path segments.
    // The two UTF-8 bytes of the last letter become %C3%BC, so the id must survive the way through
    // QString and back.
    const QByteArray user = "u/1 \xc3\xbc";
    const QByteArray model = "m o/\xc3\xbc";
    m_peer.ScriptInfo(user, model, {CloudPeer::ModelStatus("processed")});
    for (const QString& type : {QStringLiteral("JWT"), QStringLiteral("Bearer")}) {
        ModelStatusChecker checker(MakeUser(user, type), 3, model);
        ASSERT_TRUE(checker.Check());
    }
    // This path is only the common start of the expected ones, so a badly encoded id shows up as a
    // wrong request line and not as an empty list.
    const auto requests = m_peer.RequestsTo("GET", "/api/files/info/");
    ASSERT_EQ(requests.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const auto& r = requests[i];
        EXPECT_EQ(r.requestLine, QByteArray("GET /api/files/info/u%2F1%20%C3%BC/m%20o%2F%C3%BC HTTP/1.1"));
        // Requests are listed in the order they came, so index 0 belongs to the JWT checker and
        // index 1 to the Bearer one.
        EXPECT_EQ(r.headers.value("authorization"), QByteArray(i == 0 ? "JWT t" : "Bearer t"));
        EXPECT_EQ(r.headers.value("accept"), QByteArray("application/vnd.api+json"));
        EXPECT_EQ(r.headers.value("accept-version"), QByteArray("*"));
        EXPECT_EQ(r.headers.value("accept-encoding"), QByteArray("gzip, deflate"));
        EXPECT_TRUE(r.headers.value("user-agent").startsWith("OBQT-Desktop-WIN/"));
        EXPECT_TRUE(r.body.isEmpty());
    }
}

TEST_F(ModelStatusTest, CheckingStageOutcomes)
{
    // At this speed the longest cases, 127 s of sleeping, take about 127 ms of real time.
    const auto clock = UseClock(1000.0);
    const auto table = model3dview::MakeModelStatusMap();
    const auto apiError = CloudPeer::ApiError(404, "Model not found", 404);
    // The body breaks off in the middle of the JSON, so the step gets no usable answer and has to
    // ask again.
    const auto dropped = CloudPeer::Dropped(R"({"data":{"attri)");
    struct Case
    {
        const char* what;
        std::vector<CloudPeer::Response> answers;
        int code;
        size_t requests;
        QString message;
        int64_t sleptMs; // 1 s after the first request, twice as long after each further one
    };
    // The last scripted answer serves all further requests, which is how one pending answer covers
    // seven of them. Seven sleeps of 1, 2, 4, 8, 16, 32 and 64 s add up to 127000 ms.
    const Case cases[] = {
        {"processed at once", {CloudPeer::ModelStatus("processed")}, 0, 1, QString(), 1000},
        {"failed", {CloudPeer::ModelStatus("failed", "Mesh has no faces")}, 5, 1, QStringLiteral("Mesh has no faces"),
         1000},
        {"pending seven times", {CloudPeer::ModelStatus("pending", {}, CloudPeer::Body::Gzip)}, 2, 7,
         MakePendingError().Message(), 127000},
        {"404 seven times", {apiError}, 6, 7, QStringLiteral("404"), 127000},
        {"503 first", {CloudPeer::Json(503, "busy"), CloudPeer::ModelStatus("processed")}, 0, 2, QString(), 1000},
        {"dropped first", {dropped, CloudPeer::ModelStatus("processed")}, 0, 2, QString(), 1000},
        {"slow answer first",
         {CloudPeer::Slow(CloudPeer::ModelStatus("pending"), 3000), CloudPeer::ModelStatus("processed")}, 0, 2,
         QString(), 3000},
        {"not JSON", {CloudPeer::Json(200, "hello")}, 6, 7, QStringLiteral("hello"), 127000},
    };
    int modelNumber = 0;
    for (const Case& c : cases) {
        const QByteArray model = "model-" + QByteArray::number(++modelNumber);
        m_peer.ScriptInfo(kUser, model, c.answers);
        // A fresh result for each case keeps values left by the previous one from satisfying the
        // checks.
        model3dview::StepResult result;
        const int64_t start = clock->NowNs();
        model3dview::CheckModel(table, result, {model, MakeUser()});
        const int64_t sleptMs = (clock->NowNs() - start) / 1000000;
        EXPECT_EQ(result.code, c.code) << c.what;
        EXPECT_EQ(InfoRequests(kUser, model), c.requests) << c.what;
        EXPECT_EQ(result.error.Message(), c.message) << c.what;
        // Only a lower bound can hold: the time spent on the requests counts as well, and the
        // clock stretches it a thousandfold.
        EXPECT_GE(sleptMs, c.sleptMs) << c.what;
        // The model link is given only with code 0. With another code the value must stay empty,
        // so a caller cannot open a model that is not ready.
        if (c.code == 0)
            EXPECT_EQ(result.value, MakeUser()->MakeModelLink(model)) << c.what;
        else
            EXPECT_TRUE(result.value.isEmpty()) << c.what;
    }
}

TEST_F(ModelStatusTest, CheckingStageRefusesMissingInputsAndStops)
{
    const auto table = model3dview::MakeModelStatusMap();
    model3dview::StepResult result;
    // The clock has not been sped up yet, so a refusal that slept through its rounds would take
    // minutes here.
    model3dview::CheckModel(table, result, {QByteArray(), MakeUser()});
    EXPECT_EQ(result.code, 1);
    model3dview::CheckModel(table, result, {kModel, nullptr});
    EXPECT_EQ(result.code, 1);
    // An account document that carried no id: nothing can be asked, so the
    // step ends at once rather than sleeping through its rounds.
    UseClock(1000.0);
    model3dview::CheckModel(table, result, {kModel, MakeUser(QByteArray())});
    EXPECT_EQ(result.code, 1);
    // Covers all three refusals above, since the peer is new for this test and has recorded
    // everything since SetUp.
    EXPECT_TRUE(m_peer.Server().Requests().empty());

    // A raised stop token ends the sleeps after the first request.
    UseClock(1.0);
    m_peer.ScriptInfo(kUser, kModel, {CloudPeer::ModelStatus("pending")});
    StopToken stop;
    // The token is raised before the step even starts, yet one request is still expected. At speed
    // 1 a run through all the pending rounds would take 127 s.
    stop.Request();
    model3dview::CheckModel(table, result, {kModel, MakeUser()}, &stop);
    // Code 2 is also what pending gives in the outcomes table, so a stop keeps the last status
    // learned and adds no error of its own.
    EXPECT_EQ(result.code, 2);
    EXPECT_EQ(InfoRequests(), 1u);
}

// The polled checker has other limits than CheckModel: it gives up after five requests, not seven,
// and a 404 ends it at once where CheckModel asks seven times. Running out of attempts gives
// unknown even if each answer was pending.
TEST_F(ModelStatusTest, CheckerOutcomes)
{
    UseClock(1000.0);
    struct Case
    {
        const char* what;
        std::vector<CloudPeer::Response> answers;
        ModelStatus status;
        size_t requests;
        // True for the final statuses ok and failed. If this and outOfAttempts are both false, an
        // error answer ended the checking early.
        bool finished;
        bool outOfAttempts;
        QString message;
    };
    const Case cases[] = {
        {"processed", {CloudPeer::ModelStatus("processed", {}, CloudPeer::Body::Zlib)}, ModelStatus::ok, 1, true, false,
         QString()},
        {"failed", {CloudPeer::ModelStatus("failed", "No texture")}, ModelStatus::failed, 1, true, false,
         QStringLiteral("No texture")},
        {"503 five times", {CloudPeer::Json(503, "busy")}, ModelStatus::unknown, 5, false, true, VexaPhrases::Error()},
        {"pending five times", {CloudPeer::ModelStatus("pending")}, ModelStatus::unknown, 5, false, true,
         VexaPhrases::Error()},
        {"404 at once", {CloudPeer::ApiError(404, "Model not found", 1404)}, ModelStatus::unknown, 1, false, false,
         QStringLiteral("404")},
        {"204 is an error", {CloudPeer::Json(204, QByteArray())}, ModelStatus::unknown, 1, false, false,
         QStringLiteral("No Content")},
    };
    int modelNumber = 0;
    for (const Case& c : cases) {
        const QByteArray model = "checked-" + QByteArray::number(++modelNumber);
        m_peer.ScriptInfo(kUser, model, c.answers);
        // The index 11 and the model id must come back unchanged in the result, so that a batch
        // can match it to its item.
        ModelStatusChecker checker(MakeUser(), 11, model);
        const ModelCheckingResult result = StepUntilResult(checker);
        EXPECT_EQ(static_cast<int>(result.status), static_cast<int>(c.status)) << c.what;
        EXPECT_EQ(InfoRequests(kUser, model), c.requests) << c.what;
        EXPECT_EQ(result.checkingFinished, c.finished) << c.what;
        EXPECT_EQ(result.outOfAttempts, c.outOfAttempts) << c.what;
        EXPECT_EQ(result.error.Message(), c.message) << c.what;
        EXPECT_EQ(result.itemIndex, 11) << c.what;
        EXPECT_EQ(result.modelId, model) << c.what;
    }
}

TEST_F(ModelStatusTest, CheckerRefusesInvalidInputsWithoutARequest)
{
    struct Case
    {
        SharedUserInfo user;
        int index;
        QByteArray model;
        const char* line;
    };
    const Case cases[] = {
        {nullptr, 1, kModel, "User info is nullptr"},
        {MakeUser(), -1, kModel, "Invalid model batch item index"},
        {MakeUser(), 1, QByteArray(), "Invalid model string id"},
    };
    // Takes away the lines logged before the loop, so the first case is judged by its own log
    // line.
    velmoratest::TakeLogLines();
    for (const Case& c : cases) {
        ModelStatusChecker checker(c.user, c.index, c.model);
        // One call is enough: a refusal is returned at once and not as an empty value, which would
        // mean that the checker is still waiting.
        const auto result = checker.Check();
        ASSERT_TRUE(result);
        EXPECT_EQ(static_cast<int>(result->status), 1);
        // The result carries the same common phrase for all three inputs; the log line is what
        // tells them apart.
        EXPECT_EQ(result->error.Message(), VexaPhrases::Error());
        EXPECT_FALSE(result->checkingFinished || result->outOfAttempts);
        EXPECT_TRUE(velmoratest::TakeLogLines().contains(QString::fromLatin1(c.line))) << c.line;
    }
    EXPECT_TRUE(m_peer.Server().Requests().empty());
}

TEST_F(ModelStatusTest, CheckerWaitsOneTwoFourEightSeconds)
{
    // The four waits add up to 15 s, which take 0.75 s at this speed. One real millisecond is 20
    // ms of checking time, and the margins below allow for that.
    const double speed = 20.0;
    const auto clock = UseClock(speed);
    m_peer.ScriptInfo(kUser, kModel, {CloudPeer::ModelStatus("pending")});
    ModelStatusChecker checker(MakeUser(), 0, kModel);
    EXPECT_FALSE(checker.Check());
    ASSERT_EQ(InfoRequests(), 1u);
    EXPECT_FALSE(checker.Check()) << "stepped again at once";
    EXPECT_EQ(InfoRequests(), 1u) << "no request before its time";

    // Each request schedules the next 1, 2, 4 and 8 s after it returned ...
    std::vector<int64_t> scheduledMs;
    std::optional<ModelCheckingResult> result;
    size_t sent = 1;
    // Read right after Check returns, because the time left shrinks as the clock runs. It may be
    // dereferenced here because the first request has scheduled a second one.
    scheduledMs.push_back((*checker.NextAttemptTime() - clock->NowNs()) / 1000000);
    while (!(result = checker.Check())) {
        // A Check made before its time sends nothing, so only a grown count marks a call that set
        // a new time.
        if (InfoRequests() > sent) {
            sent = InfoRequests();
            scheduledMs.push_back((*checker.NextAttemptTime() - clock->NowNs()) / 1000000);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(result->outOfAttempts);
    // The fifth request also returns without a result and schedules a time. The outOfAttempts
    // result comes from a later Check, which sends nothing.
    ASSERT_EQ(scheduledMs.size(), 5u);
    for (size_t i = 0; i < 4; ++i) {
        // The limits are 1000, 2000, 4000 and 8000 ms. A reading cannot exceed its limit, since
        // some time has passed since the scheduling; the 250 ms below it are 12.5 ms of real
        // delay.
        EXPECT_LE(scheduledMs[i], 1000 << i) << i;
        EXPECT_GT(scheduledMs[i], (1000 << i) - 250) << i;
    }
    // ... and the peer sees no request before its time.
    const auto requests = m_peer.RequestsTo("GET", CloudPeer::InfoPath(kUser, kModel));
    ASSERT_EQ(requests.size(), 5u);
    for (size_t i = 1; i < requests.size(); ++i) {
        // The peer stamps real milliseconds, so the gap is scaled to checking time. For i = 3 it
        // must be at least 4000 - 40 = 3960 ms; there is no upper limit, as polling may come late.
        const double gapMs = (requests[i].receivedMs - requests[i - 1].receivedMs) * speed;
        EXPECT_GE(gapMs, 1000.0 * (1 << (i - 1)) - 2 * speed) << i; // the peer counts whole milliseconds
    }
}

} // namespace
