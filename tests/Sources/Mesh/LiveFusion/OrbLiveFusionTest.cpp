/*
 * Drives OrbLiveFusion with a fake camera through its life cycle, pushing frames by filling the
 * fake's depth and colour frames and reading the outcome from counters and a recording listener.
 * Frames count only between Start and Stop, and Stop raises ProcessingDone even when Start had
 * nothing to run. A mesh asked for without a volume ends in MeshFailed, and a started fusion
 * shares ownership of its device.
 */
#include "Sources/Mesh/LiveFusion/OrbLiveFusion.h"

#include "Sources/Utils/IntelParameters/FusionPreset.h"
#include "tests/Sources/Device/FakeDevice.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

struct Events : IOrbFusionListener
{
    void OnFusionEvent(int code) override
    {
        codes.push_back(code);
        // Raised after the code is stored, so a thread that polls the count and sees 2 also finds
        // both codes in the vector, which has no lock of its own.
        ++count;
    }
    std::vector<int> codes;
    std::atomic<int> count{0};
};

void Deliver(RecFrame* frame)
{
    std::vector<uint8_t> bytes(4 * 2 * 3, 7);
    ASSERT_TRUE(frame->SetData(bytes.data(), static_cast<int>(bytes.size())));
}

TEST(OrbLiveFusion, CountsFramesWhileStartedAndStopRaisesProcessingDone)
{
    auto device = std::make_shared<velmoratest::FakeDevice>("R1", 9);
    OrbLiveFusion fusion;
    Events events;
    fusion.AddListener(&events);
    fusion.SetPreset(std::make_shared<Preset>());
    fusion.SetDevice(device);
    fusion.SetGrabFaceShot(true);
    EXPECT_TRUE(fusion.IsGrabFaceShot());
    EXPECT_TRUE(fusion.Initialize());
    EXPECT_TRUE(fusion.Prepare());
    EXPECT_EQ(fusion.GetDeviceKind(0), 9);

    Deliver(device->GetDepthFrame()); // before Start: not heard
    fusion.Start();
    EXPECT_TRUE(fusion.IsRunning());
    std::thread deviceThread([&] {
        Deliver(device->GetDepthFrame());
        Deliver(device->GetDepthFrame());
        Deliver(device->GetColorFrame());
    });
    // The join puts all three deliveries before the reads below, so the counts can be compared
    // exactly.
    deviceThread.join();
    EXPECT_EQ(fusion.DepthFrameCount(), 2);
    EXPECT_EQ(fusion.ColorFrameCount(), 1);

    fusion.Stop();
    EXPECT_FALSE(fusion.IsRunning());
    Deliver(device->GetDepthFrame()); // after Stop: not heard
    EXPECT_EQ(fusion.DepthFrameCount(), 2);
    EXPECT_EQ(events.codes, std::vector<int>{ProcessingDone});
    fusion.RemoveListener(&events);
}

// Without integrated depth frames there is no volume: the mesh worker
// reports the failure instead of a mesh.
TEST(OrbLiveFusion, MeshWithoutDepthFramesFails)
{
    OrbLiveFusion fusion;
    Events events;
    fusion.AddListener(&events);
    EXPECT_FALSE(fusion.Initialize()) << "no preset";
    EXPECT_FALSE(fusion.Prepare()) << "no device";
    fusion.Start();
    EXPECT_FALSE(fusion.IsRunning());
    fusion.Stop();
    ASSERT_TRUE(fusion.CreateMeshAsync(true));
    QElapsedTimer waited;
    waited.start();
    // Two events are due: ProcessingDone from Stop, then MeshFailed from the worker. The 20 second
    // limit turns a missing event into a failed comparison instead of an endless wait.
    while (events.count < 2 && waited.elapsed() < 20000)
        std::this_thread::yield();
    fusion.StopMeshThread();
    EXPECT_EQ(events.codes, (std::vector<int>{ProcessingDone, MeshFailed}));
    fusion.RemoveListener(&events);
}

TEST(OrbLiveFusion, AStartedFusionKeepsItsFramesDeviceUntilItGoes)
{
    auto device = std::make_shared<velmoratest::FakeDevice>("R1", 9);
    auto fusion = std::make_unique<OrbLiveFusion>();
    fusion->SetDevice(device);
    fusion->Start();
    std::weak_ptr<velmoratest::FakeDevice> watched = device;
    // From here only the fusion can keep the device alive, so the weak pointer shows whether it
    // does.
    device.reset();
    EXPECT_FALSE(watched.expired()) << "the started fusion holds its frames' device";
    fusion.reset();
    EXPECT_TRUE(watched.expired());
}

} // namespace
