/*
 * Exercises how RecRecorder collects depth shots from fake devices, then checks the depth shot
 * listener alone and the masking of depth by a segmentation image. The successful recorder tests
 * open the devices, keep a Feeder alive in an inner scope around the call that takes the shot, and
 * read the recorded video once the feeder is destroyed. Failed shots show as a false result
 * together with a log line.
 */
#include "recorder/Engine/RecDepthShotListener.h"
#include "recorder/Engine/RecRecorder.h"
#include "tests/recorder/Engine/EngineTestSupport.h"

#include <memory>

namespace velmoratest {
namespace {

using Shots = EngineTest;

// Stores the address of the caller's groups, not a copy, so the vector has to outlive the settings
// and the shot made with them; a temporary would leave a dangling pointer.
RecRecorder::ShotSettings ShotOf(const std::vector<std::vector<IRecDevice*>>& groups, int perGroup)
{
    RecRecorder::ShotSettings settings;
    settings.groups = &groups;
    settings.depthShotsPerGroup = perGroup;
    return settings;
}

TEST_F(Shots, GroupsAreTakenOneAfterAnother)
{
    FakeDevice first("A", 1), second("B", 1);
    first.Open(true, true, 0);
    second.Open(true, true, 0);
    const std::vector<std::vector<IRecDevice*>> groups{{&first}, {&second}};
    RecRecorder recorder;
    bool result = false;
    {
        // Both devices are handed to the feeder at the start, so the order found in the timelines
        // has to come from the recorder and not from the feeding.
        Feeder feeder({&first, &second}, {5, 5});
        int callbacks = 0;
        result = recorder.MakeShot(ShotOf(groups, 3), [&] { ++callbacks; });
        EXPECT_GT(callbacks, 0);
    }
    EXPECT_TRUE(result);
    EXPECT_EQ(recorder.Video().GetDeviceFramesCount(first), 3);
    EXPECT_EQ(recorder.Video().GetDeviceFramesCount(second), 3);
    const RecTimeline& a = recorder.Video().GetTimeline(0);
    const RecTimeline& b = recorder.Video().GetTimeline(1);
    // A wrong size stops the test here, since front() and back() on an empty vector are undefined.
    ASSERT_EQ(a.mTimes.size(), 3u);
    ASSERT_EQ(b.mTimes.size(), 3u);
    EXPECT_GE(b.mTimes.front(), a.mTimes.back()) << "the second group starts only after the first is complete";
    EXPECT_TRUE(Logged("Shot time: "));
    EXPECT_EQ(first.GetDepthFrame()->ListenerCount(), 0u);
    EXPECT_FALSE(recorder.IsRecording());
}

TEST_F(Shots, GroupWithoutDepthDevicesIsPassedOverAndColourDevicesRunFromTheStart)
{
    FakeDevice camera("C", 6), depth("D", 1);
    camera.Open(true, true, 0);
    depth.Open(true, true, 0);
    const std::vector<std::vector<IRecDevice*>> groups{{&camera}, {&depth}};
    RecRecorder recorder;
    bool result = false;
    {
        // The camera's group comes first and brings no depth, so a recorder that waited for depth
        // there would not reach the second group. The limit of two applies to depth shots: the
        // camera is expected to end with one frame, the depth device with two.
        Feeder feeder({&camera, &depth}, {5, 5});
        result = recorder.MakeShot(ShotOf(groups, 2), nullptr);
    }
    EXPECT_TRUE(result);
    EXPECT_EQ(recorder.Video().GetDeviceFramesCount(camera), 1);
    EXPECT_EQ(recorder.Video().GetDeviceFramesCount(depth), 2);
}

TEST_F(Shots, SkippedNetworkDevicesNeitherListenNorHoldUp)
{
    FakeDevice local("L", 1), remote("R", 3);
    local.Open(true, true, 0);
    remote.Open(true, true, 0);
    const std::vector<std::vector<IRecDevice*>> groups{{&local, &remote}};
    auto settings = ShotOf(groups, 2);
    settings.skipNetworkDevices = true;
    RecRecorder recorder;
    bool result = false;
    {
        // The remote device is not fed, so the call can succeed only if it is not waited for.
        Feeder feeder({&local}, {5});
        result = recorder.MakeShot(settings, nullptr);
    }
    EXPECT_TRUE(result);
    EXPECT_EQ(remote.startListenCalls.load(), 0);
    EXPECT_EQ(recorder.Video().GetDeviceFramesCount(local), 2);
}

TEST_F(Shots, EmptyGroupsAndSilentDevicesFail)
{
    const std::vector<std::vector<IRecDevice*>> none;
    RecRecorder recorder;
    EXPECT_FALSE(recorder.MakeShot(ShotOf(none, 3), nullptr));
    EXPECT_TRUE(Logged("Groups are empty"));

    // Shortens the wait for a device that is open but gets no frames, as no Feeder exists here.
    // After the timeout the recorder must also have left the recording state.
    rectimings::SetShotTimeoutMs(300);
    FakeDevice silent("S", 1);
    silent.Open(true, true, 0);
    const std::vector<std::vector<IRecDevice*>> groups{{&silent}};
    EXPECT_FALSE(recorder.MakeShot(ShotOf(groups, 3), nullptr));
    EXPECT_TRUE(Logged("Shot timeout: "));
    EXPECT_FALSE(recorder.IsRecording());
}

TEST_F(Shots, MakeShotForDevicesTakesOneGroupPerDevice)
{
    FakeDevice a("A", 1), b("B", 1);
    a.Open(true, true, 0);
    b.Open(true, true, 0);
    RecRecorder recorder;
    bool result = false;
    {
        Feeder feeder({&a, &b}, {5, 5});
        result = recorder.MakeShotForDevices({&a, &b}, 2, nullptr);
    }
    EXPECT_TRUE(result);
    EXPECT_EQ(recorder.Video().GetDeviceFramesCount(a), 2);
    EXPECT_EQ(recorder.Video().GetDeviceFramesCount(b), 2);
}

TEST_F(Shots, SelfieTakesOneFrameFromEveryRegisteredDepthDevice)
{
    auto a = std::make_shared<FakeDevice>("A", 1);
    auto b = std::make_shared<FakeDevice>("B", 1);
    for (auto& d : {a, b}) {
        d->Open(true, true, 0);
        d->StartListen();
        ASSERT_TRUE(RecDeviceManager::Instance().AddDevice(std::shared_ptr<IRecDevice>(d)));
    }
    RecRecorder recorder;
    bool result = false;
    {
        Feeder feeder({a.get(), b.get()}, {5, 5});
        result = recorder.MakeSelfie(RecRecorder::ShotSettings(), nullptr);
    }
    EXPECT_TRUE(result);
    EXPECT_EQ(recorder.Video().GetDeviceFramesCount(*a), 1);
    EXPECT_EQ(recorder.Video().GetDeviceFramesCount(*b), 1);

    // With the manager destroyed no registered device is left, and a selfie then ends like a shot
    // with an empty group list.
    RecDeviceManager::DestroyInstance();
    EXPECT_FALSE(recorder.MakeSelfie(RecRecorder::ShotSettings(), nullptr));
    EXPECT_TRUE(Logged("Groups are empty"));
}

TEST_F(Shots, DepthShotListenerKeepsDepthWithTheDevicesColour)
{
    FakeDevice device("A", 1);
    RecDepthShotListener listener;
    device.GetDepthFrame()->AddListener(&listener);
    device.GetColorFrame()->AddListener(&listener);
    std::vector<std::uint8_t> colour(24, 5), depth(16, 9);
    // Colour arrives first and must not count; the depth that follows completes the set and is
    // kept with the colour already held.
    device.GetColorFrame()->SetData(colour.data(), 24);
    EXPECT_EQ(listener.GetCount(), 0) << "a colour picture alone is not a depth shot";
    device.GetDepthFrame()->SetData(depth.data(), 16);
    EXPECT_EQ(listener.GetCount(), 1);
    listener.Lock();
    EXPECT_EQ(listener.FrameSet().depth.bytes, depth);
    EXPECT_EQ(listener.FrameSet().color.bytes, colour);
    listener.Unlock();
    // The listener is declared after the device and so is destroyed first; it has to be taken off
    // both frames while it still exists.
    device.GetDepthFrame()->RemoveListener(&listener);
    device.GetColorFrame()->RemoveListener(&listener);
}

TEST(SegmentationMask, ClearsBackgroundAndUnmappedDepth)
{
    // A 2x1 depth image seen by a 2x1 colour image: pixel 0 maps to depth 0
    // and is foreground; pixel 1 maps to depth 0 too, so depth 1 stays unmapped.
    std::uint16_t depth[2] = {1500, 1600};
    // Three bytes per pixel: the first pixel is non-zero and thus foreground, the second is zero
    // and background.
    const std::uint8_t segmentation[6] = {10, 0, 0, 0, 0, 0};
    const float map[4] = {0.0f, 0.0f, 0.1f, 0.0f};
    EXPECT_TRUE(MaskDepthWithSegmentation(depth, 2, 1, segmentation, 3, map, 2, 1));
    EXPECT_EQ(depth[0], 0) << "the last colour pixel there is background";
    EXPECT_EQ(depth[1], 0);

    std::uint16_t kept[2] = {1500, 1600};
    const std::uint8_t foreground[6] = {1, 1, 1, 1, 1, 1};
    const float both[4] = {0.0f, 0.0f, 0.5f, 0.0f};
    EXPECT_TRUE(MaskDepthWithSegmentation(kept, 2, 1, foreground, 3, both, 2, 1));
    EXPECT_EQ(kept[0], 1500);
    EXPECT_EQ(kept[1], 1600);

    // Both points lie outside the image. The result is false, yet the depth is still cleared, so a
    // false return does not mean an untouched buffer.
    const float nowhere[4] = {-1.0f, -1.0f, 5.0f, 5.0f};
    EXPECT_FALSE(MaskDepthWithSegmentation(kept, 2, 1, foreground, 3, nowhere, 2, 1));
    EXPECT_EQ(kept[0], 0);
}

} // namespace
} // namespace velmoratest
