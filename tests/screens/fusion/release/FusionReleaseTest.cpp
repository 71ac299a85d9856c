// A run's fusion reports on its own worker threads. These cases release the
// run, by Back and by the screen going, while the screen's listener is in
// the middle of a call, and let the call finish afterwards: under the
// address sanitizer any use of the deleted listener, its settings or the
// screen shows.
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/widgets/devicesuitability/FakeDepthCamera.h"

#include "Sources/Device/RecDeviceInfo.h"
#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Mesh/LiveFusion/OrbLiveFusion.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "screens/fusion/VexaFusionDialog.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using velmoratest::FakeDepthCamera;

// Two steps a worker and the GUI thread hand each other.
class Handshake
{
public:
    void Signal(bool& flag)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        flag = true;
        m_changed.notify_all();
    }
    bool Wait(const bool& flag)
    {
        std::unique_lock<std::mutex> hold(m_lock);
        return m_changed.wait_for(hold, std::chrono::minutes(2), [&] { return flag; });
    }

    bool inCall = false;
    bool releasing = false;

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
};

class FusionRelease : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(LoadBuiltInDefaults()); }

    void SetUp() override
    {
        RecDeviceManager::Instance().ClearDevices();
        boxes = screentest::ScriptedBoxes::Install();
        camera = std::make_shared<FakeDepthCamera>("R1", RecDeviceInfo::DeviceType::Intel, 1);
        ASSERT_TRUE(RecDeviceManager::Instance().AddDevice(camera));
        screen = std::make_unique<VexaFusionDialog>(ModeDialogInfo{});
        screen->SetFusionFactory([] { return std::make_shared<OrbLiveFusion>(); });
        screen->OpenScan(2, QStringLiteral("Toy"), nullptr);
        // No turntable set-up first: the sensor counts as calibrated.
        screen->SetCalibrationRequest(false);
        screen->OnClickStartButton();
        for (int i = 0; i < 100 && screen->GetScanPhase() == 3; ++i)
            screen->UpdateStartTimer();
        ASSERT_EQ(screen->GetScanPhase(), 1);
        fusion = screen->GetFusion();
        ASSERT_TRUE(fusion);
        ASSERT_EQ(fusion->Listeners().size(), 1u);
        // The listener's emission runs this on the worker, inside the call.
        QObject::connect(
            screen.get(), &VexaFusionDialog::OnSignalUpdateFusionStatus, &context,
            [this](OrbFusionStatus) {
                if (QThread::currentThread() == context.thread())
                    return;
                steps.Signal(steps.inCall);
                steps.Wait(steps.releasing);
                // The GUI thread is now on its way into the release.
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            },
            Qt::DirectConnection);
    }
    void TearDown() override
    {
        if (worker.joinable())
            worker.join();
        screen.reset();
        fusion.reset();
        boxes.reset();
        RecDeviceManager::Instance().ClearDevices();
    }

    // A texturing-done report, whose call also finishes the texturing with
    // the settings the listener took at the start.
    void ReportOnAWorker()
    {
        OrbLiveFusion* reporting = fusion.get();
        worker = std::thread([reporting] { reporting->NotifyListeners(TexturingDone); });
        ASSERT_TRUE(steps.Wait(steps.inCall));
    }

    std::shared_ptr<screentest::ScriptedBoxes> boxes;
    std::shared_ptr<FakeDepthCamera> camera;
    std::unique_ptr<VexaFusionDialog> screen;
    std::shared_ptr<OrbLiveFusion> fusion;
    QObject context;
    Handshake steps;
    std::thread worker;
};

TEST_F(FusionRelease, BackDuringAListenerCallWaitsForItAndDropsItsEvent)
{
    QSignalSpy opened(screen.get(), &IModeDialog::SignalOpenSession);
    ReportOnAWorker();
    steps.Signal(steps.releasing);
    screen->OnClickExitBtn();
    // Back has removed the listener, which waited for the call.
    EXPECT_TRUE(fusion->Listeners().empty());
    EXPECT_FALSE(screen->GetFusion());
    worker.join();
    QCoreApplication::processEvents();
    EXPECT_EQ(screen->GetScanPhase(), 0);
    EXPECT_EQ(opened.count(), 0) << "the released run's event was not dropped";
    // A later report of the released fusion reaches no one.
    fusion->NotifyListeners(TexturingDone);
    QCoreApplication::processEvents();
    EXPECT_EQ(opened.count(), 0);
}

TEST_F(FusionRelease, TheScreenGoingDuringAListenerCallWaitsForIt)
{
    ReportOnAWorker();
    steps.Signal(steps.releasing);
    screen.reset();
    EXPECT_TRUE(fusion->Listeners().empty());
    worker.join();
    QCoreApplication::processEvents();
    fusion->NotifyListeners(TexturingDone);
}

} // namespace
