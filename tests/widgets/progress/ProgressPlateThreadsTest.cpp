#include "tests/support/QtPrinters.h"
#include "tests/widgets/progress/PlateTestWindow.h"

#include "widgets/progress/ProgressPlateDialog.h"
#include "widgets/progress/ProgressPlatePresenter.h"

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

void Pump()
{
    for (int round = 0; round < 5; ++round)
        QApplication::processEvents();
}

// Runs the work on a new thread while the GUI thread keeps its loop going.
void RunOnWorker(const std::function<void()>& work)
{
    std::unique_ptr<QThread> worker(QThread::create(work));
    QEventLoop loop;
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    loop.exec();
    worker->wait();
}

TEST(ProgressPlateFromWorker, CallsArriveOnTheGuiThreadInOrder)
{
    PlateTestWindow window;
    window.show();
    RunOnWorker([] {
        ShowProgressPlate(QStringLiteral("Fusing"), QStringLiteral("completed"));
        SetProgressPlateValue(12);
        SetProgressPlateCaption(QStringLiteral("Meshing"));
        HideProgressPlate();
        ShowProgressPlate(QStringLiteral("Texturing"), QStringLiteral("done"));
        SetProgressPlateValue(88);
    });
    Pump();
    ProgressPlatePresenter* presenter = GetProgressPlate().Presenter();
    EXPECT_TRUE(presenter->IsShown());
    EXPECT_EQ(presenter->Plate()->CaptionLabel()->text(), QStringLiteral("Texturing"));
    EXPECT_EQ(presenter->Plate()->PercentLabel()->text(), QStringLiteral("88% "));
    EXPECT_EQ(window.visibility, (QList<bool>{true, false, true}));
    HideProgressPlate();
}

// A worker keeps the updater it was handed; once the presenter is gone the
// updater does nothing.
TEST(ProgressPlateFromWorker, UpdaterOutlivingThePresenterDoesNothing)
{
    std::shared_ptr<vutil::IProgressObserver<int>> updater;
    {
        PlateTestWindow window;
        window.show();
        ShowProgressPlate(QStringLiteral("Fusing"), QString());
        updater = GetProgressPlate().Presenter()->Updater();
        updater->SetProgress(33);
        Pump();
        EXPECT_EQ(GetProgressPlate().Presenter()->Plate()->Value(), 33);
    }
    RunOnWorker([&] { updater->SetProgress(66); });
    Pump();
}

// Workers hammer the plate functions while the GUI thread builds and tears
// the plate down again and again, as at start-up and shut-down: no call may
// reach a presenter that is being destroyed (the sanitizer pass checks).
TEST(ProgressPlateFromWorker, CallsDuringCreationAndDestructionAreSafe)
{
    std::atomic<int> calls{0};
    std::atomic<int> running{2};
    const auto hammer = [&] {
        for (int call = 0; call < 1500; ++call) {
            ShowProgressPlate(QStringLiteral("Saving"), QStringLiteral("done"));
            SetProgressPlateValue(call % 100);
            SetProgressPlateCaption(QStringLiteral("Caption"));
            SetProgressPlateSuffix(QStringLiteral("Suffix"));
            HideProgressPlate();
            ++calls;
            // Room for the GUI thread to keep up with the queued calls.
            if (call % 16 == 0)
                QThread::usleep(200);
        }
        --running;
    };
    std::unique_ptr<QThread> first(QThread::create(hammer));
    std::unique_ptr<QThread> second(QThread::create(hammer));
    first->start();
    second->start();
    for (int round = 0; round < 40 || running > 0; ++round) {
        auto* window = new QWidget;
        CreateProgressPlate(GetProgressPlate(), window);
        window->show();
        Pump();
        if (round % 2 == 0) {
            delete window; // the main window takes the presenter with it
        } else {
            DestroyProgressPlate(GetProgressPlate());
            Pump();
            delete window;
        }
        Pump();
    }
    first->wait();
    second->wait();
    Pump();
    EXPECT_GT(calls.load(), 0);
    EXPECT_EQ(GetProgressPlate().Presenter(), nullptr);
}

} // namespace
