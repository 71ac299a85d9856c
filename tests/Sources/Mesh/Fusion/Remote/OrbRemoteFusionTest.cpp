/*
 * Drives a fusion run that moves over several network cameras, using fake devices and a fake
 * connection that records what is sent. CollectDevices combines the device registry with the
 * calibration pairs into an ordered list, base camera first; NextDevice steps through it, and the
 * run, stop, retrieve and send calls act on the current entry. Sending hands that camera the
 * tracker state and a matrix. The registry and the connection are singletons, so the fixture
 * resets them around a test.
 */
#include "Sources/Calibration/MultiFusion/MultiFusionCalibration.h"
#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Mesh/Fusion/Remote/OrbRemoteFusion.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/Network/MultiDeviceConnection.h"
#include "tests/Sources/Device/FakeConnection.h"
#include "tests/Sources/Device/FakeDevice.h"
#include "tests/Sources/Mesh/FusionImp/SmallTracker.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

using velmoratest::FakeConnection;
using velmoratest::FakeDevice;
using Mat4 = std::array<float, 16>;
constexpr int32_t kNetworkDepth = 10; // a network and depth kind
constexpr int32_t kLocalDepth = 9;    // depth, not network

Mat4 Pose(float angle, float x, float y, float z)
{
    const float c = std::cos(angle), s = std::sin(angle);
    // Column-major rigid transform: a rotation about z, with the translation in elements 12 to 14.
    return {c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, x, y, z, 1};
}

void ExpectNear(const Mat4& a, const Mat4& b)
{
    for (size_t i = 0; i < 16; ++i)
        EXPECT_NEAR(a[i], b[i], 1e-5) << i;
}

class RemoteFusion : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(LoadBuiltInDefaults());
        ASSERT_TRUE(smalltracker::InitFusionLayer());
    }
    static void TearDownTestSuite() { smalltracker::ReleaseFusionLayer(); }

    void SetUp() override
    {
        RecDeviceManager& manager = RecDeviceManager::Instance();
        // The registry is shared by the whole process, so devices left by an earlier test would
        // otherwise join the list.
        manager.ClearDevices();
        for (const auto& [serial, kind] : std::vector<std::pair<std::string, int32_t>>{
                 {"A", kNetworkDepth}, {"B", kNetworkDepth}, {"L", kLocalDepth}, {"C", kNetworkDepth}})
            ASSERT_TRUE(manager.AddDevice(std::make_shared<FakeDevice>(serial, kind)));
        auto calibration = std::make_unique<MultiFusionCalibration>();
        calibration->AddPair({"A", "B", m_ab});
        // Passed over in collection: A is the target here, and X is not a registered device.
        calibration->AddPair({"X", "A", {}});
        calibration->AddPair({"A", "L", {}}); // not a network camera
        calibration->AddPair({"A", "C", m_ac});
        m_fusion.SetCalibration(std::move(calibration));
    }
    void TearDown() override
    {
        // Drops the shared connection, since WithoutConnectionNothingIsSent relies on none being
        // left over.
        Connect(nullptr);
        RecDeviceManager::Instance().ClearDevices();
    }
    static void Connect(std::shared_ptr<Connection> connection)
    {
        // Held over the swap so that code taking the same lock cannot meet a half-replaced
        // pointer.
        CriticalLock& lock = MultiDeviceConnection::Instance().Lock();
        lock.Lock();
        MultiDeviceConnection::Instance().SetConnection(std::move(connection));
        lock.Unlock();
    }

    Mat4 m_ab = Pose(0.3f, 0.1f, 0.0f, 0.2f);
    Mat4 m_ac = Pose(-0.5f, -0.2f, 0.05f, 0.4f);
    OrbRemoteFusion m_fusion;
};

