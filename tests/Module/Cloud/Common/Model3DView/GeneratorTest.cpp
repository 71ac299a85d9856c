// The pipeline of one 3D View upload: its inputs, order of stages, codes,
// cancels, threads and progress, against the loopback cloud.
#include "Module/Cloud/Common/BackoffClock.h"
#include "Module/Cloud/Common/ModelStatus/CheckingClock.h"
#include "tests/Module/Cloud/Common/Model3DView/UploadFixture.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/support/CloudPeer.h"
#include "tests/support/ModelUploadPeer.h"
#include "tests/support/WaitUntil.h"

#include <QNetworkProxy>

#include <algorithm>

using namespace uploadtest;
using velmoratest::CloudPeer;
using velmoratest::ModelUploadPeer;
using velmoratest::StoragePeer;

namespace {

const velmoratest::SandboxHome sandbox;

// The session and the outcome are ready after SetUp, but the peer is not started: tests that end
// in the polling need no cloud, the others call StartPeer first. The checking clock is
// process-wide, so it is replaced before each test and put back after it.
class GeneratorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        CheckingClock::Install(std::make_shared<SteadyCheckingClock>(1000.0));
        m_rig.AddFrames(4, 320, 240);
    }
    void TearDown() override { CheckingClock::Install(std::make_shared<SteadyCheckingClock>()); }

    // Returns a bool instead of asserting, because an ASSERT in a helper would leave only the
    // helper; the tests wrap the call in ASSERT_TRUE.
    bool StartPeer()
    {
        if (!m_peer.Start())
            return false;
        m_peer.Install();
        return true;
    }
    void ScriptStatus(const std::vector<CloudPeer::Response>& answers)
    {
        m_peer.Server().Script("GET", CloudPeer::InfoPath("user-7", "model-9"), answers);
    }
    // Counts whatever asked for the model's status, which includes the look taken when a cancelled
    // upload is cleaned up, not just the checking stage.
    size_t StatusRequests() { return m_peer.RequestsTo("GET", CloudPeer::InfoPath("user-7", "model-9")).size(); }

    // The hook gets the generator before Start, the one moment at which a test can keep a pointer
    // to it or cancel too early. Results collect in m_outcome, so a second upload in the same test
    // needs an Outcome of its own or the rig's RunUnchecked.
    GeneratorResult Run(UploadPath path, const std::function<void(Generator&)>& beforeStart = {})
    {
        {
            Generator generator(path);
            if (beforeStart)
                beforeStart(generator);
            generator.Start(m_rig.Input(m_outcome));
        } // waits for the pipeline thread
        return m_outcome.Only();
    }

    SessionRig m_rig;
    Outcome m_outcome;
    ModelUploadPeer m_peer;
};

TEST_F(GeneratorTest, MissingInputsReportInvalidInputsWithoutProgress)
{
    // Each entry takes away one input and leaves the rest complete, so the refusal can be traced
    // to that input.
    const std::vector<std::function<void(GeneratorInput&)>> removals = {
        [](GeneratorInput& i) { i.sessionHandler.reset(); }, [](GeneratorInput& i) { i.engine.reset(); },
        [](GeneratorInput& i) { i.tempFolder.reset(); },     [](GeneratorInput& i) { i.pollingDelegate.reset(); },
        [](GeneratorInput& i) { i.progressDelegate.reset(); },
    };
    for (size_t k = 0; k < removals.size(); ++k) {
        Outcome outcome;
        GeneratorInput input = m_rig.Input(outcome);
        removals[k](input);
        Generator generator;
        generator.Start(input);
        EXPECT_FALSE(generator.IsRunning());
        // Read straight after Start without a wait: the refusal is delivered inside the call, on
        // the caller's thread, which the thread check below confirms.
        ASSERT_EQ(outcome.results.size(), 1u) << k;
        EXPECT_EQ(outcome.results[0].code, int(GeneratorCode::invalidInputs));
        EXPECT_EQ(outcome.threads[0], std::this_thread::get_id());
    }
    EXPECT_TRUE(m_rig.progress->Calls().empty());

    // Without a result callback there is nobody to tell: nothing at all.
    GeneratorInput input = m_rig.Input(m_outcome);
    // The other inputs stay valid here, so the run is held back by the missing callback alone.
    input.resultCallback = nullptr;
    Generator generator;
    generator.Start(input);
    EXPECT_FALSE(generator.IsRunning());
    EXPECT_TRUE(m_rig.progress->Calls().empty());
    EXPECT_TRUE(m_outcome.results.empty());
}

