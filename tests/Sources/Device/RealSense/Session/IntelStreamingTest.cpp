/*
 * Streams from simulated cameras while pumping the Qt event loop, to check mode changes, threshold
 * pushes, buffer sizes and recovery from a lost sensor. A typical test installs a desk,
 * initialises a session, adds a frame listener, starts streaming and then waits in SpinUntil for
 * counters or buffers to change. The desk and the restarter's hooks outlive a test, so the fixture
 * resets them afterwards.
 */
#include "Sources/Device/RealSense/FaceTracking/FaceTrackingModule.h"
#include "Sources/Device/RealSense/Session/IntelCameraSession.h"
#include "Sources/Device/RealSense/Session/IntelRestarter.h"
#include "Sources/Device/RealSense/Simulated/SimulatedHardware.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/SettingsGroups/SettingsAggregate.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>

namespace {

// This total is never reset, so a test has to compare it with a value read beforehand.
std::atomic<int> g_restartLines{0};

void CountRestartLines(const QString& text, bool)
{
    if (text == QStringLiteral("Sensor Restarting..."))
        ++g_restartLines;
}

struct FrameCounter : IIntelFrameListener
{
    void OnIntelFrame(IntelCameraSession*) override { ++frames; }
    // Atomic because the callback may run on another thread than the test that reads it.
    std::atomic<int> frames{0};
};

// Runs the event loop until `done` or 30 s have passed.
bool SpinUntil(const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The condition is tested before the deadline, so one that already holds returns true without
    // handling any events.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        // Work queued to this thread, such as a sensor restart, gets its turn only here; a plain
        // sleep would hold it up.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Tests that expect no loss leave lostAfter at -1; otherwise it is the number of the last frame
// before the sensor drops out.
simrs::HardwareDescription Desk(int model, const char* serial, int lostAfter = -1)
{
    simrs::HardwareDescription hw = simrs::BuiltInHardware();
    hw.cameras.clear();
    simrs::CameraDesc cam = simrs::DefaultCamera(model, serial);
    cam.faults.sensorLostAfterFrame = lostAfter;
    hw.cameras.push_back(cam);
    return hw;
}

class IntelStreamingTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(LoadBuiltInDefaults());
        LogHub::AddLogListener(CountRestartLines);
    }
    void TearDown() override
    {
        // The hooks capture locals of a test by reference, so they must not stay set for the next
        // one.
        IntelRestarter::SetSplashHook({});
        IntelRestarter::SetQuestionHook({});
        simrs::SimulatedHardware::Instance().Install(simrs::BuiltInHardware());
    }
};

TEST_F(IntelStreamingTest, FramesFlowAndModesChangeOnlyWhenAllowed)
{
    simrs::SimulatedHardware::Instance().Install(Desk(simrs::kModelR200, "R1"));
    IntelCameraSession session;
    ASSERT_TRUE(session.Init());
    FrameCounter counter;
    session.AddFrameListener(&counter);
    ASSERT_TRUE(session.StartStreaming());
    ASSERT_TRUE(SpinUntil([&] { return counter.frames >= 3; }));
    std::vector<uint8_t> colour(1280 * 720 * 3);
    unsigned bytes = 0;
    // Taking a colour image can fail until one has arrived, so the call itself is the condition.
    ASSERT_TRUE(SpinUntil([&] { return session.Buffers().TakeColor(colour.data(), &bytes); }));
    EXPECT_EQ(bytes, 1280u * 720u * 3u);
    float fx = 0;
    // Only fx is wanted; the call relies on null being accepted for the other outputs.
    session.GetDepthIntrinsics(&fx, nullptr, nullptr, nullptr);
    EXPECT_GT(fx, 100.0f);

    // Segmentation is refused on an R200 without stopping the stream.
    EXPECT_FALSE(session.EnableModes(IntelCameraSession::Segmentation3D));
    EXPECT_TRUE(session.IsStreaming());
    // A frame beyond this snapshot shows that the stream still delivers, which the streaming flag
    // alone would not prove.
    const int before = counter.frames;
    ASSERT_TRUE(SpinUntil([&] { return counter.frames > before; }));

    // The face module exists only once its mode is on. Enabling a mode twice, or disabling it
    // twice, returns false the second time.
    EXPECT_EQ(session.FaceModule(), nullptr);
    EXPECT_TRUE(session.EnableModes(IntelCameraSession::FaceTracking));
    EXPECT_FALSE(session.EnableModes(IntelCameraSession::FaceTracking));
    ASSERT_NE(session.FaceModule(), nullptr);
    // The scene's head is seen by the face-tracking pipeline.
    ASSERT_TRUE(SpinUntil([&] { return session.FaceModule()->IsFaceDetected(); }));
    ASSERT_TRUE(SpinUntil([&] { return session.Buffers().TakeColor(colour.data(), &bytes); }));
    EXPECT_TRUE(session.IsModeEnabled(IntelCameraSession::FaceTracking));
    EXPECT_TRUE(session.DisableModes(IntelCameraSession::FaceTracking));
    EXPECT_FALSE(session.DisableModes(IntelCameraSession::FaceTracking));
    // The counter is declared after the session and so destroyed before it; without this call a
    // late frame could reach a dead listener.
    session.RemoveFrameListener(&counter);
    EXPECT_TRUE(session.StopStreaming());
}

