#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Utils/FileStream/RecVideoFile.h"
#include "Sources/Utils/Network/MultiDeviceConnection.h"
#include "recorder/Engine/RecRecorder.h"
#include "tests/Sources/Device/FakeConnection.h"
#include "tests/recorder/Engine/EngineTestSupport.h"

#include <QDir>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace velmoratest {
namespace {

using Engine = EngineTest;

RecRecorder::CaptureVideoSettings Settings(std::vector<IRecDevice*> devices, int frames)
{
    RecRecorder::CaptureVideoSettings settings;
    settings.devices = std::move(devices);
    settings.framesPerDevice = frames;
    return settings;
}

TEST_F(Engine, TwoDevicesRecordTheirFramesIntoAVideoShot)
{
    FakeDevice fast("A", 1), slow("B", 1);
    fast.Open(true, true, 0);
    slow.Open(true, true, 0);
    RecRecorder recorder;
    {
        Feeder feeder({&fast, &slow}, {2, 15});
        recorder.RecordVideo(Settings({&fast, &slow}, 10), 0, false);
    }
    EXPECT_FALSE(recorder.IsRecording());
    EXPECT_EQ(recorder.Video().GetDeviceFramesCount(fast), 10);
    EXPECT_EQ(recorder.Video().GetDeviceFramesCount(slow), 10);
    EXPECT_FLOAT_EQ(recorder.Progress(), 1.0f);
    // The fast device reached its count first and was stopped at its next frame.
    EXPECT_GE(fast.endListenCalls.load(), 1);
    EXPECT_GT(recorder.Fps(), 0.0f);
    EXPECT_EQ(fast.GetDepthFrame()->ListenerCount(), 0u);

    const QStringList shots = QDir(QStringLiteral("VideoShots")).entryList({QStringLiteral("*.3dvideo")});
    ASSERT_EQ(shots.size(), 1);
    RecVideo loaded;
    RecVideoFile file(loaded);
    const QByteArray path = (QStringLiteral("VideoShots/") + shots.first()).toUtf8();
    ASSERT_TRUE(file.OpenVideoShot(nullptr, path.constData()));
    ASSERT_TRUE(file.ReadDeviceFrame("B", 9));
    file.EndVideoShotReading();
}

TEST_F(Engine, StopRulesAndLimits)
{
    struct PauseCase
    {
        float pause, frames;
        std::int64_t elapsed;
        int shown;
    };
    for (const PauseCase& c : {PauseCase{2, 3, 3500, 3}, PauseCase{2, 3, 6000, 0}, PauseCase{2, 3, 0, 0},
                               PauseCase{0, 3, 3500, 0}, PauseCase{1, 10, 500, 10}})
        EXPECT_EQ(RecRecorder::PauseSecondsShown(c.pause, c.frames, c.elapsed), c.shown) << c.elapsed;

    EXPECT_FALSE(RecRecorder::ExceedsMemoryLimit(4278190079ull));
    EXPECT_TRUE(RecRecorder::ExceedsMemoryLimit(4278190080ull));
    // Past 4 GiB a 32-bit view would wrap to a small number.
    EXPECT_TRUE(RecRecorder::ExceedsMemoryLimit(4294967296ull + 100));
}

TEST_F(Engine, PauseAfterEachFrameHoldsEveryDevice)
{
    FakeDevice a("A", 1);
    a.Open(true, true, 0);
    RecRecorder recorder;
    auto settings = Settings({&a}, 3);
    settings.pauseSeconds = 0.3f;
    const auto start = std::chrono::steady_clock::now();
    {
        Feeder feeder({&a}, {2});
        recorder.RecordVideo(settings, 0, false);
    }
    EXPECT_EQ(recorder.Video().GetDeviceFramesCount(a), 3);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
}

TEST_F(Engine, RefusesARecordingWithoutDevices)
{
    RecRecorder recorder;
    recorder.RecordVideo(Settings({}, 10), 0, false);
    EXPECT_TRUE(Logged("Rejected, please define one or more sensors"));
    EXPECT_FALSE(recorder.IsRecording());
    EXPECT_FALSE(recorder.SetCaptureSettings(Settings({}, 10)));
}

TEST_F(Engine, ReopenedDeviceCountsDownBeforeListening)
{
    FakeDevice a("A", 1);
    RecRecorder recorder;
    {
        Feeder feeder({&a}, {5});
        recorder.RecordVideo(Settings({&a}, 1), 3000, false);
    }
    EXPECT_EQ(a.openCalls.load(), 1);
    EXPECT_TRUE(Logged("Wating when device reopened 3 seconds"));
    for (const char* line : {"Will be launched in 2 seconds", "Will be launched in 1 seconds",
                             "Will be launched in 0 seconds"})
        EXPECT_TRUE(Logged(line)) << line;
    EXPECT_FALSE(Logged("Will be launched in -1 seconds"));
}

TEST_F(Engine, ClientInStepModeAsksForTheNextStep)
{
    auto connection = std::make_shared<FakeConnection>(false);
    MultiDeviceConnection::Instance().SetConnection(connection);
    FakeDevice a("A", 1);
    a.Open(true, true, 0);
    RecRecorder recorder;
    auto settings = Settings({&a}, 1);
    settings.stepMode = true;
    {
        Feeder feeder({&a}, {5});
        recorder.RecordVideo(settings, 0, false);
    }
    EXPECT_EQ(recorder.Video().GetDeviceFramesCount(a), 1);
    const auto sent = connection->SentCommands();
    EXPECT_NE(std::find(sent.begin(), sent.end(), FakeConnection::Sent("NextStep", "alldevices")), sent.end());
}

class RequestEngine : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        a = std::make_shared<StreamingFake>("A", 1);
        b = std::make_shared<StreamingFake>("B", 1);
        a->Open(true, true, 0);
        b->Open(true, true, 0);
        ASSERT_TRUE(RecDeviceManager::Instance().AddDevice(std::shared_ptr<IRecDevice>(a)));
        ASSERT_TRUE(RecDeviceManager::Instance().AddDevice(std::shared_ptr<IRecDevice>(b)));
    }
    std::shared_ptr<StreamingFake> a, b;
};

