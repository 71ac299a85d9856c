#include "Sources/Device/ComplexFrame.h"
#include "Sources/Device/ComplexFrameListeners.h"
#include "render/deviceupdater/DeviceUpdater.h"
#include "tests/Sources/Device/FakeDevice.h"
#include "tests/render/support/ComplexDevice.h"
#include "tests/render/support/FeederSupport.h"

#include <QOpenGLTexture>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using feedertest::ComplexBuffers;
using feedertest::ComplexDevice;
using feedertest::CountingManager;
using feedertest::RecordingView;
using velmoratest::FakeDevice;

namespace {

// Sends one picture of the frame's current format.
void Send(RecFrame* frame)
{
    const RecFrameInfo& info = frame->Info();
    std::vector<std::uint8_t> bytes(std::size_t(GetFrameRowBytes(info)) * GetResolutionY(info), 3);
    frame->SetData(bytes.data(), int(bytes.size()));
}

void Resize(RecFrame* frame, int width, int height)
{
    RecFrameInfo info = frame->Info();
    info.SetIntAttribute("RESOLUTION_X", width);
    info.SetIntAttribute("RESOLUTION_Y", height);
    frame->SetFormat(frame->Owner(), info);
}

// Textures of the four streams of two devices that were set up by a frame.
int SetUpCount(DeviceUpdater& updater, const std::vector<std::shared_ptr<FakeDevice>>& devices)
{
    int count = 0;
    for (const auto& device : devices) {
        count += updater.GetColorViewTexture(device)->Width() > 0;
        count += updater.GetDepthViewTexture(device)->Width() > 0;
    }
    return count;
}

} // namespace

TEST(DeviceUpdater, DeviceKindsChooseListenersAndTextures)
{
    CountingManager manager;
    DeviceUpdater updater(&manager);
    for (int kind : {9, 11}) {
        SCOPED_TRACE(kind);
        auto device = std::make_shared<ComplexDevice>("intel" + std::to_string(kind), kind);
        updater.SetDevice(device);
        EXPECT_TRUE(updater.GetColorViewTexture(device) && updater.GetDepthViewTexture(device)
                    && updater.GetMapViewTexture(device));
        EXPECT_EQ(device->ListenerCount(), 1u);
        EXPECT_EQ(device->GetColorFrame()->ListenerCount(), 0u);
        EXPECT_EQ(device->GetDepthFrame()->ListenerCount(), 0u);
        updater.RemoveDevice(device);
        EXPECT_EQ(device->ListenerCount(), 0u);
        EXPECT_FALSE(updater.GetColorViewTexture(device));
    }

    auto canon = std::make_shared<FakeDevice>("canon", 2);
    updater.SetDevice(canon);
    EXPECT_EQ(canon->GetColorFrame()->ListenerCount(), 1u);
    EXPECT_EQ(canon->GetDepthFrame()->ListenerCount(), 1u);
    EXPECT_TRUE(updater.GetColorViewTexture(canon) && updater.GetDepthViewTexture(canon));
    EXPECT_FALSE(updater.GetMapViewTexture(canon));
    updater.SetDevice(canon); // again: the listeners are replaced, not doubled
    EXPECT_EQ(canon->GetColorFrame()->ListenerCount(), 1u);

    for (int kind : {0, 12}) {
        auto unknown = std::make_shared<FakeDevice>("unknown", kind);
        updater.SetDevice(unknown);
        EXPECT_FALSE(updater.GetColorViewTexture(unknown));
        EXPECT_EQ(unknown->GetColorFrame()->ListenerCount(), 0u);
    }
    EXPECT_EQ(updater.DeviceCount(), 1);

    updater.Reset();
    EXPECT_EQ(updater.DeviceCount(), 0);
    EXPECT_EQ(canon->GetColorFrame()->ListenerCount(), 0u);
    EXPECT_FALSE(updater.GetColorViewTexture(canon));
}

TEST(DeviceUpdater, FramesOnDemandTakeExactlyOneFramePerRequest)
{
    CountingManager manager;
    DeviceUpdater updater(&manager);
    std::vector<std::shared_ptr<FakeDevice>> devices{std::make_shared<FakeDevice>("A", 1),
                                                     std::make_shared<FakeDevice>("B", 6)};
    for (const auto& device : devices)
        updater.SetDevice(device);
    updater.SetFramesOnDemand(true);
    auto sendAll = [&devices] {
        std::vector<std::thread> producers;
        for (const auto& device : devices) {
            producers.emplace_back([device] {
                for (int i = 0; i < 50; ++i) {
                    Send(device->GetColorFrame());
                    Send(device->GetDepthFrame());
                }
            });
        }
        for (std::thread& producer : producers)
            producer.join();
    };
    sendAll();
    EXPECT_EQ(SetUpCount(updater, devices), 0);
    EXPECT_EQ(manager.updates, 0) << "a dropped frame asks for no redraw";

    EXPECT_FALSE(updater.RequestFrame());
    EXPECT_TRUE(updater.RequestFrame()) << "already pending";
    sendAll();
    EXPECT_EQ(SetUpCount(updater, devices), 1);
    EXPECT_EQ(manager.updates, 1);

    updater.SetFramesOnDemand(false);
    sendAll();
    EXPECT_EQ(SetUpCount(updater, devices), 4);
}

