// The 3D View upload's progress presenters under a scripted pipeline: the
// plate's captions and its end, the batch's progress on the GUI thread, and
// the per-file log lines.
#include "screens/cloud/upload3dview/Upload3DViewBatchProgressPresenter.h"
#include "screens/cloud/upload3dview/Upload3DViewProgressPresenter.h"
#include "Module/Cloud/Common/Model3DView/Uploading.h"
#include "Module/Cloud/Common/UploadFileProvider.h"
#include "tests/support/CloudPeer.h"
#include "tests/Module/Cloud/Common/CloudTestEnvironment.h"
#include "tests/support/WaitUntil.h"
#include "widgets/progress/ProgressPlate.h"
#include "widgets/progress/ProgressPlatePresenter.h"

#include <QApplication>
#include <QNetworkProxy>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

namespace {

using cloud::model3dview::StageChecking;
using cloud::model3dview::StagePacking;
using cloud::model3dview::StagePreparation;
using cloud::model3dview::StageUploading;

// How far a run goes before it ends: the pipeline's own order of calls,
// each stage's progress mapped into the overall fraction as it does.
enum class RunEnd
{
    // Goes through all four stages, up to a fraction of 1.0.
    Success,
    // Uploading still reports up to 0.97, but the checking stage never begins.
    UploadFails,
    // Ends within preparation, before any progress value.
    DialogLeft,
};

// OnStarted comes from the caller's thread and everything after it from a worker, so a delegate is
// driven across threads. On return the calls have been made, but whatever they queued for the GUI
// thread is still waiting, and the caller has to process events to see it.
void RunPipeline(cloud::IUploadProgressDelegate& delegate, RunEnd end)
{
    delegate.OnStarted(StagePreparation);
    std::thread worker([&] {
        delegate.OnStage(StagePreparation);
        if (end == RunEnd::DialogLeft) {
            delegate.OnFinished();
            return;
        }
        // Preparation fills the first half: 0, 0.25 and 0.5.
        for (double p : {0.0, 0.5, 1.0})
            delegate.OnProgress(0.5 * p);
        delegate.OnStage(StagePacking);
        // Packing takes the next twentieth, from 0.5 to 0.55.
        for (double p : {0.0, 1.0})
            delegate.OnProgress(0.5 + 0.05 * p);
        delegate.OnStage(StageUploading);
        // Uploading covers 0.55 to 0.97, with 0.55 + 0.42 * 0.5 = 0.76 in the middle.
        for (double p : {0.0, 0.5, 1.0})
            delegate.OnProgress(0.55 + 0.42 * p);
        if (end == RunEnd::Success) {
            delegate.OnStage(StageChecking);
            // Checking fills the rest: 0.97, 0.985 and 1.0.
            for (double p : {0.0, 0.5, 1.0})
                delegate.OnProgress(0.97 + 0.03 * p);
        }
        // A failed upload finishes through the same call as a successful one, so the delegate
        // learns of the end either way.
        delegate.OnFinished();
    });
    // The worker holds references to the delegate and to this function's arguments, so it must end
    // before they go out of scope.
    worker.join();
}

// Creates the shared progress plate anew for each test and records the captions its presenter
// signals. The recording is guarded by a mutex because the slots run on whichever thread emits the
// signal.
class PlateFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The plate is reached through a global accessor, so it is created here and destroyed in
        // TearDown, while the parent window, a member, is still alive.
        CreateProgressPlate(GetProgressPlate(), &m_window);
        m_plate = GetProgressPlate().Presenter();
        ASSERT_TRUE(m_plate);
        // A direct connection records the caption at the moment of the signal, without waiting for
        // an event loop, so the list keeps the order of emission.
        QObject::connect(m_plate, &ProgressPlatePresenter::SignalShow, m_plate,
                         [this](QString caption, QString suffix) {
                             std::lock_guard<std::mutex> lock(m_mutex);
                             m_captions.push_back(caption);
                             m_suffix = suffix;
                         },
                         Qt::DirectConnection);
        QObject::connect(m_plate, &ProgressPlatePresenter::SignalSetCaption, m_plate,
                         [this](QString caption) {
                             std::lock_guard<std::mutex> lock(m_mutex);
                             m_captions.push_back(caption);
                         },
                         Qt::DirectConnection);
        // Discards what setting up has logged, so a test reads its own lines.
        velmoratest::TakeLogLines();
    }
    void TearDown() override { DestroyProgressPlate(GetProgressPlate()); }

    std::vector<QString> Captions()
    {
        // Returns a copy made under the lock, so the caller can compare it while further signals
        // arrive.
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_captions;
    }

    QWidget m_window;
    // Not owned: it belongs to the plate and must not be used after TearDown.
    ProgressPlatePresenter* m_plate = nullptr;
    std::mutex m_mutex;
    std::vector<QString> m_captions;
    QString m_suffix;
};

