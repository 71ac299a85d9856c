#include "Sources/Calibration/DepthMaps/DepthDistortionStore.h"
#include "Sources/Device/CameraNotFound.h"
#include "Sources/Device/Canon/DeviceChoice/DeviceChoiceLists.h"
#include "Sources/Device/Canon/PreferredDeviceIds.h"
#include "Sources/Device/DeviceCreators.h"
#include "Sources/Device/DeviceFactories.h"
#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/Network/MultiDeviceConnection.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "tests/Sources/Device/DeviceTestSupport.h"
#include "tests/Sources/Device/FakeConnection.h"
#include "tests/Sources/Device/FakeDevice.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"

#include <QDir>

#include <gtest/gtest.h>

#include <algorithm>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <thread>

namespace {

using velmoratest::FakeConnection;
using velmoratest::FakeDevice;

// At namespace scope, so it is constructed before the first test starts and outlives the last one.
const velmoratest::SandboxHome g_home;

// One attached camera as a fake vendor reports it. The kind should suit the vendor it is given to:
// these tests use 9 for Intel, 6 for web and 2 for Canon.
struct CameraSpec
{
    std::string identifier;
    std::int32_t kind;
    std::string model;
};

// A stand-in vendor layer: counts how often its manager is made (each made
// manager is a restart of the vendor layer) and makes fake devices; an
// empty identifier stands for a device that cannot be made.
struct StandInVendor
{
    // Only ever counts up, so the expected values in a test are running totals and not counts per
    // step.
    std::atomic<int> managersMade{0};
    std::vector<CameraSpec> cameras;

    // The callable captures this object, so it must be unhooked before the object goes. The camera
    // list is copied on each call: a later change to cameras shows only in the next manager made.
    devicecreator::ManagerMaker Maker()
    {
        return [this] {
            ++managersMade;
            return std::unique_ptr<devicecreator::IDeviceManager>(new Manager(cameras));
        };
    }

    class Manager : public devicecreator::IDeviceManager
    {
    public:
        explicit Manager(std::vector<CameraSpec> cameras)
            : m_cameras(std::move(cameras))
        {
        }
        int Count() override { return static_cast<int>(m_cameras.size()); }
        std::shared_ptr<IRecDevice> GetDevice(int index) override
        {
            // The range check has to come before the element access. An entry with an empty
            // identifier still counts in Count() but yields null, so four entries with one empty
            // give a count of 4 and three devices.
            if (index < 0 || index >= Count() || m_cameras[index].identifier.empty())
                return {};
            const CameraSpec& spec = m_cameras[static_cast<std::size_t>(index)];
            // A new object on every call: asking twice for the same index gives two separate fakes
            // with equal data.
            return std::make_shared<FakeDevice>(spec.identifier, spec.kind, spec.model);
        }

    private:
        std::vector<CameraSpec> m_cameras;
    };
};

void SetCanonSdk(bool enabled)
{
    // A failed ASSERT leaves only this helper, not the test that called it; the test runs on with
    // the failure recorded.
    ASSERT_TRUE(UserSettings::Instance()->SetValue(QStringLiteral("EnableCanonSdk"), enabled));
}

class Registry : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The static local loads the defaults once per process, even if the suite is set up again
        // in a repeated run.
        static const bool loaded = LoadBuiltInDefaults();
        ASSERT_TRUE(loaded);
        QDir().mkpath(FixedDataPaths::DataRoot());
    }

    void SetUp() override
    {
        // Drops a registry left from earlier, so that the next Instance() call is built with the
        // makers and settings written below.
        RecDeviceManager::DestroyInstance();
        devicecreator::SetManagerMaker(devicecreator::Vendor::Intel, intel.Maker());
        devicecreator::SetManagerMaker(devicecreator::Vendor::Web, web.Maker());
        devicecreator::SetManagerMaker(devicecreator::Vendor::Canon, canon.Maker());
        // Counts the message instead of showing it. The lambda holds a pointer to this fixture,
        // which is why TearDown has to replace it.
        devicemessages::SetCameraNotFoundPresenter([this] { ++messagesShown; });
        SetCanonSdk(false);
        Settings::ExternalColorCamera().UseExternalCamera = true;
        Settings::ExternalColorCamera().SearchWebCamera = false;
        Settings::General().MultiCameraMode = false;
        Settings::General().Server = false;
    }

    void TearDown() override
    {
        // The makers and the presenter point into this fixture, so they are all unhooked before
        // its members are destroyed. The Canon switch and the colour camera settings are not put
        // back here; SetUp writes them afresh for each test.
        RecDeviceManager::DestroyInstance();
        MultiDeviceConnection::Instance().SetConnection(nullptr);
        for (auto vendor : {devicecreator::Vendor::Intel, devicecreator::Vendor::Web, devicecreator::Vendor::Canon})
            devicecreator::SetManagerMaker(vendor, nullptr);
        devicemessages::SetCameraNotFoundPresenter(nullptr);
        Settings::General().MultiCameraMode = false;
        Settings::General().Server = false;
    }

    StandInVendor intel;
    StandInVendor web;
    StandInVendor canon;
    std::atomic<int> messagesShown{0};
};