TEST_F(RequestEngine, CaptureOnRequestModes)
{
    RecRecorder recorder;
    recorder.StartCaptureByRequest();
    ASSERT_TRUE(recorder.IsRecording());
    a->StartListen();
    auto push = [&](std::uint8_t colour, std::uint8_t depth) {
        std::vector<std::uint8_t> c(24, colour), d(16, depth);
        a->GetColorFrame()->SetData(c.data(), 24);
        a->GetDepthFrame()->SetData(d.data(), 16);
    };
    push(1, 1); // no request: nothing
    EXPECT_EQ(recorder.Video().GetDeviceFramesCount(*a), 0);
    ASSERT_TRUE(recorder.RequestFrame(0, 0));
    push(2, 2);
    ASSERT_EQ(recorder.Video().GetDeviceFramesCount(*a), 1);
    push(3, 3); // the request was used up
    EXPECT_EQ(recorder.Video().GetDeviceFramesCount(*a), 1);
    const RecFrameSet* last = recorder.Video().GetFrameSet(0, 0);
    EXPECT_EQ(last->depth.bytes.front(), 2);
    EXPECT_EQ(last->color.bytes.front(), 2);

    recorder.RequestFrame(0, 1);
    push(7, 8);
    EXPECT_EQ(last->color.bytes.front(), 7);
    EXPECT_EQ(last->depth.bytes.front(), 2);
    recorder.RequestFrame(0, 2);
    push(9, 10);
    EXPECT_EQ(last->color.bytes.front(), 7);
    EXPECT_EQ(last->depth.bytes.front(), 10);
    EXPECT_EQ(recorder.Video().GetDeviceFramesCount(*a), 1);

    EXPECT_FALSE(recorder.StartMultiplyShotRecording(0));
    EXPECT_TRUE(Logged("Capture still progress"));
    recorder.StopCaptureByRequest();
    EXPECT_EQ(a->GetDepthFrame()->ListenerCount(), 0u);
    EXPECT_TRUE(recorder.StartMultiplyShotRecording(1));
    EXPECT_EQ(b->GetDepthFrame()->ListenerCount(), 1u);
    recorder.StopCaptureByRequest();
    EXPECT_FALSE(recorder.StartMultiplyShotRecording(2));
}

TEST_F(RequestEngine, SequentialCaptureRefusesUnequalTimelines)
{
    RecRecorder recorder;
    recorder.StartCaptureByRequest();
    recorder.Video().GetTimeline(0).mFramesCount = 3;
    recorder.Video().GetTimeline(1).mFramesCount = 4;
    const int listens = a->startListenCalls + b->startListenCalls;
    recorder.CaptureNextFrameSequential();
    EXPECT_TRUE(Logged("Corrupted video. Frames count must be equal for all timelines"));
    EXPECT_EQ(a->startListenCalls + b->startListenCalls, listens);
    EXPECT_EQ(recorder.Video().GetDeviceFramesCount(*a), 3);
    EXPECT_EQ(recorder.Video().GetDeviceFramesCount(*b), 4);
}

