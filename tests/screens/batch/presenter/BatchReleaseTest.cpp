#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitUntil.h"
#include "tests/viewmodes/modes/ProgramModesFixture.h"
#include "tests/video/processing/import/TurnClips.h"

#include "screens/batch/list/BatchModel.h"
#include "screens/batch/presenter/BatchPresenter.h"
#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/Raven/Raven.h"

#include <QDir>
#include <QEvent>
#include <QObject>

#include <opencv2/imgcodecs.hpp>

#include <atomic>
#include <memory>

// A batch screen that goes away while an import worker waits for the GUI
// thread's answer must let the worker go before it joins it: otherwise the
// join waits for a thread that waits for the joining one, and the program
// hangs at exit.
namespace modetest {
namespace {

// Every queued call to the presenter is held back, as by a GUI thread that
// is busy elsewhere when the screen closes: a worker's question is never
// answered.
class HeldQueuedCalls : public QObject
{
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        return event->type() == QEvent::MetaCall;
    }
};

using velmoratest::FileSizeLimit;

QStringList Containers()
{
    return QDir(DataPaths::View3D()).entryList({QStringLiteral("*.vxm")}, QDir::Files, QDir::Name);
}

class BatchReleaseTest : public ProgramModesTest
{
protected:
    void SetUp() override
    {
        QDir(DataPaths::VXMDir()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(DataPaths::View3D()));
        boxes = screentest::ScriptedBoxes::Install({}, screentest::BoxAnswer::First);
        // Made on the GUI thread as start-up does: a report sent first from
        // an import's worker must not give the reporter to that thread.
        Raven::Instance();
        ProgramModesTest::SetUp();
    }
    void TearDown() override
    {
        ProgramModesTest::TearDown();
        boxes.reset();
    }

    // A screen of its own, so that the test decides when it goes away.
    std::shared_ptr<BatchPresenter> MakePresenter()
    {
        auto presenter = std::make_shared<BatchPresenter>(ModeDialogInfo{});
        presenter->GetView()->BuildViews();
        presenter->installEventFilter(&held);
        return presenter;
    }

    std::shared_ptr<screentest::ScriptedBoxes> boxes;
    velmoratest::TempDir sources;
    HeldQueuedCalls held;
};

TEST_F(BatchReleaseTest, APhotoJobWaitingForItsSaveIsDroppedAndJoined)
{
    const QString folder = QString::fromStdString(sources.File("Chair"));
    ASSERT_TRUE(QDir().mkpath(folder));
    for (int k = 0; k < 4; ++k) {
        cv::Mat photo(120, 160, CV_8UC3, cv::Scalar(40 * k, 90, 200 - 40 * k));
        ASSERT_TRUE(cv::imwrite(QStringLiteral("%1/IMG_%2.JPG").arg(folder).arg(k + 1).toStdString(), photo));
    }
    std::shared_ptr<BatchPresenter> presenter = MakePresenter();
    presenter->AddPhotoFolders({folder});
    ASSERT_EQ(presenter->GetView()->GetBatchModel()->GetItemsCount(), 1);
    // Emitted on the job thread just before it waits for the save.
    std::atomic<bool> waiting{false};
    QObject::connect(presenter.get(), &BatchPresenter::SignalImportImagesFinished, presenter.get(),
                     [&](int, revidovuz::PhotoImporterResult) { waiting = true; }, Qt::DirectConnection);
    presenter->StartPhotoImport();
    ASSERT_TRUE(presenter->IsJobRunning());
    ASSERT_TRUE(velmoratest::WaitUntil([&] { return waiting.load(); }));

    presenter.reset();
    EXPECT_TRUE(Containers().isEmpty()) << "the result nobody took is not saved";
}

TEST_F(BatchReleaseTest, AVideoWorkerWaitingOnTheCacheQuestionIsAbortedAndJoined)
{
    std::shared_ptr<BatchPresenter> presenter = MakePresenter();
    presenter->AddVideoFiles({QString::fromStdString(turnclips::Path("turn.mp4"))});
    ASSERT_EQ(presenter->GetView()->GetBatchModel()->GetItemsCount(), 1);
    // The frame cache stops taking frames once the processing has begun,
    // as on a full disc; the question comes from the processing thread.
    std::unique_ptr<FileSizeLimit> limit;
    std::atomic<bool> armed{false};
    std::atomic<bool> asked{false};
    QObject::connect(presenter.get(), &BatchPresenter::SignalVideoProcessingProgress, presenter.get(),
                     [&](int, double) {
                         if (!armed.exchange(true))
                             limit = std::make_unique<FileSizeLimit>(1024);
                     },
                     Qt::DirectConnection);
    QObject::connect(presenter.get(), &BatchPresenter::SignalCacheGenerationFailed, presenter.get(),
                     [&](int) { asked = true; }, Qt::DirectConnection);
    presenter->StartVideoImport();
    ASSERT_TRUE(presenter->IsJobRunning());
    // A video's load and turn search take long on a loaded machine: the
    // bound is a hang's.
    bool reached = false;
    for (int minute = 0; minute < 8 && !reached; ++minute)
        reached = velmoratest::WaitUntil([&] { return asked.load(); });
    limit.reset();
    ASSERT_TRUE(reached) << "the processing asks about its cache";

    presenter.reset();
    EXPECT_TRUE(Containers().isEmpty()) << "the aborted video is not saved";
}

} // namespace
} // namespace modetest