// One creator passes through three states. With the switch off, no manager is made; switching on
// makes the first; switching off again leaves the count at 1 and C-1 still found. The switch thus
// governs the making of the manager, not the use of one that exists.
TEST_F(Registry, CanonFactoryOnlyWhileTheSdkIsEnabledAndKeptAfterwards)
{
    canon.cameras = {{"C-1", 2, "EOS"}};
    devicecreator::CanonDeviceCreator creator;
    EXPECT_EQ(creator.Enumerate(), 0);
    EXPECT_EQ(canon.managersMade, 0);
    EXPECT_EQ(creator.FindDevice("C-1"), nullptr);

    SetCanonSdk(true);
    EXPECT_EQ(creator.Enumerate(), 1);
    EXPECT_EQ(canon.managersMade, 1);
    EXPECT_NE(creator.FindDevice("C-1"), nullptr);

    SetCanonSdk(false);
    EXPECT_EQ(creator.Enumerate(), 1);
    EXPECT_EQ(canon.managersMade, 1);
    EXPECT_NE(creator.FindDevice("C-1"), nullptr);
}

// Four entries, one without an identifier, give three records. The doubled RS-1 is kept in the
// list, the lookup returns the earlier one (R200, not SR300), and identifiers are compared with
// regard to case.
TEST_F(Registry, CreatorRecordsSkipDevicesThatCannotBeMadeAndFindTheFirstMatch)
{
    intel.cameras = {{"RS-1", 9, "R200"}, {"", 9, ""}, {"RS-1", 9, "SR300"}, {"RS-2", 9, ""}};
    devicecreator::IntelDeviceCreator creator;
    EXPECT_EQ(creator.Enumerate(), 3);
    EXPECT_EQ(creator.FindDevice("RS-1")->GetDeviceInfo()->ModelName(), "R200");
    EXPECT_EQ(creator.FindDevice("rs-1"), nullptr);
    const DeviceCandidateList expected = {{"RS-1", "R200"}, {"RS-1", "SR300"}, {"RS-2", ""}};
    EXPECT_EQ(creator.ListDevices(), expected);
    creator.Clear();
    EXPECT_EQ(creator.Count(), 0);

    // The fixture hooks no maker for this creator, and it is expected to report no devices.
    devicecreator::OpenniDeviceCreator openni;
    EXPECT_EQ(openni.Enumerate(), 0);
}

TEST_F(Registry, ColourCandidatesListWebcamsBeforeCanonCameras)
{
    web.cameras = {{"W-1", 6, "Logitech"}, {"W-2", 6, ""}};
    canon.cameras = {{"C-1", 2, "EOS"}};
    SetCanonSdk(true);
    struct Case
    {
        bool useExternal;
        bool searchWeb;
        DeviceCandidateList expected;
    };
    // The first flag governs both sources and the second only the webcams: with false and true,
    // even the Canon camera is left out. W-2 stays listed although its model name is empty.
    const Case cases[] = {
        {true, true, {{"W-1", "Logitech"}, {"W-2", ""}, {"C-1", "EOS"}}},
        {true, false, {{"C-1", "EOS"}}},
        {false, true, {}},
    };
    for (const Case& c : cases) {
        Settings::ExternalColorCamera().UseExternalCamera = c.useExternal;
        Settings::ExternalColorCamera().SearchWebCamera = c.searchWeb;
        // A new set for each case, so that no records from the previous case are carried over.
        DeviceCreatorSet set;
        EXPECT_EQ(set.EnumerateAll(true, false), static_cast<int>(c.expected.size()));
        EXPECT_EQ(set.ListColorCandidates(), c.expected);
        EXPECT_TRUE(set.ListDepthCandidates().empty());
    }
}