TEST_F(GeneratorTest, CancelDuringPollingEndsOnTheCallersThreadWithoutAPipeline)
{
    Generator* running = nullptr;
    // The polling happens inside Start, before there is a pipeline thread, so the pointer set by
    // the hook is valid here. Cancel returns false for a run that is under way, and true in the
    // next test, where nothing has started.
    m_rig.polling->edit = [&running](PollingResult&) { EXPECT_FALSE(running->Cancel()); };
    const GeneratorResult result = Run(UploadPath::storageLinks, [&running](Generator& g) { running = &g; });
    EXPECT_EQ(result.code, int(GeneratorCode::canceled));
    // All five stage codes stay zero: the cancel shows in the overall code and is not booked as a
    // failure of the polling.
    EXPECT_EQ(std::vector<int>({result.pollingCode, result.preparingCode, result.packingCode, result.uploadingCode,
                                result.checkingCode}),
              std::vector<int>(5, 0));
    EXPECT_EQ(m_outcome.threads[0], std::this_thread::get_id());
    // No "started" and no stage came before it: the cancel was noticed before the progress was
    // opened.
    EXPECT_EQ(m_rig.progress->Steps(), std::vector<std::string>({"finished"}));
}

TEST_F(GeneratorTest, CancelBeforeStartIsIgnoredAndAPollingRefusalIsAPollingFailure)
{
    m_rig.polling->code = PollingUserCanceled;
    // The early Cancel leaves no mark on the generator. Had it been remembered, the run would end
    // as canceled and not with the polling's own refusal.
    const GeneratorResult result = Run(UploadPath::storageLinks, [](Generator& g) { EXPECT_TRUE(g.Cancel()); });
    EXPECT_EQ(result.code, int(GeneratorCode::pollingFailed));
    EXPECT_EQ(result.pollingCode, PollingUserCanceled);
    EXPECT_FALSE(result.user);
    EXPECT_EQ(m_rig.progress->Steps(), std::vector<std::string>({"started 1", "stage 1", "finished"}));
    // Unlike a cancel during the polling, a refusal by the polling delegate is reported from the
    // pipeline thread, after the progress has started.
    EXPECT_NE(m_outcome.threads[0], std::this_thread::get_id());
}

TEST_F(GeneratorTest, ASecondStartIsRefused)
{
    m_rig.polling->code = PollingUserCanceled;
    Outcome second;
    {
        Generator generator(UploadPath::storageLinks);
        generator.Start(m_rig.Input(m_outcome));
        // The first run may or may not have ended by now, and the refusal is the same either way:
        // a generator serves one Start. The second input's own callback is told, and the first run
        // goes on undisturbed.
        generator.Start(m_rig.Input(second));
    }
    EXPECT_EQ(m_outcome.Only().code, int(GeneratorCode::pollingFailed));
    EXPECT_EQ(second.Only().code, int(GeneratorCode::invalidInputs));
    EXPECT_EQ(second.threads[0], std::this_thread::get_id());
}