TEST_F(RemoteFusion, CollectsTheBaseAndItsNetworkTargets)
{
    auto connection = std::make_shared<FakeConnection>(true);
    Connect(connection);
    ASSERT_TRUE(m_fusion.CollectDevices());
    ASSERT_EQ(m_fusion.GetDeviceCount(), 3);
    const char* serials[] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(m_fusion.GetDevice(i)->GetDeviceInfo()->Identifier(), serials[i]);
    EXPECT_EQ(m_fusion.GetDevice(3), nullptr);
    const auto& pairs = m_fusion.GetCalibration()->Pairs();
    // One entry per device: the base borrows the pair of its first target, so pairs[0] stands for
    // both A and B, and C has pairs[3]. The pairs X-A and A-L are left out.
    EXPECT_EQ(m_fusion.Pairs(), (std::vector<const CalibrationPair*>{&pairs[0], &pairs[0], &pairs[3]}));
    EXPECT_EQ(connection->SentCommands(), (std::vector<FakeConnection::Sent>{{"InitRemoteClientFusion", "A"},
                                                                          {"InitRemoteClientFusion", "B"},
                                                                          {"InitRemoteClientFusion", "C"}}));
    EXPECT_EQ(m_fusion.GetKind(), 4);

    // Transforms: I, T_AB, T_AB⁻¹ T_AC.
    ExpectNear(m_fusion.TransformForCurrent(), Pose(0, 0, 0, 0));
    ASSERT_TRUE(m_fusion.NextDevice());
    ExpectNear(m_fusion.TransformForCurrent(), m_ab);
    ASSERT_TRUE(m_fusion.NextDevice());
    // The step to C is relative to B, the device before it, and not to the base A, hence the
    // inverse of T_AB times T_AC.
    ExpectNear(m_fusion.TransformForCurrent(), volumeplacement::Multiply(volumeplacement::RigidInverse(m_ab), m_ac));
    // At the last device the call fails and leaves the index where it was, so the commands below
    // still go to C.
    EXPECT_FALSE(m_fusion.NextDevice());
    EXPECT_EQ(m_fusion.GetCurrentIndex(), 2);

    m_fusion.RunCurrent();
    m_fusion.StopCurrent();
    m_fusion.RetrieveCurrent();
    const auto sent = connection->SentCommands();
    // Four commands for three calls, because RunCurrent first starts the live view.
    EXPECT_EQ(std::vector<FakeConnection::Sent>(sent.end() - 4, sent.end()),
              (std::vector<FakeConnection::Sent>{{"StartLiveView", "C"},
                                                 {"RunRemoteClientFusion", "C"},
                                                 {"StopRemoteClientFusion", "C"},
                                                 {"RetrieveVolumeAndShotData", "C"}}));
    m_fusion.Reset(false);
    EXPECT_EQ(m_fusion.GetCurrentIndex(), 0);
}

TEST_F(RemoteFusion, NoBaseOrNoStoreCollectsNothing)
{
    OrbRemoteFusion bare;
    EXPECT_FALSE(bare.CollectDevices());
    RecDeviceManager::Instance().ClearDevices();
    // The calibration is still there; this time it is the empty registry that makes collection
    // fail.
    EXPECT_FALSE(m_fusion.CollectDevices());
    EXPECT_EQ(m_fusion.GetDeviceCount(), 0);
    EXPECT_FALSE(m_fusion.PrepareFrames());
}

TEST_F(RemoteFusion, VolumeAndCalibIsTheStateStreamAndTheTransform)
{
    auto connection = std::make_shared<FakeConnection>(true);
    Connect(connection);
    ASSERT_TRUE(m_fusion.CollectDevices());
    ASSERT_TRUE(m_fusion.PrepareFrames());
    EXPECT_EQ(m_fusion.Header().depthWidth, 4);
    ASSERT_TRUE(m_fusion.CreateVolume());
    m_fusion.SetTracker(smalltracker::MakeSmallTracker());
    ASSERT_NE(m_fusion.GetTracker(), nullptr);
    // Moves to B, whose matrix is m_ab. The base would send the identity, which would prove less.
    ASSERT_TRUE(m_fusion.NextDevice());
    m_fusion.SendVolumeAndCalib();

    const std::vector<uint8_t>& sent = connection->GetCustomBuffer("B");
    const QByteArray state = smalltracker::StateOf(*m_fusion.GetTracker());
    // The stream is the tracker state followed directly by 16 floats of 4 bytes, 64 bytes in all.
    ASSERT_EQ(sent.size(), size_t(state.size()) + 64);
    EXPECT_EQ(0, std::memcmp(sent.data(), state.constData(), size_t(state.size())));
    Mat4 transform;
    std::memcpy(transform.data(), sent.data() + state.size(), 64); // little-endian host
    // Exact equality holds because the matrix travels as raw bytes.
    EXPECT_EQ(transform, m_ab);
    EXPECT_EQ(connection->SentCommands().back(), FakeConnection::Sent("CustomBuffer:VolumeAndCalib", "B"));

    // The stream reads back into a tracker byte for byte.
    FusionTracker reread;
    QByteArray head(reinterpret_cast<const char*>(sent.data()), int(state.size()));
    QBuffer in(&head);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    ASSERT_EQ(reread.ReadState(&in), 0);
    EXPECT_EQ(smalltracker::StateOf(reread), state);
}

TEST_F(RemoteFusion, WithoutConnectionNothingIsSent)
{
    auto connection = std::make_shared<FakeConnection>(true);
    ASSERT_TRUE(m_fusion.CollectDevices()); // no connection yet
    m_fusion.SetTracker(smalltracker::MakeSmallTracker());
    m_fusion.SendVolumeAndCalib();
    m_fusion.RunCurrent();
    // Connected only after the calls: the empty list then shows that the commands were dropped and
    // not queued for later.
    Connect(connection);
    EXPECT_TRUE(connection->SentCommands().empty());
    OrbRemoteFusion noTracker;
    noTracker.SendVolumeAndCalib();
    EXPECT_TRUE(connection->SentCommands().empty());
}

} // namespace