TEST_F(Registry, FreshRegistryFindsTheAttachedDepthCamera)
{
    intel.cameras = {{"RS-1", 9, "R200"}};
    RecDeviceManager& registry = RecDeviceManager::Instance();
    // Making the registry has already searched once, before any explicit call, so the candidates
    // can be read straight away.
    EXPECT_EQ(intel.managersMade, 1);
    EXPECT_EQ(registry.GetDepthCandidates(), (DeviceCandidateList{{"RS-1", "R200"}}));

    // Refresh has to come before the preselection, which needs filled lists. What is stored is the
    // identifier RS-1, not the model name R200.
    DeviceChoiceLists choice;
    choice.Refresh();
    choice.PreselectFirst();
    EXPECT_EQ(PreferredDeviceIds::Instance().GetPreferredDepthId(), "RS-1");

    registry.FindDepthDevice();
    EXPECT_TRUE(registry.HasDepthDeviceSelected());
    EXPECT_EQ(registry.GetDepthDeviceKind(), 9);
    EXPECT_EQ(registry.CountIntelDevices(), 1);

    // The result goes with the colour camera, not the depth camera: it is false here although RS-1
    // is selected, and true in MissingDepthCameraMessage, where only C-1 is attached.
    EXPECT_FALSE(registry.InitDevices(true));
    EXPECT_TRUE(registry.HasDepthDeviceSelected());
    EXPECT_EQ(messagesShown, 0);
    // The depth search looks for the cameras again: they may have become
    // usable after the registry was made.
    EXPECT_EQ(intel.managersMade, 2);
}

// A camera is shown by its model name, or by its identifier if the model name is empty. RS-2 is
// therefore matched by identifier, while RS-1 is matched only by R200.
TEST_F(Registry, ChoiceListsMatchShownTexts)
{
    intel.cameras = {{"RS-1", 9, "R200"}, {"RS-2", 9, ""}};
    DeviceChoiceLists choice;
    choice.Refresh();
    choice.SetDepthFromItem(QStringLiteral("RS-2"));
    EXPECT_EQ(PreferredDeviceIds::Instance().GetPreferredDepthId(), "RS-2");
    choice.SetDepthFromItem(QStringLiteral("R200"));
    EXPECT_EQ(PreferredDeviceIds::Instance().GetPreferredDepthId(), "RS-1");
    choice.SetDepthFromItem(QStringLiteral("RS-1")); // shown as its model name
    // A text that matches no shown entry clears the earlier choice; it does not leave the last one
    // in place.
    EXPECT_EQ(PreferredDeviceIds::Instance().GetPreferredDepthId(), "");
    EXPECT_TRUE(PreferredDeviceIds::Instance().IsChoiceOpen());
}