TEST_F(GeneratorTest, ARBoundaryFailuresArePollingFailures)
{
    struct Case
    {
        QRectF crop;
        cv::Rect keep;
        std::vector<double> dimensions;
        int pollingCode;
    };
    // In the first case the masks keep x 160 to 319 and the crop x 0 to 79, so nothing is left of
    // the boundary. The last two keep a usable box but give one dimension instead of two, or a
    // height of zero.
    const Case cases[] = {
        // The masks keep the right half, the crop is the left quarter.
        {QRectF(0.0, 0.0, 0.25, 1.0), cv::Rect(160, 0, 160, 240), {0.3, 0.2}, PollingARInvalidBoundary},
        {QRectF(0.0, 0.0, 1.0, 1.0), cv::Rect(0, 0, 0, 0), {0.3, 0.2}, PollingARInvalidBoundary}, // empty masks
        {QRectF(0.0, 0.0, 1.0, 1.0), cv::Rect(40, 30, 100, 80), {0.3}, PollingARInvalidPlaneSize},
        {QRectF(0.0, 0.0, 1.0, 1.0), cv::Rect(40, 30, 100, 80), {0.3, 0.0}, PollingARInvalidPlaneSize},
    };
    for (const Case& c : cases) {
        // A rig of its own for each case, so that neither the crop nor the masks of one case reach
        // the next.
        SessionRig rig;
        rig.AddFrames(3, 320, 240);
        rig.AddARMasks(c.keep, c.dimensions);
        rig.engine->GetTransform().SetCropRect(c.crop);
        Outcome outcome;
        {
            Generator generator(UploadPath::storageLinks);
            generator.Start(rig.Input(outcome));
        }
        const GeneratorResult result = outcome.Only();
        EXPECT_EQ(result.code, int(GeneratorCode::pollingFailed)) << c.pollingCode;
        EXPECT_EQ(result.pollingCode, c.pollingCode);
        // The failure is found before any preparing begins, so no pack is built for a plane that
        // cannot be placed.
        EXPECT_EQ(result.preparingCode, 0);
    }
}

// Calls the polling and the boundary calculation directly, without Start, so there is no thread,
// progress or cloud involved.
TEST(ARBoundary, ClipsToTheCropAndTurnsThePlaneWithAQuarterTurn)
{
    SessionRig rig;
    rig.AddFrames(3, 400, 300);
    rig.AddARMasks(cv::Rect(100, 50, 200, 100), {1.0, 0.5});
    rig.polling->edit = nullptr;
    Generator generator;
    // One polling serves all cases; they differ only in the engine's transform, which is changed
    // between the calls.
    PollingResult polling = generator.Poll({rig.session, rig.engine, rig.polling});
    ASSERT_EQ(polling.code, PollingOk);
    ASSERT_TRUE(polling.arSessionData.useMasksInAR);

    // In the third case the crop keeps x 0 to 200 of the 400 pixels, which cuts the box from x 100
    // to 300 down to a width of 100. The quarter turn then gives a plane width of 100 x 0.5 / 200
    // = 0.25 and a height of 100 x 0.5 / 200 = 0.25. Upright, the same box gives 100 x 0.5 / 100 =
    // 0.5 both ways.
    struct Case
    {
        int rotation;
        QRectF crop;
        std::array<int32_t, 4> boundary;
        std::array<double, 2> plane;
    };
    // s = 0.5, the first mask's box 200 x 100: width = B.w s / 100 upright,
    // B.h s / 200 after a quarter turn.
    const Case cases[] = {
        {0, QRectF(0, 0, 1, 1), {{100, 50, 200, 100}}, {{1.0, 0.5}}},
        {90, QRectF(0, 0, 1, 1), {{100, 50, 200, 100}}, {{0.25, 0.5}}},
        {270, QRectF(0, 0, 0.5, 1), {{100, 50, 100, 100}}, {{0.25, 0.25}}},
        {180, QRectF(0, 0, 0.5, 1), {{100, 50, 100, 100}}, {{0.5, 0.5}}},
    };
    for (const Case& c : cases) {
        rig.engine->GetTransform().SetRotation(c.rotation);
        rig.engine->GetTransform().SetCropRect(c.crop);
        rig.engine->GetTransform().SaveState(); // the plane turns with the applied rotation
        // A fresh copy for each case, because the calculation writes the clipped boundary into it.
        ARSessionData ar = polling.arSessionData;
        std::array<double, 2> plane{{0.0, 0.0}};
        ASSERT_EQ(Generator::ComputeARBoundary(polling, *rig.engine, ar, plane), PollingOk) << c.rotation;
        // The boundary is x, y, width, height in the unrotated picture: a rotation of 90 degrees
        // leaves it as it was and only the plane changes.
        EXPECT_EQ(ar.maskBoundary, c.boundary) << c.rotation;
        EXPECT_DOUBLE_EQ(plane[0], c.plane[0]) << c.rotation;
        EXPECT_DOUBLE_EQ(plane[1], c.plane[1]) << c.rotation;
    }
}