TEST(DeviceUpdater, MalformedComplexFramesUpdateNoTextureButAskForARedraw)
{
    CountingManager manager;
    DeviceUpdater updater(&manager);
    auto device = std::make_shared<ComplexDevice>("intel", 9);
    auto view = std::make_shared<RecordingView>();
    updater.AddView(view);
    updater.SetDevice(device);

    struct Case
    {
        const char* name;
        void (*spoil)(ComplexFrame&);
    };
    const Case cases[] = {
        {"colour side 0", [](ComplexFrame& f) { f.colourWidth = 0; }},
        {"depth side 0", [](ComplexFrame& f) { f.depthHeight = 0; }},
        {"colour bytes", [](ComplexFrame& f) { f.colourBytes -= 1; }},
        {"depth bytes", [](ComplexFrame& f) { f.depthBytes += 2; }},
        {"map bytes", [](ComplexFrame& f) { f.inverseUVBytes = 0; }},
        {"no colour", [](ComplexFrame& f) { f.colour = nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ComplexBuffers buffers(4, 2, 2, 2);
        c.spoil(buffers.frame);
        const int updates = manager.updates;
        device->Announce(buffers.frame);
        EXPECT_EQ(manager.updates, updates + 1);
        EXPECT_EQ(manager.scheduler.posted, 0);
        EXPECT_TRUE(view->Calls().empty());
    }

    ComplexBuffers good(4, 2, 2, 2);
    device->Announce(good.frame);
    EXPECT_EQ(updater.GetColorViewTexture(device)->Format(), textureformat::Rgb);
    EXPECT_EQ(updater.GetDepthViewTexture(device)->Format(), textureformat::Depth16);
    EXPECT_EQ(updater.GetMapViewTexture(device)->Format(), textureformat::ColorToDepthMap);
    EXPECT_EQ(updater.GetMapViewTexture(device)->Width(), 4);
    EXPECT_EQ(view->Calls(), (std::vector<std::pair<int, IRecDevice*>>{{2, device.get()}}));
}

TEST(DeviceUpdater, RebindingWhileTwoDevicesSendRunsClean)
{
    CountingManager manager;
    DeviceUpdater updater(&manager);
    auto view = std::make_shared<RecordingView>();
    updater.AddView(view);
    auto a = std::make_shared<FakeDevice>("A", 1);
    auto b = std::make_shared<ComplexDevice>("B", 9);
    std::atomic<bool> stop{false};
    std::thread sendA([&] {
        while (!stop) {
            Send(a->GetColorFrame());
            Send(a->GetDepthFrame());
        }
    });
    std::thread sendB([&] {
        ComplexBuffers buffers(4, 2, 2, 2);
        while (!stop)
            b->Announce(buffers.frame);
    });
    for (int round = 0; round < 300; ++round) {
        updater.SetDevice(a);
        updater.SetDevice(b);
        if (round % 2)
            updater.RemoveDevice(a);
        if (round % 3 == 0)
            updater.RemoveDevice(b);
        if (round % 5 == 0)
            updater.Reset();
        if (round % 7 == 0) {
            updater.RemoveView(view);
            updater.AddView(view);
        }
    }
    stop = true;
    sendA.join();
    sendB.join();
    updater.Reset();
    EXPECT_EQ(a->GetColorFrame()->ListenerCount(), 0u);
    EXPECT_EQ(b->ListenerCount(), 0u);
}

class DeviceUpdaterGl : public feedertest::GlManagerTest
{
};

TEST_F(DeviceUpdaterGl, AResolutionChangeNotifiesOnce)
{
    DeviceUpdater updater(manager);
    auto view = std::make_shared<RecordingView>();
    updater.AddView(view);
    auto device = std::make_shared<FakeDevice>("sensor", 1);
    updater.SetDevice(device);
    using Calls = std::vector<std::pair<int, IRecDevice*>>;

    Send(device->GetColorFrame());
    Send(device->GetDepthFrame());
    RunTasks();
    Send(device->GetColorFrame());
    Send(device->GetDepthFrame());
    RunTasks();
    EXPECT_EQ(view->Calls(), (Calls{{0, device.get()}, {1, device.get()}}));
    ASSERT_TRUE(updater.GetColorTexture(device));
    EXPECT_EQ(updater.GetColorTexture(device)->width(), 4);

    Resize(device->GetColorFrame(), 8, 6);
    Send(device->GetColorFrame());
    RunTasks();
    Send(device->GetColorFrame());
    Send(device->GetDepthFrame());
    RunTasks();
    EXPECT_EQ(view->Calls(), (Calls{{0, device.get()}, {1, device.get()}, {0, device.get()}}));
    EXPECT_EQ(updater.GetColorTexture(device)->width(), 8);
    EXPECT_EQ(updater.GetColorTexture(device)->height(), 6);
}