TEST_F(Registry, RegistrationAndSelection)
{
    // A registry of its own, apart from the singleton. It starts empty: five accepted devices give
    // a count of 5 further down.
    RecDeviceManager registry(false, false);
    auto intelA = std::make_shared<FakeDevice>("A", 9);
    auto intelB = std::make_shared<FakeDevice>("B", 9);
    auto remote = std::make_shared<FakeDevice>("N", 10);
    auto remoteCanon = std::make_shared<FakeDevice>("NC", 5);
    auto webcam = std::make_shared<FakeDevice>("W", 6);

    EXPECT_FALSE(registry.AddDevice(std::shared_ptr<IRecDevice>()));
    EXPECT_TRUE(registry.AddDevice(remote));
    EXPECT_TRUE(registry.AddDevice(remoteCanon));
    EXPECT_FALSE(registry.HasDepthDeviceSelected()); // network kinds are never selected
    EXPECT_FALSE(registry.HasColorDevice());
    EXPECT_TRUE(registry.AddDevice(intelA));
    EXPECT_TRUE(registry.AddDevice(intelB));
    EXPECT_FALSE(registry.AddDevice(std::make_shared<FakeDevice>("A", 6))); // same identifier, other kind
    EXPECT_TRUE(registry.AddDevice(webcam));
    EXPECT_EQ(registry.GetDeviceCount(), 5);
    // The first suitable device is selected and later ones do not displace it, so intelA stays
    // although intelB was added too.
    EXPECT_EQ(registry.GetDepthDevice().lock(), intelA);
    EXPECT_EQ(registry.GetColorDevice().lock(), webcam);
    // Indices follow the order of adding: N 0, NC 1, A 2, B 3, W 4. The refused calls take up no
    // index.
    EXPECT_EQ(registry.IndexOfDevice("B"), 3);
    // The info carries kind 0 while the webcam has kind 6, so the match rests on the identifier.
    EXPECT_EQ(registry.FindDeviceByInfo(RecDeviceInfo("W", 0)), webcam.get());
    EXPECT_TRUE(registry.HasDepthDevice());

    registry.RemoveDevicesOfKind(9);
    // The test still holds intelA, so false means that the selection itself was dropped, not
    // merely that a weak pointer expired.
    EXPECT_FALSE(registry.HasDepthDeviceSelected()); // nothing replaces it
    EXPECT_EQ(intelA->closeCalls, 0);                // removal does not close
    // With the selection empty, adding a suitable device fills it again. The order is now N, NC,
    // W, B.
    EXPECT_TRUE(registry.AddDevice(intelB));
    EXPECT_EQ(registry.GetDepthDevice().lock(), intelB);

    EXPECT_TRUE(registry.SwapDevices(0, 1));
    EXPECT_EQ(registry.GetDevice(0), remoteCanon.get());
    // Swapping an index with itself or with one out of range is refused and reported as false.
    EXPECT_FALSE(registry.SwapDevices(1, 1));
    EXPECT_FALSE(registry.SwapDevices(0, 9));

    registry.RemoveDevice(webcam);
    EXPECT_FALSE(registry.HasColorDevice());
    // After the swap and the loss of the webcam the registry holds NC, N, B; taking out N leaves
    // two.
    registry.RemoveDevicesByIdentifier("N");
    EXPECT_EQ(registry.GetDeviceCount(), 2);
}

TEST_F(Registry, StartDevicesByClassMask)
{
    RecDeviceManager registry(false, false);
    std::vector<std::shared_ptr<FakeDevice>> devices;
    // Each fake needs its own identifier, because a second device with the same one would be
    // refused even with another kind.
    for (int kind = 1; kind <= 11; ++kind) {
        devices.push_back(std::make_shared<FakeDevice>("K" + std::to_string(kind), kind));
        ASSERT_TRUE(registry.AddDevice(devices.back()));
    }
    registry.StartDevices(1);
    for (const auto& device : devices) {
        const int kind = device->GetDeviceInfo()->Kind();
        EXPECT_EQ(device->startListenCalls, DeviceClassOfKind(kind) == 1 ? 1 : 0) << kind;
    }
    // Mask 6 is 2 | 4, the classes left out by mask 1. Every device must then stand at exactly one
    // start: the class 1 devices are not started again, and no kind falls outside the three bits.
    registry.StartDevices(6);
    for (const auto& device : devices)
        EXPECT_EQ(device->startListenCalls, 1) << device->GetDeviceInfo()->Kind();

    registry.OpenAllDevices();
    // Compares with the current setting instead of a fixed value, so the test holds whichever
    // default is loaded.
    for (const auto& device : devices)
        EXPECT_EQ(device->lastColorResolution, Settings::General().ColorResolution ? 1 : 0);
}