TEST_F(RequestEngine, SequentialCaptureTakesOneFrameFromEachDevice)
{
    RecRecorder recorder;
    recorder.StartCaptureByRequest();
    {
        Feeder feeder({a.get(), b.get()}, {5, 5});
        recorder.CaptureNextFrameSequential();
    }
    EXPECT_EQ(recorder.Video().GetDeviceFramesCount(*a), 1);
    EXPECT_EQ(recorder.Video().GetDeviceFramesCount(*b), 1);
    EXPECT_FALSE(Logged("Time out!"));
}

// B's first frame arrives while the recorder is busy, which uses the request
// up; the capture asks again and takes a later frame instead of timing out.
TEST_F(RequestEngine, SequentialCaptureAsksAgainAfterAFrameMetTheBusyRecorder)
{
    rectimings::SetSequentialWaitMs(3000);
    RecRecorder recorder;
    recorder.StartCaptureByRequest();
    std::atomic<bool> stop{false};
    std::thread busyFirst([&] {
        while (!b->IsListening() && !stop)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Well past the settle pause, so the request is armed.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::vector<std::uint8_t> colour(24, 9), depth(16, 9);
        recorder.Lock().Lock();
        b->GetColorFrame()->SetData(colour.data(), 24);
        b->GetDepthFrame()->SetData(depth.data(), 16);
        recorder.Lock().Unlock();
        while (!stop) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            b->GetColorFrame()->SetData(colour.data(), 24);
            b->GetDepthFrame()->SetData(depth.data(), 16);
        }
    });
    {
        Feeder feeder({a.get()}, {5});
        recorder.CaptureNextFrameSequential();
    }
    stop = true;
    busyFirst.join();
    EXPECT_EQ(recorder.Video().GetDeviceFramesCount(*a), 1);
    EXPECT_EQ(recorder.Video().GetDeviceFramesCount(*b), 1);
    EXPECT_FALSE(Logged("Time out!"));
}

TEST_F(RequestEngine, SequentialCaptureTimesOutOnASilentDevice)
{
    rectimings::SetSequentialWaitMs(300);
    RecRecorder recorder;
    recorder.StartCaptureByRequest();
    {
        Feeder feeder({a.get()}, {5});
        recorder.CaptureNextFrameSequential();
    }
    EXPECT_EQ(recorder.Video().GetDeviceFramesCount(*a), 1);
    EXPECT_EQ(recorder.Video().GetDeviceFramesCount(*b), 0);
    EXPECT_TRUE(Logged("Time out!"));
}

TEST_F(Engine, LoadingAMissingFileReportsIt)
{
    RecRecorder recorder;
    EXPECT_FALSE(recorder.LoadVideo("missing/none.rbv", nullptr));
    EXPECT_TRUE(Logged("Couldn't load file: missing/none.rbv"));
}

TEST_F(Engine, SavedShotsLoadBack)
{
    auto a = std::make_shared<StreamingFake>("A", 1);
    a->Open(true, true, 0);
    ASSERT_TRUE(RecDeviceManager::Instance().AddDevice(std::shared_ptr<IRecDevice>(a)));
    RecRecorder recorder;
    recorder.StartCaptureByRequest();
    a->StartListen();
    for (std::uint8_t n = 1; n <= 2; ++n) {
        recorder.RequestFrame(0, 0);
        std::vector<std::uint8_t> c(24, n), d(16, static_cast<std::uint8_t>(n + 10));
        a->GetColorFrame()->SetData(c.data(), 24);
        a->GetDepthFrame()->SetData(d.data(), 16);
    }
    recorder.StopCaptureByRequest();
    ASSERT_EQ(recorder.Video().GetDeviceFramesCount(*a), 2);
    ASSERT_TRUE(recorder.SaveShots(nullptr));
    ASSERT_TRUE(recorder.SaveShots(nullptr));
    const QStringList files = QDir(QStringLiteral("Shots")).entryList({QStringLiteral("*.rbv")});
    ASSERT_EQ(files.size(), 2) << "the second save in one second gets its own name";

    RecRecorder other;
    const QByteArray path = (QStringLiteral("Shots/") + files.first()).toUtf8();
    ASSERT_TRUE(other.LoadVideo(path.constData(), nullptr));
    ASSERT_EQ(other.Video().GetTimelineCount(), 1);
    ASSERT_EQ(other.Video().GetTimeline(0).FrameSetCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(other.Video().GetFrameSet(0, i)->depth.bytes, recorder.Video().GetFrameSet(0, i)->depth.bytes);
        EXPECT_EQ(other.Video().GetFrameSet(0, i)->color.bytes, recorder.Video().GetFrameSet(0, i)->color.bytes);
    }
    EXPECT_EQ(other.Devices().size(), 1u);
    ASSERT_TRUE(recorder.SaveBackShots(nullptr));
    EXPECT_EQ(QDir(QStringLiteral("BackShots")).entryList({QStringLiteral("*.rbv")}).size(), 1);
}

} // namespace
} // namespace velmoratest