TEST_F(PlateFixture, CaptionsFollowTheStagesAndThePlateEndsWithEveryOutcome)
{
    const QString p = QStringLiteral("#Preparation"), k = QStringLiteral("#Packing"),
                  u = QStringLiteral("#Uploading"), c = QStringLiteral("#Checking");
    struct Case
    {
        const char* name;
        RunEnd end;
        std::vector<QString> captions;
    };
    // Preparation appears twice because the pipeline names it in OnStarted and again in OnStage.
    const Case cases[] = {
        {"success", RunEnd::Success, {p, p, k, u, c}},
        {"upload fails", RunEnd::UploadFails, {p, p, k, u}},
        {"dialog left", RunEnd::DialogLeft, {p, p}},
    };
    for (const Case& run : cases) {
        SCOPED_TRACE(run.name);
        // The list is emptied before the new presenter exists, when the previous run has already
        // been waited out.
        m_captions.clear();
        Upload3DViewProgressPresenter presenter;
        RunPipeline(presenter, run.end);
        // Both conditions are needed: the last caption can arrive while the plate is still up, and
        // the plate is also hidden before the run's events are processed.
        ASSERT_TRUE(velmoratest::WaitUntil([&] {
            QApplication::processEvents();
            return Captions().size() == run.captions.size() && !m_plate->IsShown();
        }));
        EXPECT_EQ(Captions(), run.captions);
        EXPECT_EQ(m_suffix, QStringLiteral("#completed"));
    }
}

TEST_F(PlateFixture, DroppingThePresenterHidesThePlate)
{
    {
        Upload3DViewProgressPresenter presenter;
        presenter.OnStarted(StagePreparation);
        // The plate must first be seen on screen, or the wait for it to hide would pass without
        // proving anything.
        ASSERT_TRUE(velmoratest::WaitUntil([&] {
            QApplication::processEvents();
            return m_plate->IsShown();
        }));
    }
    // OnFinished was never called, so the presenter's destruction at the end of the block is what
    // has to take the plate down.
    ASSERT_TRUE(velmoratest::WaitUntil([&] {
        QApplication::processEvents();
        return !m_plate->IsShown();
    }));
}

std::shared_ptr<cloud::UploadFileProviderBase> PackFile()
{
    // Each call makes a new provider over the same bytes, so the hash taken from one holds for the
    // files logged from another.
    return std::make_shared<cloud::MemoryUploadFileProvider>(QByteArray("pack bytes"),
                                                             cloud::UploadFileDescription::Pack());
}

orbqApi::OrbError ErrorWithCode(int code)
{
    // The texts stay fixed and the code varies, so differences between the cases come from the
    // code alone.
    return orbqApi::OrbError(QStringLiteral("Storage refused"), QStringLiteral("Bad gateway"), code);
}