// A mode change and a restart each restart the stereo matcher, which then
// needs the R200 thresholds again.
TEST_F(IntelStreamingTest, ModeChangesAndResumesPushTheR200Thresholds)
{
    simrs::SimulatedHardware::Instance().Install(Desk(simrs::kModelR200, "R1"));
    // Returns the values of every recorded threshold call in order, so each comparison below
    // covers the whole history and an extra push would fail it too.
    auto pushes = [] {
        std::vector<std::vector<double>> values;
        for (const simrs::SentValue& v : simrs::SimulatedHardware::Instance().SentCalls("setDepthControlParameters"))
            values.push_back(v.values);
        return values;
    };
    const std::vector<double> defaults = {5, 5, 192, 1, 512, 6, 24, 27, 7, 24};
    IntelCameraSession session;
    ASSERT_TRUE(session.Init());
    EXPECT_TRUE(pushes().empty()) << "set up before the camera is chosen: nothing to push to";
    ASSERT_TRUE(session.StartStreaming());
    ASSERT_TRUE(session.EnableModes(IntelCameraSession::FaceTracking));
    EXPECT_EQ(pushes(), (std::vector<std::vector<double>>{defaults}));
    ASSERT_TRUE(session.StopStreaming());
    ASSERT_TRUE(session.ResumeStreaming());
    // The second entry comes from the resume, which must send the same ten values again.
    EXPECT_EQ(pushes(), (std::vector<std::vector<double>>{defaults, defaults}));
    session.StopStreaming();
}

TEST_F(IntelStreamingTest, SegmentationOnAnSR300TakesTheSegmentationColourSize)
{
    simrs::SimulatedHardware::Instance().Install(Desk(simrs::kModelSR300, "S1"));
    IntelCameraSession session;
    ASSERT_TRUE(session.Init());
    ASSERT_TRUE(session.StartStreaming());
    EXPECT_EQ(session.Buffers().Sizes().colourWidth, 1920);
    ASSERT_TRUE(session.EnableModes(IntelCameraSession::Segmentation3D));
    // Switching the mode on changes the buffer sizes from 1920 wide to 1280 x 720, so a caller
    // must size its arrays after the change, as the mask below is.
    EXPECT_EQ(session.Buffers().Sizes().colourWidth, 1280);
    EXPECT_EQ(session.Buffers().Sizes().colourHeight, 720);
    // This mode was never enabled, so there is nothing to switch off.
    EXPECT_FALSE(session.DisableModes(IntelCameraSession::BackgroundReplacement));
    std::vector<uint8_t> mask(1280 * 720 * 3);
    unsigned bytes = 0;
    ASSERT_TRUE(SpinUntil([&] { return session.Buffers().TakeSegmentedColor(mask.data(), &bytes); }));
    EXPECT_EQ(bytes, 1280u * 720u * 3u);
    // Looks at the first byte of every 101st pixel, 9125 samples of 2764800 bytes. A mask holds
    // only black and white, so any other value would mean plain colour came through.
    for (size_t i = 0; i < mask.size(); i += 3 * 101)
        EXPECT_TRUE(mask[i] == 0 || mask[i] == 255);
}

TEST_F(IntelStreamingTest, ALostSensorRestartsOnTheEventLoop)
{
    // Frames 0 to 4 make five, so the seven awaited below cannot all come from before the loss.
    simrs::SimulatedHardware::Instance().Install(Desk(simrs::kModelR200, "R1", 4));
    std::atomic<int> shown{0}, hidden{0};
    IntelRestarter::SetSplashHook([&](bool show) { ++(show ? shown : hidden); });
    IntelCameraSession session;
    ASSERT_TRUE(session.Init());
    FrameCounter counter;
    session.AddFrameListener(&counter);
    const int linesBefore = g_restartLines;
    ASSERT_TRUE(session.StartStreaming());
    // Frames 0..4, the loss, a restart, and the fresh device's frames again.
    ASSERT_TRUE(SpinUntil([&] { return shown >= 1 && hidden >= 1 && counter.frames >= 7; }));
    EXPECT_GE(g_restartLines - linesBefore, 1);
    session.RemoveFrameListener(&counter);
    session.StopStreaming();
}

TEST_F(IntelStreamingTest, ASensorThatNeverReturnsIsTriedElevenTimesThenAsked)
{
    // The loss is set some frames after the first one awaited, to leave time for swapping the
    // desk. If the R200 were still there when the restart ran, it would simply be found again.
    simrs::SimulatedHardware::Instance().Install(Desk(simrs::kModelR200, "R1", 6));
    std::atomic<int> questions{0};
    std::string key;
    // The text is copied because the pointer may not outlast the call. Returning false declines
    // another round of attempts.
    IntelRestarter::SetQuestionHook([&](const char* asked) {
        key = asked;
        ++questions;
        return false;
    });
    IntelCameraSession session;
    ASSERT_TRUE(session.Init());
    FrameCounter counter;
    session.AddFrameListener(&counter);
    ASSERT_TRUE(session.StartStreaming());
    ASSERT_TRUE(SpinUntil([&] { return counter.frames >= 1; }));
    // Unplugged: the camera leaves the desk.
    simrs::SimulatedHardware::Instance().Install(Desk(simrs::kModelF200, "Other"));
    // The 30 s limit has to cover every attempt. The stream count below excludes the two streams
    // of the first start, so it relies on the desk swap having begun a new record.
    ASSERT_TRUE(SpinUntil([&] { return questions >= 1; }));
    EXPECT_EQ(key, "#OrbSensorRestartQuery");
    // Each attempt enabled both R200 streams anew and failed to start.
    EXPECT_EQ(simrs::SimulatedHardware::Instance().SentCalls("EnableStreams").size(),
              size_t(2 * IntelRestarter::kAttempts));
    // Declining leaves the restart pending rather than clearing it.
    EXPECT_TRUE(session.IsRestartPending());
    const int frames = counter.frames;
    // Gives the event loop up to 200 ms in which a further attempt, frame or question would show;
    // the two counts must stay as they are.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
    EXPECT_EQ(counter.frames, frames);
    EXPECT_EQ(questions, 1);
    session.RemoveFrameListener(&counter);
}

} // namespace