TEST_F(Registry, MissingDepthCameraMessage)
{
    canon.cameras = {{"C-1", 2, "EOS"}};
    SetCanonSdk(true);
    PreferredDeviceIds::Instance().SetPreferredColorId("C-1");
    {
        RecDeviceManager& registry = RecDeviceManager::Instance();
        EXPECT_TRUE(registry.InitDevices(true));
        EXPECT_EQ(messagesShown, 1);
        // The argument decides whether the message may appear: the depth camera is still missing,
        // but with false the count stays at 1.
        EXPECT_TRUE(registry.InitDevices(false));
        EXPECT_EQ(messagesShown, 1);
    }

    // In multi-camera mode as a server the missing depth camera raises no message, even without a
    // connection.
    Settings::General().MultiCameraMode = true;
    Settings::General().Server = true;
    RecDeviceManager::Instance().InitDevices(true);
    EXPECT_EQ(messagesShown, 1);
    Settings::General().MultiCameraMode = false;
    Settings::General().Server = false;

    // On the server of a running session: no depth search at all, yet the
    // colour search still runs.
    intel.cameras = {{"RS-1", 9, "R200"}};
    RecDeviceManager::DestroyInstance();
    // DestroyInstance has cleared both preferred identifiers, so they must be set again after it
    // and before the search.
    PreferredDeviceIds::Instance().SetPreferredColorId("C-1");
    PreferredDeviceIds::Instance().SetPreferredDepthId("RS-1");
    MultiDeviceConnection::Instance().SetConnection(std::make_shared<FakeConnection>(true));
    RecDeviceManager& registry = RecDeviceManager::Instance();
    EXPECT_TRUE(registry.InitDevices(true));
    EXPECT_EQ(messagesShown, 1);
    // RS-1 is attached and preferred, so only the server's running session can be the reason that
    // no depth device is registered.
    EXPECT_FALSE(registry.HasDepthDevice());
    EXPECT_EQ(registry.GetColorDeviceKind(), 2);

    // A client station searches as a station without a session does.
    MultiDeviceConnection::Instance().SetConnection(std::make_shared<FakeConnection>(false));
    // The same registry as before: only the connection has changed, and that alone lets the depth
    // search run.
    registry.InitDevices(true);
    EXPECT_TRUE(registry.HasDepthDeviceSelected());
}

// For network kinds the server sends a single command to all stations instead of stopping each
// device; its local devices are stopped directly.
TEST_F(Registry, ServerStopsRemoteDevicesWithOneBroadcast)
{
    auto connection = std::make_shared<FakeConnection>(true);
    MultiDeviceConnection::Instance().SetConnection(connection);
    RecDeviceManager registry(false, false);
    std::vector<std::shared_ptr<FakeDevice>> devices;
    for (int kind : {9, 10, 4, 5, 3, 8, 6}) {
        devices.push_back(std::make_shared<FakeDevice>("K" + std::to_string(kind), kind));
        devices.back()->listening = true;
        registry.AddDevice(devices.back());
    }
    registry.StopAllDevices();
    EXPECT_EQ(connection->SentCommands(), (std::vector<FakeConnection::Sent>{{"EndListen", "alldevices"}}));
    for (const auto& device : devices) {
        const int kind = device->GetDeviceInfo()->Kind();
        SCOPED_TRACE(kind);
        EXPECT_EQ(device->endListenCalls, IsNetworkDeviceKind(kind) ? 0 : 1);
        // Kinds 3, 4, 5 and 10 get their listening flag cleared at once. Kind 8 does not, so it is
        // the one device still listening after the call.
        EXPECT_EQ(device->clearListeningCalls, (kind == 3 || kind == 4 || kind == 5 || kind == 10) ? 1 : 0);
        EXPECT_EQ(device->IsListening(), kind == 8);
    }
    EXPECT_FALSE(MultiDeviceConnection::Instance().IsInUse());

    // A caller already holding the connection lock: no second lock, no wait.
    {
        // The caller's hold must survive the inner call: StopAllDevices may neither wait for the
        // lock nor release it on return.
        ConnectionLockGuard guard;
        registry.StopAllDevices();
        EXPECT_TRUE(MultiDeviceConnection::Instance().IsInUse());
    }
    EXPECT_EQ(connection->SentCommands().size(), 2u);

    // A client stops every device itself and sends nothing.
    auto client = std::make_shared<FakeConnection>(false);
    MultiDeviceConnection::Instance().SetConnection(client);
    registry.StopAllDevices();
    EXPECT_TRUE(client->SentCommands().empty());
    // A lower bound, because the local kinds 9 and 6 were already stopped above. The network kinds
    // stood at 0 after the first broadcast, so for them this shows the direct stop.
    for (const auto& device : devices)
        EXPECT_GE(device->endListenCalls, 1);
}