TEST_F(GeneratorTest, ASuccessfulRunReportsEveryStageInOrderOnItsThreads)
{
    ASSERT_TRUE(StartPeer());
    // The second status request is the one that ends the checking; a run that stopped at "pending"
    // would count one.
    ScriptStatus({CloudPeer::ModelStatus("pending"), CloudPeer::ModelStatus("processed")});
    const GeneratorResult result = Run(UploadPath::multiPart);
    EXPECT_EQ(result.code, int(GeneratorCode::ok));
    EXPECT_EQ(result.modelId, QByteArray("model-9"));
    ASSERT_TRUE(result.user);
    EXPECT_EQ(result.modelLink, result.user->MakeModelLink(QByteArray("model-9")).toUtf8());
    EXPECT_EQ(StatusRequests(), 2u);

    EXPECT_EQ(m_rig.progress->Steps(), std::vector<std::string>({"started 1", "stage 1", "stage 2", "stage 3",
                                                                 "stage 4", "finished"}));
    const auto calls = m_rig.progress->Calls();
    // The progress is opened on the caller's thread, before the pipeline begins.
    EXPECT_EQ(calls.front().thread, std::this_thread::get_id());
    // The call after "started" is the first stage, so its thread stands for the pipeline's in the
    // checks that follow.
    const std::thread::id pipeline = calls[1].thread;
    EXPECT_NE(pipeline, std::this_thread::get_id());
    for (const auto& call : calls)
        if (call.name == "stage" || call.name == "finished") {
            EXPECT_EQ(call.thread, pipeline) << call.name;
        }
    EXPECT_EQ(m_outcome.threads[0], pipeline);

    // Monotone, through each stage's share of the whole.
    const std::vector<double> progress = m_rig.progress->Progress();
    ASSERT_FALSE(progress.empty());
    // Equal neighbours are allowed; what must not happen is a step back, for example when one
    // stage hands over to the next.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end())) << ::testing::PrintToString(progress);
    // The marks are where the four stages' shares end: the third runs from 0.55 to 0.97 and so
    // covers 0.42 of the whole. The tolerance absorbs rounding in adding up the shares.
    for (double mark : {0.5, 0.55, 0.97, 1.0})
        EXPECT_TRUE(std::any_of(progress.begin(), progress.end(), [mark](double f) { return std::abs(f - mark) < 1e-9; }))
            << mark;
    // Values strictly inside the two long shares show that these stages report as they go and do
    // not jump to their end mark.
    EXPECT_TRUE(std::any_of(progress.begin(), progress.end(), [](double f) { return f > 0.0 && f < 0.5; }));
    EXPECT_TRUE(std::any_of(progress.begin(), progress.end(), [](double f) { return f > 0.55 && f < 0.97; }));
}

TEST_F(GeneratorTest, SkipCheckingBuildsTheLinkWithoutARequest)
{
    ASSERT_TRUE(StartPeer());
    GeneratorInput input = m_rig.Input(m_outcome);
    input.skipChecking = true;
    {
        Generator generator(UploadPath::storageLinks);
        generator.Start(input);
    }
    const GeneratorResult result = m_outcome.Only();
    EXPECT_EQ(result.code, int(GeneratorCode::ok));
    EXPECT_EQ(result.checkingCode, 0);
    EXPECT_EQ(result.modelId, QByteArray("model-9"));
    // The link is built from the user and the model id alone, so it is there although the cloud
    // was never asked about the model.
    EXPECT_EQ(result.modelLink, MakeUser()->MakeModelLink(QByteArray("model-9")).toUtf8());
    EXPECT_EQ(StatusRequests(), 0u);
    EXPECT_EQ(m_rig.progress->Steps(), std::vector<std::string>({"started 1", "stage 1", "stage 2", "stage 3",
                                                                 "finished"}));
}

