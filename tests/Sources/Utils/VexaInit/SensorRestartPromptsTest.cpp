// The prompts start-up installs for a lost depth sensor, on a simulated
// R200 that is unplugged while it streams.
#include "Sources/Utils/VexaInit/SensorRestartPrompts.h"

#include "Sources/Device/RealSense/Session/IntelCameraSession.h"
#include "Sources/Device/RealSense/Session/IntelRestarter.h"
#include "Sources/Device/RealSense/Simulated/SimulatedHardware.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "screens/mainwindow/splash/VexaSlogan.h"
#include "widgets/messagebox/VexaMessageBoxYesNo.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>

namespace {

// The count is atomic because a frame may be reported from a thread other than the one that waits
// for it.
struct FrameCounter : IIntelFrameListener
{
    void OnIntelFrame(IntelCameraSession*) override { ++frames; }
    std::atomic<int> frames{0};
};

// Waits while running the event loop, so timers and message boxes keep working during the wait.
// Returns false after 120 seconds, which turns a hang into a failed assertion.
bool SpinUntil(const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Describes hardware whose only camera is the given one; the built-in cameras are cleared so that
// a restart cannot pick another. lostAfter is the frame after which the sensor is lost.
simrs::HardwareDescription Desk(int model, const char* serial, int lostAfter = -1)
{
    simrs::HardwareDescription hw = simrs::BuiltInHardware();
    hw.cameras.clear();
    hw.cameras.push_back(simrs::DefaultCamera(model, serial));
    hw.cameras.back().faults.sensorLostAfterFrame = lostAfter;
    return hw;
}

// What was true at the moment a question box was found open. It is recorded then because answering
// the box changes it.
struct Question
{
    bool splashShown = true;
    size_t attemptsBefore = 0;
};

// Follows one loss through two rounds of restart attempts, with Yes after the first round and No
// after the second.
TEST(SensorRestartPrompts, AfterTheAttemptsTheUserIsAskedWithoutTheSplash)
{
    ASSERT_TRUE(LoadBuiltInDefaults());
    InstallSensorRestartPrompts();
    simrs::SimulatedHardware::Instance().Install(Desk(simrs::kModelR200, "R1", 6));
    IntelCameraSession session;
    ASSERT_TRUE(session.Init());
    FrameCounter counter;
    session.AddFrameListener(&counter);
    ASSERT_TRUE(session.StartStreaming());
    // Waits for a first frame, so the loss hits a camera that was really streaming.
    ASSERT_TRUE(SpinUntil([&] { return counter.frames >= 1; }));

    // Yes to the first question, No to the second.
    std::vector<Question> questions;
    // Call count at the moment of the swap, so the EnableStreams calls of the normal start are not
    // taken for attempts.
    size_t enabledBefore = 0;
    QTimer answer;
    // The box is modal and blocks its caller, so a timer has to answer it from within the event
    // loop. Ticks that find no visible box of this type do nothing.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<VexaMessageBoxYesNo*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        Question q;
        q.splashShown = VexaSlogan::Instance().IsShown();
        // Each attempt enables the R200's two streams anew.
        q.attemptsBefore =
            (simrs::SimulatedHardware::Instance().SentCalls("EnableStreams").size() - enabledBefore) / 2;
        questions.push_back(q);
        if (questions.size() == 1)
            box->accept();
        else
            box->reject();
    });
    answer.start(10);
    // Lost after its sixth frame, and unplugged: no attempt brings it back.
    simrs::SimulatedHardware::Instance().Install(Desk(simrs::kModelF200, "Other"));
    // Taken after the swap and not moved between the questions, so the counts add up. If kAttempts
    // were 3, the first question would see 6 calls / 2 = 3 and the second 12 / 2 = 6.
    enabledBefore = simrs::SimulatedHardware::Instance().SentCalls("EnableStreams").size();
    ASSERT_TRUE(SpinUntil([&] { return questions.size() >= 2; }));
    // Stopped before the checks, so no later tick can add to the list or answer another box.
    answer.stop();
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_FALSE(questions[0].splashShown);
    EXPECT_EQ(questions[0].attemptsBefore, size_t(IntelRestarter::kAttempts));
    EXPECT_FALSE(questions[1].splashShown);
    EXPECT_EQ(questions[1].attemptsBefore, size_t(2 * IntelRestarter::kAttempts)) << "Yes tries as often again";
    EXPECT_TRUE(session.IsRestartPending()) << "No leaves the camera silent";
    EXPECT_FALSE(VexaSlogan::Instance().IsShown());
    // Locals die in reverse order, so the counter would go before the session that still points to
    // it. The hooks and the simulated hardware are shared by the process and are put back as well.
    session.RemoveFrameListener(&counter);
    IntelRestarter::SetSplashHook({});
    IntelRestarter::SetQuestionHook({});
    simrs::SimulatedHardware::Instance().Install(simrs::BuiltInHardware());
}

} // namespace