TEST_F(Registry, DestroyInstanceClosesDevicesAndForgetsTheChoice)
{
    // The test keeps its own reference, so the fake can still be asked about its close calls after
    // the registry is gone.
    auto device = std::make_shared<FakeDevice>("A", 9);
    RecDeviceManager& registry = RecDeviceManager::Instance();
    registry.AddDevice(device);
    registry.OpenAllDevices();
    registry.SetKindEnabled(9, true);
    EXPECT_TRUE(registry.IsKindEnabled(9));
    registry.SetKindEnabled(0, true);
    EXPECT_TRUE(registry.IsKindEnabled(11)); // one "Unknown" flag
    PreferredDeviceIds::Instance().SetPreferredColorId("x");
    PreferredDeviceIds::Instance().SetPreferredDepthId("y");

    // The registry reference must not be used from here on; the last check calls Instance() again
    // and gets a new registry with the kind disabled.
    RecDeviceManager::DestroyInstance();
    EXPECT_EQ(device->closeCalls, 1);
    EXPECT_EQ(PreferredDeviceIds::Instance().GetPreferredColorId(), "");
    EXPECT_EQ(PreferredDeviceIds::Instance().GetPreferredDepthId(), "");
    EXPECT_FALSE(RecDeviceManager::Instance().IsKindEnabled(9));
}

TEST_F(Registry, DepthMapsAreNamedOnlyByPlainIdentifiers)
{
    const velmoratest::ConfigFolder folder("");
    QDir().mkpath(QStringLiteral("DDM"));
    // A 1 x 1 depth map without cells, and a 1 x 1 depth-distortion map.
    const std::int32_t cells[] = {1, 1, 0, -1};
    // Twelve of the 24 bytes are listed; the language fills the rest with zeros.
    const char distortion[24] = {'D', 'D', 'M', 'F', 1, 0, 0, 0, 1, 0, 0, 0};
    // Well-formed files also exist where the name ../outside would lead, so a null result for that
    // device shows a refused name and not a missing file.
    for (const char* path : {"good.ddm", "../outside.ddm"})
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(cells), sizeof cells);
    for (const char* path : {"DDM/good.ddm", "DDM/../outside.ddm"})
        std::ofstream(path, std::ios::binary).write(distortion, sizeof distortion);
    std::ofstream("wrong.ddm", std::ios::binary) << "NOPE";
    std::ofstream("DDM/wrong.ddm", std::ios::binary) << "NOPE";

    velmoratest::LogLines& log = velmoratest::LogLines::Instance();
    // The log is shared by all tests, so older lines must go before the checks for absent text
    // mean anything.
    log.Clear();
    RecDeviceManager registry(false, false);
    // Adding a device is what triggers the loading of its maps, so the files have to be written
    // first.
    registry.AddDevice(std::make_shared<FakeDevice>("good", 9));
    registry.AddDevice(std::make_shared<FakeDevice>("../outside", 10));
    registry.AddDevice(std::make_shared<FakeDevice>("wrong", 1));
    registry.AddDevice(std::make_shared<FakeDevice>("web", 6));

    // Each identifier is looked up in two places: the depth map comes from the current folder, the
    // distortion map from DDM. Both must agree on what is refused.
    EXPECT_NE(registry.FindDepthMap("good"), nullptr);
    EXPECT_TRUE(registry.GetCalibrationStore().HasMap("good"));
    EXPECT_EQ(registry.FindDepthMap("../outside"), nullptr);
    EXPECT_FALSE(registry.GetCalibrationStore().HasMap("../outside"));
    EXPECT_EQ(registry.FindDepthMap("wrong"), nullptr);
    EXPECT_FALSE(registry.GetCalibrationStore().HasMap("wrong"));
    EXPECT_TRUE(log.Contains(QStringLiteral("DDM loaded from DDM/good.ddm")));
    EXPECT_TRUE(log.Contains(QStringLiteral("Invalid file signature DDM/wrong.ddm")));
    EXPECT_TRUE(log.Contains(QStringLiteral("Depth map name refused for device ../outside")));
    EXPECT_FALSE(log.Contains(QStringLiteral("outside.ddm")));
    // The kind 6 device leaves no trace of a map file in the log, not even a failed attempt.
    EXPECT_FALSE(log.Contains(QStringLiteral("web.ddm")));
    // This file lies above the current folder, so it is removed by hand.
    std::remove("../outside.ddm");
}