// A run that replaces the model holding its SKU: the new model goes up
// without the SKU; only once it is stored and checked does the old model
// go, and then the new one takes the SKU. A run whose upload fails leaves
// the old model as it was; one whose old model the cloud keeps is still a
// stored upload, without the SKU, and says so.
TEST_F(GeneratorTest, AModelReplacedByItsSkuGoesOnlyOnceTheNewOneIsStored)
{
    ASSERT_TRUE(StartPeer());
    // Every created model gets an id of its own, so the old and the new one cannot be confused in
    // the checks.
    m_peer.NumberModels();
    m_peer.KeepSkus();
    m_peer.AddModel("old-1", "CH-9");
    // Sets the SKU as the alias and names the model to replace, as one edit of the polling result.
    // The inner lambda copies both strings because it runs later, when the arguments are gone.
    const auto replacing = [this](const QString& oldId, const QString& sku) {
        m_rig.polling->edit = [oldId, sku](PollingResult& result) {
            result.viewDescription.alias = sku.toUtf8();
            result.replacement = ModelReplacement{oldId, sku};
        };
    };
    // Looks at the latest request body. A missing alias and an empty one both read as an empty
    // string, and either means that no SKU was sent.
    const auto skuSent = [this] {
        const auto bodies = m_peer.UploadBodies();
        return bodies.back()["data"]["attributes"]["postAction"]["update"]["alias"].toString();
    };

    // The first pack's store is gone: nothing of the old model changes.
    replacing(QStringLiteral("old-1"), QStringLiteral("CH-9"));
    // Store 1 belongs to the second file, the first pack, so the preview in store 0 still goes
    // through. Returning false leaves a request to the normal handling.
    m_peer.MultiPart().SetFault([](const QByteArray& path, int, velmoratest::MultiPartStore::Response& answer) {
        if (!path.startsWith("PUT /store/1/"))
            return false;
        answer.status = 404;
        return true;
    });
    const GeneratorResult failed = Run(UploadPath::multiPart);
    EXPECT_EQ(failed.code, int(GeneratorCode::uploadingFailed));
    EXPECT_EQ(failed.replacement.oldModelId, QStringLiteral("old-1")) << "the failure knows what it was to replace";
    // Not a failed replacement but one that was never begun: the upload ended before its turn.
    EXPECT_EQ(failed.replacementResult.code, ReplacementCode::none);
    EXPECT_EQ(skuSent(), QString()) << "sent without the SKU the old model holds";
    EXPECT_EQ(m_peer.ModelsWithSku("CH-9"), std::vector<QByteArray>{"old-1"});
    EXPECT_TRUE(m_peer.RequestsTo("DELETE", "/api/files/old-1").empty());
    EXPECT_TRUE(m_peer.RequestsTo("PATCH", "/").empty());

    // Stored and checked: the old model goes, then the SKU moves.
    m_peer.MultiPart().SetFault(nullptr);
    // m_outcome already holds the failed run's result, so this run collects its own.
    Outcome stored;
    {
        Generator generator(UploadPath::multiPart);
        generator.Start(m_rig.Input(stored));
    }
    const GeneratorResult replaced = stored.Only();
    ASSERT_EQ(replaced.code, int(GeneratorCode::ok));
    EXPECT_EQ(replaced.replacementResult.code, ReplacementCode::replaced);
    EXPECT_EQ(m_peer.ModelsWithSku("CH-9"), std::vector<QByteArray>{replaced.modelId});
    EXPECT_EQ(m_peer.Models(), std::vector<QByteArray>{replaced.modelId});
    const auto& requests = m_peer.Server().Requests();
    // Positions in the peer's request log, -1 when not seen. Each later match overwrites the
    // earlier one, so `checked` is the last status request for the new model. Positions 7, 8 and 9
    // pass; a delete at 6 would mean that the old model went before the new one was known to be
    // good.
    int checked = -1;
    int deleted = -1;
    int moved = -1;
    for (int k = 0; k < int(requests.size()); ++k) {
        if (requests[size_t(k)].method == "GET" && requests[size_t(k)].target.endsWith("/" + replaced.modelId))
            checked = k;
        if (requests[size_t(k)].method == "DELETE" && requests[size_t(k)].target == "/api/files/old-1")
            deleted = k;
        if (requests[size_t(k)].method == "PATCH")
            moved = k;
    }
    EXPECT_GE(checked, 0);
    EXPECT_GT(deleted, checked);
    EXPECT_GT(moved, deleted);

    // The cloud keeps the old model: the new one is stored without the SKU.
    m_peer.AddModel("old-2", "CH-8");
    replacing(QStringLiteral("old-2"), QStringLiteral("CH-8"));
    // Far more refusals than the run makes attempts, so the delete fails for good.
    m_peer.RefuseDeletes(1000);
    const GeneratorResult oldKept = m_rig.RunUnchecked(UploadPath::multiPart);
    ASSERT_EQ(oldKept.code, int(GeneratorCode::ok));
    // The upload itself still counts as a success; the trouble with the old model is told in a
    // result of its own, with a message for the user.
    EXPECT_EQ(oldKept.replacementResult.code, ReplacementCode::oldModelKept);
    EXPECT_FALSE(oldKept.replacementResult.error.GetUserMessage().isEmpty());
    EXPECT_EQ(oldKept.replacement.sku, QStringLiteral("CH-8"));
    EXPECT_EQ(m_peer.ModelsWithSku("CH-8"), std::vector<QByteArray>{"old-2"});
    EXPECT_EQ(m_peer.Sku(oldKept.modelId), QByteArray());
    // Ends the refusals, or the delete of old-3 below would meet them as well.
    m_peer.RefuseDeletes(0);

    // The world edition's path replaces in the same order.
    m_peer.AddModel("old-3", "CH-7");
    replacing(QStringLiteral("old-3"), QStringLiteral("CH-7"));
    const GeneratorResult linked = m_rig.RunUnchecked(UploadPath::storageLinks);
    ASSERT_EQ(linked.code, int(GeneratorCode::ok));
    EXPECT_EQ(linked.replacementResult.code, ReplacementCode::replaced);
    EXPECT_EQ(skuSent(), QString());
    EXPECT_EQ(m_peer.ModelsWithSku("CH-7"), std::vector<QByteArray>{linked.modelId});
}