TEST_F(PlateFixture, EachFileLogsTwoLinesWhenItWentThroughAndFourWithAnError)
{
    const QByteArray md5 = PackFile()->GetMD5Hash();
    Upload3DViewProgressPresenter player;
    // The batch presenter is given an empty weak pointer, so its log lines must not depend on a
    // batch being there.
    Upload3DViewBatchProgressPresenter batch{std::weak_ptr<IBatchProgressDelegate>()};
    struct Case
    {
        const char* name;
        cloud::IUploadProgressDelegate* delegate;
        orbqApi::OrbError error;
        QString status;
        bool withError;
    };
    const Case cases[] = {
        {"player, went through", &player, {}, QStringLiteral("Ok"), false},
        {"player, error", &player, ErrorWithCode(502), QStringLiteral("Error"), true},
        // What the storage answered for a stored file: its status reads Ok.
        {"player, code 200 reads Ok", &player, ErrorWithCode(200), QStringLiteral("Ok"), false},
        {"player, code 201 reads Ok", &player, ErrorWithCode(201), QStringLiteral("Ok"), false},
        {"batch, went through", &batch, {}, QStringLiteral("Ok"), false},
        {"batch, error", &batch, ErrorWithCode(502), QStringLiteral("Error"), true},
        {"batch, code 200 reads Ok", &batch, ErrorWithCode(200), QStringLiteral("Ok"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drains the log so that the count below covers this case only.
        velmoratest::TakeLogLines();
        // The index counts from zero and the log from one: index 1 of 3 is written as "File 2 of
        // 3".
        c.delegate->OnFileUploaded(PackFile(), 1, 3, c.error);
        c.delegate->OnFileUploaded(nullptr, 2, 3, c.error);
        const QStringList logged = velmoratest::TakeLogLines();
        // The two or four lines are line breaks within a single log text, which is why the count
        // is one. The call with a null provider adds nothing.
        ASSERT_EQ(logged.size(), 1) << "one log text per file, none without a file";
        QString expected = QStringLiteral("File 2 of 3. Status: ") + c.status + QStringLiteral("\n") +
                           QStringLiteral("Type: pack ContentType: image/vnd.orbiquant MD5: ") +
                           QString::fromLatin1(md5) + QStringLiteral("\n");
        // The error part depends on the status, not on an error object being passed: codes 200 and
        // 201 come with the same texts as 502, yet end after two lines.
        if (c.withError)
            expected += QStringLiteral("Status: ") + c.error.ToString() + QStringLiteral("\nHuman Desc: ") +
                        c.error.GetUserMessage() + QStringLiteral("\n");
        EXPECT_EQ(logged[0], expected);
    }
}

// The world edition's storage-links upload against the loopback cloud and
// storage, its file reports going to the player's presenter as the pipeline
// sends them: every file the storage stored is logged "Ok", one the storage
// refuses "Error" with its reason.
TEST(UploadFileLog, EachFileOfAStorageUploadIsLoggedWithItsRealStatus)
{
    using namespace cloud::model3dview;
    // The peers listen on loopback, so a proxy configured on the machine must not come between
    // them and the client.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    velmoratest::CloudPeer peer;
    ASSERT_TRUE(peer.Start());
    peer.Install();
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused);
        const QString tag = refused ? QStringLiteral("refused") : QStringLiteral("stored");
        // Faults go to the pack's storage session alone. The preview's is opened without any, so
        // one upload shows a stored file and a refused one side by side.
        std::vector<velmoratest::StoragePeer::Step> faults;
        if (refused)
            faults.push_back(velmoratest::StoragePeer::Sticky(velmoratest::StoragePeer::Answer(403)));
        // The answer carries the model's id, such as "model-refused", and two upload links. Their
        // order, preview then pack, is the order of the file providers below.
        peer.ScriptFiles({velmoratest::CloudPeer::Json(
            201, R"({"data":{"id":"model-)" + tag.toUtf8() + R"(","links":[")" +
                     peer.OpenStorageSession(tag + "-preview").toUtf8() + R"(",")" +
                     peer.OpenStorageSession(tag + "-pack", faults).toUtf8() + R"("]}})")});
        Upload3DViewProgressPresenter player;
        UploadingInput input;
        input.fileProviders = {std::make_shared<cloud::PreviewFileProvider>(QByteArray(3000, 'p')),
                               std::make_shared<cloud::MemoryUploadFileProvider>(QByteArray(5000, 'k'),
                                                                                 cloud::UploadFileDescription::Pack())};
        auto user = std::make_shared<UserInfo>();
        user->id = QStringLiteral("user-7");
        user->jwt = QStringLiteral("tok-7");
        user->tokenType = QStringLiteral("JWT");
        input.user = user;
        // The callback holds the player by reference. The player is declared before the input, so
        // it is destroyed after it.
        input.fileCallback = [&player](std::shared_ptr<cloud::UploadFileProviderBase> provider, uint64_t index,
                                       uint64_t count, const orbqApi::OrbError& error) {
            player.OnFileUploaded(std::move(provider), index, count, error);
        };
        velmoratest::TakeLogLines();
        StepResult result;
        Uploading uploading(UploadPath::storageLinks);
        // Keeps the waits between attempts short, so the refused run does not slow the test down.
        uploading.SetRetryDelayUnit(1);
        uploading.Upload(result, input, true);
        EXPECT_EQ(result.code, refused ? UploadingFailed : UploadingOk);
        // The upload may log other things as well; the filter keeps the per-file texts, whose
        // count is 2 here.
        const QStringList files = velmoratest::TakeLogLines().filter(QStringLiteral(" of 2. Status: "));
        ASSERT_EQ(files.size(), 2) << files.join("|").toStdString();
        // value(0) yields an empty string when nothing matches, so a missing file fails the checks
        // below instead of reading past the list.
        const QString preview = files.filter(QStringLiteral("Type: preview")).value(0);
        const QString pack = files.filter(QStringLiteral("Type: pack")).value(0);
        EXPECT_TRUE(preview.startsWith(QStringLiteral("File 1 of 2. Status: Ok\n"))) << preview.toStdString();
        EXPECT_FALSE(preview.contains(QStringLiteral("Human Desc"))) << preview.toStdString();
        // The refused pack must not colour the preview's entry, which is why the preview's checks
        // above are the same for both runs.
        if (refused) {
            EXPECT_TRUE(pack.startsWith(QStringLiteral("File 2 of 2. Status: Error\n"))) << pack.toStdString();
            EXPECT_TRUE(pack.contains(QStringLiteral("Human Desc"))) << pack.toStdString();
        } else {
            EXPECT_TRUE(pack.startsWith(QStringLiteral("File 2 of 2. Status: Ok\n"))) << pack.toStdString();
        }
    }
}