TEST_F(Registry, ExitTeardownDropsTheRemoteStationsDevices)
{
    auto connection = std::make_shared<FakeConnection>(true);
    MultiDeviceConnection::Instance().SetConnection(connection);
    RecDeviceManager& registry = RecDeviceManager::Instance();
    std::vector<std::shared_ptr<FakeDevice>> devices;
    // Every kind: the network ones (3 NetSensor, 4 NetWeb, 5 NetCanon,
    // 8 NetKinect, 10 NetIntel) go, the local ones stay registered.
    for (int kind = 1; kind <= 10; ++kind) {
        devices.push_back(std::make_shared<FakeDevice>("K" + std::to_string(kind), kind));
        registry.AddDevice(devices.back());
    }
    registry.OpenAllDevices();
    // Unlike RemoveDevicesOfKind, which leaves devices open, this closes the network devices as it
    // drops them.
    TearDownMultiDeviceConnection();
    EXPECT_EQ(connection->closeCalls, 1);
    EXPECT_EQ(MultiDeviceConnection::Instance().GetConnection(), nullptr);
    const auto isNetwork = [](int kind) { return kind == 3 || kind == 4 || kind == 5 || kind == 8 || kind == 10; };
    std::vector<int> kept;
    for (int i = 0; i < registry.GetDeviceCount(); ++i)
        kept.push_back(registry.GetDevice(i)->GetDeviceInfo()->Kind());
    // Sorted so that the check depends on which kinds remain and not on their order after the
    // removals.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<int>{1, 2, 6, 7, 9}));
    for (const auto& device : devices) {
        const int kind = device->GetDeviceInfo()->Kind();
        EXPECT_EQ(device->closeCalls, isNetwork(kind) ? 1 : 0) << "kind " << kind;
    }

    TearDownMultiDeviceConnection(); // no connection: nothing to do
    EXPECT_EQ(registry.GetDeviceCount(), 5);
    // At most one close per device: the second teardown must not close the dropped ones again.
    for (const auto& device : devices)
        EXPECT_LE(device->closeCalls, 1);
}

TEST_F(Registry, ConcurrentRegistrationAndGroupCalls)
{
    RecDeviceManager registry(false, false);
    constexpr int kThreads = 4;
    constexpr int kPerThread = 200;
    std::atomic<bool> done{false};
    // Goes through the devices for as long as others add and remove them. Mask 7 covers all three
    // class bits, so no device is passed over.
    std::thread walker([&] {
        while (!done) {
            registry.StartDevices(7);
            registry.GetDeviceCount();
        }
    });
    std::vector<std::thread> adders;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value, because the loop changes it while the threads
        // run.
        adders.emplace_back([&registry, t] {
            for (int i = 0; i < kPerThread; ++i) {
                registry.AddDevice(std::make_shared<FakeDevice>(std::to_string(t) + "-" + std::to_string(i), 6));
                // All four threads offer the same identifiers 0 to 199, and exactly one of them
                // may win each.
                registry.AddDevice(std::make_shared<FakeDevice>(std::to_string(i), 6)); // contested
                if (i % 50 == 0)
                    registry.RemoveDevicesByIdentifier(std::to_string(t) + "-" + std::to_string(i));
            }
        });
    }
    for (std::thread& adder : adders)
        adder.join();
    // Set only after the adders have been joined, so the walker overlaps with all of their work;
    // it must precede the join, or the walker would never end.
    done = true;
    walker.join();
    // Each thread keeps 200 - 4 of its own devices, having removed those for i = 0, 50, 100 and
    // 150. With the 200 contested ones that makes 4 * 196 + 200 = 984.
    EXPECT_EQ(registry.GetDeviceCount(), kThreads * (kPerThread - kPerThread / 50) + kPerThread);
}

} // namespace