TEST_F(GeneratorTest, AFailedModelIsACheckingFailureWithItsError)
{
    ASSERT_TRUE(StartPeer());
    ScriptStatus({CloudPeer::ModelStatus("failed", "Mesh could not be built")});
    const GeneratorResult result = Run(UploadPath::storageLinks);
    EXPECT_EQ(result.code, int(GeneratorCode::checkingFailed));
    // The checking code carries the model status itself, so the failure tells which final state
    // the cloud reported.
    EXPECT_EQ(result.checkingCode, int(ModelStatus::failed));
    EXPECT_EQ(result.uploadingCode, 0);
    EXPECT_EQ(result.error.Message(), QStringLiteral("Mesh could not be built"));
    // The upload went through, yet neither the user nor a link is handed out for a model the cloud
    // could not build.
    EXPECT_FALSE(result.user);
    EXPECT_TRUE(result.modelLink.isEmpty());
}

TEST_F(GeneratorTest, ADialogCancelDuringTheUploadIsACancelWithUploadingCodeFive)
{
    ASSERT_TRUE(StartPeer());
    RecordingWaitingDialog dialog;
    // Every part is refused for a while; the user gives up on the dialog.
    m_peer.MultiPart().SetFault([](const QByteArray& path, int, velmoratest::MultiPartStore::Response& answer) {
        if (!path.startsWith("PUT /store/"))
            return false;
        // A 503 is taken as temporary, so the upload keeps waiting and brings up the dialog. The
        // 404 used in other tests ends the upload at once.
        answer.status = 503;
        return true;
    });
    // Cancels as soon as the dialog is shown, which makes the moment of the cancel independent of
    // timing.
    dialog.onShow = [&dialog] { dialog.Cancel(); };
    const GeneratorResult result = Run(UploadPath::multiPart);
    EXPECT_EQ(result.code, int(GeneratorCode::canceled));
    // The cancel is seen twice: as the overall code, and as the uploading stage's code, because
    // that stage was the one waiting.
    EXPECT_EQ(result.uploadingCode, UploadingUserCanceled);
    EXPECT_TRUE(result.error.Text().isEmpty());
    EXPECT_TRUE(result.modelId.isEmpty());
    // No check, only the look that tells the model waits for its files.
    EXPECT_EQ(StatusRequests(), 1u);
    // The model the cloud created for the try does not outlive the cancel.
    EXPECT_EQ(m_peer.RequestsTo("DELETE", "/api/files/model-9").size(), 1u);
    EXPECT_TRUE(m_peer.Models().empty());
}