// Records what reaches the batch and on which thread.
class RecordingBatch : public IBatchProgressDelegate
{
public:
    // One call as it reached the batch. Reports are stored without a lock, which relies on the
    // presenter delivering them on the GUI thread, where the tests also read them.
    struct Report
    {
        char kind; // 'u' upload, 'p' post-processing, 'c' checking
        float value;
        bool onGui;
    };
    void OnUploadProgress(float fraction) override { Add('u', fraction); }
    void OnPostProcessProgress(float fraction) override { Add('p', fraction); }
    void OnCheckingProgress(float fraction) override { Add('c', fraction); }
    std::vector<Report> reports;

private:
    // The application object lives on the GUI thread, so comparing with its thread tells whether
    // the call was moved over from the worker.
    void Add(char kind, float value) { reports.push_back({kind, value, QThread::currentThread() == qApp->thread()}); }
};

TEST(BatchProgressPresenter, UploadingAndCheckingReachTheBatchOnTheGuiThread)
{
    auto batch = std::make_shared<RecordingBatch>();
    Upload3DViewBatchProgressPresenter presenter{std::weak_ptr<IBatchProgressDelegate>(batch)};
    RunPipeline(presenter, RunEnd::Success);
    // Eight reports: uploading and checking each give a zero at their start and then three
    // progress values. They are queued when RunPipeline returns and arrive as events are
    // processed.
    ASSERT_TRUE(velmoratest::WaitUntil([&] {
        QApplication::processEvents();
        return batch->reports.size() == 8u;
    }));
    // Preparing and packing are silent; each stage starts at 0.
    const std::vector<std::pair<char, float>> expected{{'u', 0.0f},  {'u', 0.55f}, {'u', 0.76f}, {'u', 0.97f},
                                                       {'p', 0.0f},  {'p', 0.97f}, {'p', 0.985f}, {'p', 1.0f}};
    // The checking stage comes through as post-processing, kind 'p'. Apart from the opening zeros,
    // the values are the pipeline's overall fractions, not rescaled per stage.
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(batch->reports[i].kind, expected[i].first);
        EXPECT_NEAR(batch->reports[i].value, expected[i].second, 1e-5);
        EXPECT_TRUE(batch->reports[i].onGui);
    }
}

