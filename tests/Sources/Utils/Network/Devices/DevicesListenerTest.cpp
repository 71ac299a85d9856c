// The devices listener over scripted devices registered in the device
// manager: a never-seen serial is pending and served by the next pass,
// streams a kind lacks are never waited for, a stopped stream is served as
// zeros of its full size, network devices are never served, and without a
// connection the pass is re-queued until one exists.
#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Device/RecFrameInfo.h"
#include "Sources/Utils/BiVector/BiString.h"
#include "Sources/Utils/BiVector/BiVector.h"
#include "Sources/Utils/Network/Devices/DevicesListener.h"
#include "Sources/Utils/Network/Tables/NetDeviceTable.h"
#include "tests/Sources/Device/FakeDevice.h"

#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

// A device with an IR stream that is not started, as a depth camera has
// before its IR is switched on.
class IRDevice : public velmoratest::FakeDevice
{
public:
    IRDevice(const std::string& identifier, std::int32_t kind)
        : FakeDevice(identifier, kind)
    {
        RecFrameInfo ir;
        ir.Init(identifier, 4, 2, RecFrameInfo::Infrared8, RecFrameInfo::InfraredStream);
        m_ir.SetFormat(this, ir);
    }
    RecFrame* GetFrame(int type) override { return type == 1 ? &m_ir : FakeDevice::GetFrame(type); }

private:
    RecFrame m_ir;
};

struct Rig
{
    explicit Rig(std::int32_t kind, bool connected = true)
        : connectedFlag(connected)
    {
        RecDeviceManager::DestroyInstance();
        device = std::make_shared<IRDevice>("DEV01", kind);
        EXPECT_TRUE(device->Open(false, false, 0));
        const std::vector<std::uint8_t> colour(24, 0x5a);
        device->GetColorFrame()->SetData(colour.data(), static_cast<int>(colour.size()));
        const std::vector<std::uint8_t> depth(16, 0x11);
        device->GetDepthFrame()->SetData(depth.data(), static_cast<int>(depth.size()));
        RecDeviceManager::Instance().AddDevice(device);
        BiVector<BiString> serials;
        serials.PushBack(BiString("DEV01"));
        BiVector<std::int32_t> kinds;
        kinds.PushBack(kind);
        table.SetDevices(1, serials, kinds);
        listener = new DevicesListener([this] { return connectedFlag.load(); }, &table, &RecDeviceManager::Instance());
    }
    ~Rig()
    {
        delete listener;
        RecDeviceManager::DestroyInstance();
    }
    std::atomic<bool> connectedFlag;
    std::shared_ptr<IRDevice> device;
    NetDeviceTable table;
    DevicesListener* listener = nullptr;
};

struct KindCase
{
    std::int32_t kind;
    bool depthPending;
    bool irPending;
    bool pointCloudPending;
    bool colourServed;
};

class DevicesListenerKinds : public ::testing::TestWithParam<KindCase>
{
};

TEST_P(DevicesListenerKinds, ServesWhatTheKindStreams)
{
    const KindCase c = GetParam();
    Rig rig(c.kind);
    // Never seen: pending, and marking adds nothing.
    rig.listener->MarkColorWanted("DEV01");
    EXPECT_TRUE(rig.listener->IsColorPending("DEV01"));
    rig.listener->Update();
    EXPECT_EQ(rig.listener->IsColorPending("DEV01"), !c.colourServed);
    EXPECT_EQ(rig.table.GetColorSize(BiString("DEV01")), c.colourServed ? 24 : 0);
    EXPECT_EQ(rig.listener->IsDepthPending("DEV01"), c.depthPending);
    EXPECT_EQ(rig.listener->IsIRPending("DEV01"), c.irPending);
    EXPECT_EQ(rig.listener->IsPointCloudPending("DEV01"), c.pointCloudPending);
    // A new request is open until the next pass serves it.
    if (c.colourServed) {
        rig.listener->MarkColorWanted("alldevices");
        EXPECT_TRUE(rig.listener->IsColorPending("alldevices"));
        rig.listener->Update();
        EXPECT_FALSE(rig.listener->IsColorPending("alldevices"));
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, DevicesListenerKinds,
                         ::testing::Values(
                             // Canon and web: colour only.
                             KindCase{2, false, false, false, true}, KindCase{6, false, false, false, true},
                             // Sensor: depth and IR served, no point cloud.
                             KindCase{1, false, false, false, true},
                             // Network devices are never served; only Kinect and Intel have a
                             // point cloud.
                             KindCase{4, true, true, false, false}, KindCase{10, true, true, false, false}));

TEST(DevicesListener, AStoppedIRStreamIsServedAsZerosOfItsFullSize)
{
    Rig rig(9);
    rig.listener->Update();
    EXPECT_FALSE(rig.listener->IsIRPending("DEV01"));
    const RecFrameInfo& info = rig.device->GetFrame(1)->Info();
    const std::int64_t full = static_cast<std::int64_t>(GetFrameRowBytes(info)) * GetResolutionY(info);
    ASSERT_GT(full, 0);
    ASSERT_EQ(rig.table.GetIRSize(BiString("DEV01")), full);
    const std::uint8_t* ir = rig.table.GetIRData(BiString("DEV01"));
    ASSERT_NE(ir, nullptr);
    for (std::int64_t i = 0; i < full; ++i)
        ASSERT_EQ(ir[i], 0) << i;
    EXPECT_EQ(rig.table.GetDepthSize(BiString("DEV01")), 16);
}

TEST(DevicesListener, WithoutAConnectionThePassWaitsAndRunsOnceConnected)
{
    Rig rig(6, false);
    rig.listener->Update();
    EXPECT_TRUE(rig.listener->IsColorPending("DEV01"));
    EXPECT_EQ(rig.table.GetColorSize(BiString("DEV01")), 0);
    // The re-queued pass on the worker thread serves it once connected.
    rig.connectedFlag = true;
    EXPECT_TRUE(QTest::qWaitFor([&] { return !rig.listener->IsColorPending("DEV01"); }, 60000));
    EXPECT_EQ(rig.table.GetColorSize(BiString("DEV01")), 24);
}

TEST(DevicesListener, AReleasedListenerGoesAtOnceWhileItsPassesRequeue)
{
    auto rig = std::make_unique<Rig>(6, false);
    emit rig->listener->SignalUpdate();
    // Joins the worker thread that keeps re-queuing its pass.
    rig.reset();
    SUCCEED();
}

} // namespace