TEST_F(GeneratorTest, CancelWhileCheckingEndsTheWaitsAndKeepsTheModelId)
{
    // Real time: without the cancel the checking would wait 127 s.
    CheckingClock::Install(std::make_shared<SteadyCheckingClock>());
    ASSERT_TRUE(StartPeer());
    ScriptStatus({CloudPeer::ModelStatus("pending")});
    GeneratorResult result;
    {
        Generator generator(UploadPath::storageLinks);
        generator.Start(m_rig.Input(m_outcome));
        // Once the peer has seen a status request, the files are stored and the checking has
        // begun; an earlier cancel would hit the upload and give another result.
        ASSERT_TRUE(velmoratest::WaitUntil([this] { return StatusRequests() >= 1; }));
        generator.Cancel();
    }
    result = m_outcome.Only();
    EXPECT_EQ(result.code, int(GeneratorCode::canceled));
    EXPECT_EQ(result.uploadingCode, 0);
    // The interrupted check leaves its code at zero, so a cancel cannot be mistaken for a model
    // that failed.
    EXPECT_EQ(result.checkingCode, 0);
    EXPECT_EQ(result.modelId, QByteArray("model-9"));
    // Every file is stored: the operator is told where the model is.
    EXPECT_EQ(result.modelLink, MakeUser()->MakeModelLink(QByteArray("model-9")).toUtf8());
    // The cancel ended the wait itself: no further status request was made after the first.
    EXPECT_EQ(StatusRequests(), 1u);
}

// The cloud goes away for the first pack of the first try (every request
// for it breaks off) while the preview is stored: the try fails with the
// cloud holding a model of which only the preview arrived.
class HalfStoredUploadTest : public GeneratorTest
{
protected:
    void SetUp() override
    {
        // The base comes first: it sets the proxy and the clock and adds the frames that the tries
        // upload.
        GeneratorTest::SetUp();
        // The storage's own pauses between attempts, a thousand times faster.
        network::BackoffClock::SetScale(0.001);
        ASSERT_TRUE(StartPeer());
        m_peer.NumberModels();
        // The fault concerns the first try only, so the second try of a test runs against a
        // healthy storage.
        m_peer.SetStorageFaults(&FirstTryBreaksOffAtItsSecondFile);
    }
    void TearDown() override
    {
        // The scale is process-wide; left at a thousandth it would shorten the pauses of later
        // tests too.
        network::BackoffClock::SetScale(1.0);
        GeneratorTest::TearDown();
    }

    // May be called repeatedly in one test: the session and the peer stay the same, so the second
    // try meets whatever the first left behind.
    GeneratorResult Try() { return m_rig.RunUnchecked(UploadPath::storageLinks); }
};

TEST_F(HalfStoredUploadTest, TheFailedTryLeavesNoModelAndTheNextTryStoresExactlyOne)
{
    const GeneratorResult failed = Try();
    EXPECT_EQ(failed.code, int(GeneratorCode::uploadingFailed));
    EXPECT_EQ(failed.uploadingCode, UploadingFailed);
    EXPECT_TRUE(failed.modelId.isEmpty());
    EXPECT_TRUE(m_peer.Models().empty()) << m_peer.Models().size();
    // The first model created is model-9-1. One delete request for it shows that the failed try
    // cleaned up after itself and did so once.
    EXPECT_EQ(m_peer.RequestsTo("DELETE", "/api/files/model-9-1").size(), 1u);

    const GeneratorResult stored = Try();
    ASSERT_EQ(stored.code, int(GeneratorCode::ok));
    // The second try asks for a new model and does not reuse the id of the removed one.
    EXPECT_EQ(stored.modelId, QByteArray("model-9-2"));
    EXPECT_EQ(m_peer.Models(), std::vector<QByteArray>{"model-9-2"});
    EXPECT_TRUE(m_peer.IsModelComplete("model-9-2"));
}