TEST(BatchProgressPresenter, AValueAfterTheBatchHasGoneIsDropped)
{
    auto batch = std::make_shared<RecordingBatch>();
    Upload3DViewBatchProgressPresenter presenter{std::weak_ptr<IBatchProgressDelegate>(batch)};
    presenter.OnStage(StageUploading);
    presenter.OnProgress(0.6);
    // The test held the only strong reference, so the presenter's weak pointer expires here, with
    // the two reports above not yet processed.
    batch.reset();
    // The queued values arrive with nobody to take them.
    QApplication::processEvents();
    // The second case: a value reported when the batch is already gone, rather than one caught in
    // the queue.
    presenter.OnProgress(0.7);
    QApplication::processEvents();
    // There is nothing left to inspect, so getting here without a crash is the result.
    SUCCEED();
}

// The pipeline's thread reports and then drops the last reference as its
// run ends, while the GUI thread still has that progress queued: the
// presenter must end on the GUI thread, after the queued values.
TEST(BatchProgressPresenter, ThePipelinesLastReleaseEndsItOnTheGuiThreadAfterItsQueuedProgress)
{
    auto batch = std::make_shared<RecordingBatch>();
    auto presenter = Upload3DViewBatchProgressPresenter::Make(std::weak_ptr<IBatchProgressDelegate>(batch));
    ASSERT_TRUE(presenter);
    QThread* endedOn = nullptr;
    // The signal comes from the QObject's destructor, and a lambda connected without a context
    // object runs directly on the emitting thread, so this records where the presenter was
    // destroyed.
    QObject::connect(presenter.get(), &QObject::destroyed, [&endedOn] { endedOn = QThread::currentThread(); });
    // Moving empties the local pointer and leaves a single reference. A copy kept here would make
    // the pipeline's release no longer the last one.
    std::shared_ptr<cloud::IUploadProgressDelegate> pipelineOwned = std::move(presenter);
    std::thread pipeline([owned = std::move(pipelineOwned)]() mutable {
        owned->OnStage(StageUploading);
        owned->OnProgress(0.5);
        // The last reference goes while the two reports are still queued. The lambda is mutable so
        // that it can reset its captured pointer.
        owned.reset();
    });
    pipeline.join();
    // Reading the variable is free of races after the join. Null means that the release did not
    // destroy the presenter right there.
    EXPECT_EQ(endedOn, nullptr) << "ended on the pipeline's thread";
    // A deletion asked from another thread waits for the GUI loop's next
    // posted event; the loop here has none, so it is asked for.
    ASSERT_TRUE(velmoratest::WaitUntil([&] {
        // The order matters: the queued progress is delivered first and the deferred deletion
        // forced afterwards.
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return endedOn != nullptr;
    }));
    EXPECT_EQ(endedOn, qApp->thread());
    // The two are the zero at the start of the stage and the 0.5. The count is fatal because both
    // entries are indexed next.
    ASSERT_EQ(batch->reports.size(), 2u) << "the queued values arrive before the end";
    EXPECT_EQ(batch->reports[0].kind, 'u');
    EXPECT_NEAR(batch->reports[1].value, 0.5f, 1e-6);
}

} // namespace