TEST_F(HalfStoredUploadTest, AModelTheCloudWouldNotRemoveGoesBeforeTheNextTryCreatesOne)
{
    // With no waiting dialog the delete gives up after its first attempts.
    m_peer.RefuseDeletes(5);
    EXPECT_EQ(Try().code, int(GeneratorCode::uploadingFailed));
    // The refused delete leaves the half-stored model in the cloud, which is the state the next
    // try has to deal with.
    EXPECT_EQ(m_peer.Models(), std::vector<QByteArray>{"model-9-1"});

    ASSERT_EQ(Try().code, int(GeneratorCode::ok));
    EXPECT_EQ(m_peer.Models(), std::vector<QByteArray>{"model-9-2"});
    // The remembered model went before the new one was asked for.
    const auto& requests = m_peer.Server().Requests();
    // Searching from the end finds the last delete and, below, the last creation.
    const auto lastDelete = std::find_if(requests.rbegin(), requests.rend(), [](const CloudPeer::Request& request) {
        return request.method == "DELETE";
    });
    const auto lastCreate = std::find_if(requests.rbegin(), requests.rend(), [](const CloudPeer::Request& request) {
        return request.method == "POST" && request.target == "/api/files";
    });
    ASSERT_NE(lastDelete, requests.rend());
    ASSERT_NE(lastCreate, requests.rend());
    // The distances count from the end of the log, so the larger one is the earlier request. With
    // ten requests, a delete at index 6 is 3 away and a creation at index 8 is 1 away; 3 > 1 means
    // that the delete came first.
    EXPECT_GT(lastDelete - requests.rbegin(), lastCreate - requests.rbegin());
}

TEST_F(GeneratorTest, AMultiPartUploadWhosePackIsRefusedLeavesNoModel)
{
    ASSERT_TRUE(StartPeer());
    m_peer.NumberModels();
    // The preview's parts are stored, the first pack's store is gone.
    m_peer.MultiPart().SetFault([](const QByteArray& path, int, velmoratest::MultiPartStore::Response& answer) {
        if (!path.startsWith("PUT /store/1/"))
            return false;
        // A refusal that retrying does not cure, so the run fails without a dialog or a cancel.
        answer.status = 404;
        return true;
    });
    const GeneratorResult result = Run(UploadPath::multiPart);
    EXPECT_EQ(result.code, int(GeneratorCode::uploadingFailed));
    EXPECT_TRUE(result.modelId.isEmpty());
    // The model was created before its parts were sent, so the failed upload has to remove it
    // again, exactly once.
    EXPECT_EQ(m_peer.RequestsTo("DELETE", "/api/files/model-9-1").size(), 1u);
    EXPECT_TRUE(m_peer.Models().empty());
}

TEST(GeneratorResultType, TravelsThroughQtUnderItsName)
{
    RegisterGeneratorResultMetaType();
    // Registering twice is deliberate: a second call must do no harm, as more than one place may
    // need the type.
    RegisterGeneratorResultMetaType();
    // Looked up by its full name, the way Qt finds the type of a queued signal's argument.
    const int id = QMetaType::type("cloud::model3dview::GeneratorResult");
    ASSERT_NE(id, int(QMetaType::UnknownType));
    GeneratorResult result;
    result.code = 6;
    result.modelId = "m";
    // The trip through QVariant copies the result, so both a plain number and a byte array are
    // checked on the way back.
    const QVariant value = QVariant::fromValue(result);
    EXPECT_EQ(value.value<GeneratorResult>().code, 6);
    EXPECT_EQ(value.value<GeneratorResult>().modelId, QByteArray("m"));
}

} // namespace
