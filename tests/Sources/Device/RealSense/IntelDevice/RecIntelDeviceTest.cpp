#include "Sources/Device/ComplexFrame.h"
#include "Sources/Device/CoordinateMapping/Mapper/RecCoordinateMapper.h"
#include "Sources/Device/DevicesConfig.h"
#include "Sources/Device/RealSense/IntelDevice/IntelManager.h"
#include "Sources/Device/RealSense/IntelDevice/RecIntelDevice.h"
#include "Sources/Device/RealSense/Simulated/SimulatedHardware.h"
#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/SettingsGroups/SettingsAggregate.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {

bool WaitFor(const std::function<bool()>& done, int seconds = 180)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void InstallDesk(int model, const char* serial)
{
    simrs::HardwareDescription hw = simrs::BuiltInHardware();
    hw.cameras.clear();
    hw.cameras.push_back(simrs::DefaultCamera(model, serial));
    simrs::SimulatedHardware::Instance().Install(hw);
}

void SetModel(const QString& model)
{
    SettingsAggregate::Instance().IntelModel.Update([&](IntelModelParams& p) { p.CurrentModel = model; });
}

void SetDistortions(int value)
{
    Settings::General().Distortions = value;
}

// Remembers, in order, which frames were published and their sizes.
struct FrameLog : RecFrame::INewDataListener
{
    void OnNewData(RecFrame* frame) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        events.push_back({frame, frame->Data().size()});
        if (frame->Info().PixelType() == RecFrameInfo::PointCloud)
            lastCloud.assign(reinterpret_cast<const IntelCloudPoint*>(frame->Data().data()),
                             reinterpret_cast<const IntelCloudPoint*>(frame->Data().data()) +
                                 frame->Data().size() / sizeof(IntelCloudPoint));
    }
    int Count(RecFrame* frame)
    {
        std::lock_guard<std::mutex> lock(mutex);
        int n = 0;
        for (const auto& e : events)
            n += e.first == frame;
        return n;
    }
    std::mutex mutex;
    std::vector<std::pair<RecFrame*, size_t>> events;
    std::vector<IntelCloudPoint> lastCloud;
};

struct OrderListener : IComplexFrameListener
{
    OrderListener(char n, std::vector<char>* log, std::mutex* m)
        : name(n)
        , order(log)
        , mutex(m)
    {
    }
    void OnComplexFrame(const ComplexFrame* frame) override
    {
        std::lock_guard<std::mutex> lock(*mutex);
        order->push_back(name);
        lastColourBytes = frame->colourBytes;
        lastDepthBytes = frame->depthBytes;
        hadInverseMap = frame->inverseUVMap != nullptr;
    }
    char name;
    std::vector<char>* order;
    std::mutex* mutex;
    int lastColourBytes = 0;
    int lastDepthBytes = 0;
    bool hadInverseMap = false;
};

class RecIntelDeviceTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(LoadBuiltInDefaults()); }
    void TearDown() override
    {
        SetDistortions(0);
        SetModel("R200");
        simrs::SimulatedHardware::Instance().Install(simrs::BuiltInHardware());
    }

    // A session on a desk of one camera of `model`.
    std::unique_ptr<devicecreator::IntelManager> Manager(int model, const char* serial, const char* modelName)
    {
        SetModel(modelName);
        InstallDesk(model, serial);
        auto manager = std::make_unique<devicecreator::IntelManager>();
        EXPECT_EQ(manager->Count(), 1);
        return manager;
    }
};

TEST_F(RecIntelDeviceTest, R200FramesFormatsAndPointCloudBeforeEachDepthFrame)
{
    auto manager = Manager(simrs::kModelR200, "R1", "R200");
    std::shared_ptr<IRecDevice> device = manager->GetDevice(0);
    ASSERT_TRUE(device);
    auto* intel = dynamic_cast<RecIntelDevice*>(device.get());
    ASSERT_NE(intel, nullptr);
    EXPECT_EQ(device->GetDeviceInfo()->Kind(), RecDeviceInfo::DeviceType::Intel);
    EXPECT_EQ(device->GetDeviceInfo()->Identifier(), "R1");
    EXPECT_STREQ(intel->GetModelName(), "R200");
    EXPECT_EQ(intel->GetCameraModel(), 1);

    // The stream table: colour 1280 x 720 RGB, depth 628 x 468 16-bit with
    // its range, infrared at depth size, the cloud at depth size.
    struct Row
    {
        RecFrame* frame;
        int width, height, pixel, stream;
    };
    const Row rows[] = {
        {device->GetColorFrame(), 1280, 720, RecFrameInfo::Rgb24, RecFrameInfo::ColorStream},
        {device->GetDepthFrame(), 628, 468, RecFrameInfo::Depth16, RecFrameInfo::DepthStream},
        {device->GetFrame(1), 628, 468, RecFrameInfo::Infrared8, RecFrameInfo::InfraredStream},
        {device->GetFrame(5), 628, 468, RecFrameInfo::PointCloud, RecFrameInfo::PointCloudStream},
    };
    for (const Row& r : rows) {
        ASSERT_NE(r.frame, nullptr);
        int w = 0, h = 0;
        EXPECT_TRUE(r.frame->Info().GetIntAttribute("RESOLUTION_X", &w));
        r.frame->Info().GetIntAttribute("RESOLUTION_Y", &h);
        EXPECT_EQ(w, r.width);
        EXPECT_EQ(h, r.height);
        EXPECT_EQ(r.frame->Info().PixelType(), r.pixel);
        EXPECT_EQ(r.frame->Info().StreamType(), r.stream);
    }
    int maxDepth = 0;
    EXPECT_TRUE(device->GetDepthFrame()->Info().GetIntAttribute("MAX_DEPTH", &maxDepth));
    EXPECT_EQ(maxDepth, 10000);
    EXPECT_EQ(device->GetFrame(2), device->GetColorFrame());
    EXPECT_EQ(device->GetFrame(6), nullptr);
    EXPECT_NE(intel->GetSegmentedColorFrame(), nullptr);
    EXPECT_TRUE(device->IsStreamStarted(2));
    EXPECT_TRUE(device->IsStreamStarted(3));
    EXPECT_FALSE(device->IsStreamStarted(5));

    FrameLog log;
    device->GetColorFrame()->AddListener(&log);
    device->GetDepthFrame()->AddListener(&log);
    device->GetFrame(5)->AddListener(&log);
    ASSERT_TRUE(device->Open(true, true, 3));
    EXPECT_EQ(device->GetColorResolution(), 3);
    ASSERT_TRUE(WaitFor([&] { return log.Count(device->GetDepthFrame()) >= 3 && log.Count(device->GetColorFrame()) >= 3; }));
    EXPECT_EQ(log.Count(device->GetFrame(5)), 0) << "no cloud while stream 5 is off";

    device->StartStream(5);
    const int depthBefore = log.Count(device->GetDepthFrame());
    ASSERT_TRUE(WaitFor([&] { return log.Count(device->GetDepthFrame()) >= depthBefore + 3; }));
    device->StopStream(5);
    device->Close();
    {
        std::lock_guard<std::mutex> lock(log.mutex);
        // After the first cloud, every depth frame directly follows a cloud of
        // 16 bytes per depth pixel.
        size_t firstCloud = 0;
        while (firstCloud < log.events.size() && log.events[firstCloud].first != device->GetFrame(5))
            ++firstCloud;
        ASSERT_LT(firstCloud, log.events.size());
        RecFrame* lastOfDepthThread = nullptr;
        int depthAfterCloud = 0;
        for (size_t i = firstCloud; i < log.events.size(); ++i) {
            const auto& e = log.events[i];
            if (e.first == device->GetColorFrame())
                continue;
            if (e.first == device->GetFrame(5)) {
                EXPECT_EQ(e.second, size_t(628 * 468 * 16));
            }
            if (e.first == device->GetDepthFrame() && depthAfterCloud < 2) {
                EXPECT_EQ(lastOfDepthThread, device->GetFrame(5));
                ++depthAfterCloud;
            }
            lastOfDepthThread = e.first;
        }
        EXPECT_GE(depthAfterCloud, 1);
        // The points lie on the scene, in metres, x mirrored: the left half of
        // the image (SDK x < 0) gives positive x.
        ASSERT_EQ(log.lastCloud.size(), size_t(628 * 468));
        int valid = 0, leftPositive = 0, leftValid = 0;
        for (size_t i = 0; i < log.lastCloud.size(); ++i) {
            const IntelCloudPoint& p = log.lastCloud[i];
            if (!std::isfinite(p.z))
                continue;
            ++valid;
            EXPECT_GT(p.z, 0.1f);
            EXPECT_LT(p.z, 10.0f);
            EXPECT_EQ(p.a, 255);
            if (int(i % 628) < 100) {
                ++leftValid;
                leftPositive += p.x > 0.0f;
            }
        }
        EXPECT_GT(valid, 628 * 468 / 4);
        EXPECT_EQ(leftPositive, leftValid);
    }
    device->GetColorFrame()->RemoveListener(&log);
    device->GetDepthFrame()->RemoveListener(&log);
    device->GetFrame(5)->RemoveListener(&log);
}

TEST_F(RecIntelDeviceTest, SegmentationModeReformatsColourOnF200AndIsRefusedOnR200)
{
    {
        auto manager = Manager(simrs::kModelF200, "F1", "F200");
        std::shared_ptr<IRecDevice> device = manager->GetDevice(0);
        auto* intel = static_cast<RecIntelDevice*>(device.get());
        ASSERT_TRUE(device->Open(true, true, 0));
        int w = 0;
        device->GetColorFrame()->Info().GetIntAttribute("RESOLUTION_X", &w);
        EXPECT_EQ(w, 1920);
        EXPECT_FALSE(device->IsStreamStarted(6));

        device->EnableModes(2);
        EXPECT_TRUE(device->IsModeEnabled(2));
        device->GetColorFrame()->Info().GetIntAttribute("RESOLUTION_X", &w);
        EXPECT_EQ(w, 1280);
        EXPECT_TRUE(device->IsStreamStarted(6));
        int segW = 0, segH = 0;
        intel->GetSegmentedColorFrame()->Info().GetIntAttribute("RESOLUTION_X", &segW);
        intel->GetSegmentedColorFrame()->Info().GetIntAttribute("RESOLUTION_Y", &segH);
        EXPECT_EQ(segW, 1280);
        EXPECT_EQ(segH, 720);
        FrameLog log;
        intel->GetSegmentedColorFrame()->AddListener(&log);
        EXPECT_TRUE(WaitFor([&] { return log.Count(intel->GetSegmentedColorFrame()) >= 1; }));
        intel->GetSegmentedColorFrame()->RemoveListener(&log);
        {
            std::lock_guard<std::mutex> lock(log.mutex);
            ASSERT_FALSE(log.events.empty());
            EXPECT_EQ(log.events.front().second, size_t(segW) * size_t(segH) * 3);
        }

        device->EnableModes(2); // already on: refused, nothing changes
        EXPECT_TRUE(device->IsStreamStarted(6));

        device->DisableModes(2);
        EXPECT_FALSE(device->IsModeEnabled(2));
        EXPECT_FALSE(device->IsStreamStarted(6));
        device->GetColorFrame()->Info().GetIntAttribute("RESOLUTION_X", &w);
        EXPECT_EQ(w, 1920);
        EXPECT_TRUE(device->IsStreamStarted(2));
        EXPECT_TRUE(device->IsStreamStarted(3));
        device->Close();
    }
    {
        auto manager = Manager(simrs::kModelR200, "R1", "R200");
        std::shared_ptr<IRecDevice> device = manager->GetDevice(0);
        ASSERT_TRUE(device->Open(true, true, 0));
        device->EnableModes(2);
        EXPECT_FALSE(device->IsModeEnabled(2));
        EXPECT_FALSE(device->IsStreamStarted(6));
        EXPECT_TRUE(device->IsStreamStarted(2));
        EXPECT_TRUE(device->IsStreamStarted(3));
        int w = 0;
        device->GetColorFrame()->Info().GetIntAttribute("RESOLUTION_X", &w);
        EXPECT_EQ(w, 1280);
        // The resumed streams deliver again.
        FrameLog log;
        device->GetDepthFrame()->AddListener(&log);
        EXPECT_TRUE(WaitFor([&] { return log.Count(device->GetDepthFrame()) >= 2; }));
        device->GetDepthFrame()->RemoveListener(&log);
        device->Close();
    }
}

TEST_F(RecIntelDeviceTest, EmitterOffSendsZeroAndOnRestoresTheBlockPower)
{
    auto manager = Manager(simrs::kModelR200, "R1", "R200");
    std::shared_ptr<IRecDevice> device = manager->GetDevice(0);
    simrs::SimulatedHardware& hw = simrs::SimulatedHardware::Instance();
    auto laserValues = [&] {
        std::vector<double> values;
        for (const simrs::SentValue& v : hw.SentCalls(QStringLiteral("SetProperty")))
            if (v.id == 0x10000 && !v.values.empty())
                values.push_back(v.values[0]);
        return values;
    };
    hw.ClearSent();
    EXPECT_TRUE(device->StartListen());
    EXPECT_TRUE(device->IsListening());
    EXPECT_TRUE(device->EndListen());
    EXPECT_FALSE(device->IsListening());
    EXPECT_FALSE(device->IsEmitterEnabled());
    EXPECT_TRUE(device->EndListen()); // not listening: nothing sent
    device->SetEmitterEnabled(true);
    EXPECT_TRUE(device->IsEmitterEnabled());
    device->SetEmitterEnabled(false);
    EXPECT_EQ(laserValues(), (std::vector<double>{16, 0, 16, 0}));
    // A second off while off must not remember the 0 the first one set.
    device->SetEmitterEnabled(false);
    device->SetEmitterEnabled(true);
    EXPECT_EQ(laserValues().back(), 16);
    EXPECT_TRUE(device->IsEmitterEnabled());
}

TEST_F(RecIntelDeviceTest, IntrinsicsCodesAndSavedConfiguration)
{
    auto manager = Manager(simrs::kModelR200, "R1", "R200");
    std::shared_ptr<IRecDevice> device = manager->GetDevice(0);
    ASSERT_TRUE(device->Open(true, true, 0));
    float values[10];
    for (int code = 41; code <= 50; ++code) {
        values[code - 41] = -7.0f;
        device->GetIntrinsic(code, &values[code - 41]);
    }
    EXPECT_EQ(values[0], -7.0f) << "code 41";
    EXPECT_EQ(values[9], -7.0f) << "code 50";
    for (int i = 1; i <= 8; ++i)
        EXPECT_GT(values[i], 0.0f) << "code " << 41 + i;

    const velmoratest::TempDir dir;
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(dir.Path())));
    device->SaveIntrinsicsToConfig();
    QFile file(QStringLiteral("devicesConfig.xml"));
    const bool opened = file.open(QIODevice::ReadOnly);
    const QByteArray text = file.readAll();
    QDir::setCurrent(previous);
    ASSERT_TRUE(opened);
    const char* keys[] = {"dfx", "dfy", "dcx", "dcy"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(text.contains(keys[i])) << keys[i];
        float stored = 0.0f;
        EXPECT_TRUE(GetDeviceConfigFloat("R1", keys[i], &stored));
        EXPECT_FLOAT_EQ(stored, values[1 + i]) << keys[i];
    }
    device->Close();
}

TEST_F(RecIntelDeviceTest, DistortionDecisionBySettingAndModel)
{
    struct Case
    {
        int setting, model, decision;
    };
    const Case cases[] = {{0, 0, 0}, {1, 0, 1}, {1, 1, 0}, {1, 2, 1}, {1, 3, 0}, {2, 1, 1}, {3, 0, 0}, {-1, 2, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(RecIntelDevice::DistortionDecision(c.setting, c.model), c.decision)
            << c.setting << " / " << c.model;

    SetDistortions(1);
    {
        auto manager = Manager(simrs::kModelR200, "R1", "R200");
        EXPECT_FALSE(manager->GetDevice(0)->IsDistortionCorrectionOn());
    }
    {
        auto manager = Manager(simrs::kModelSR300, "S1", "SR300");
        EXPECT_TRUE(manager->GetDevice(0)->IsDistortionCorrectionOn());
    }
}

TEST_F(RecIntelDeviceTest, ComplexListenersOrderAndRemoval)
{
    auto manager = Manager(simrs::kModelR200, "R1", "R200");
    std::shared_ptr<IRecDevice> device = manager->GetDevice(0);
    std::vector<char> order;
    std::mutex mutex;
    OrderListener a('a', &order, &mutex), b('b', &order, &mutex), l('l', &order, &mutex);
    device->AddComplexFrameListener(&a, true);
    device->AddComplexFrameListener(&b, true);
    device->AddComplexFrameListener(&l, false);
    ASSERT_TRUE(device->Open(true, true, 0));
    ASSERT_TRUE(WaitFor([&] {
        std::lock_guard<std::mutex> lock(mutex);
        return order.size() >= 6;
    }));
    device->RemoveComplexFrameListener(&l); // the last (a) takes its place: [a, b]
    {
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_EQ(std::vector<char>(order.begin(), order.begin() + 3), (std::vector<char>{'l', 'b', 'a'}));
        EXPECT_EQ(a.lastColourBytes, 1280 * 720 * 3);
        EXPECT_EQ(a.lastDepthBytes, 628 * 468 * 2);
        EXPECT_TRUE(a.hadInverseMap);
        order.clear();
    }
    ASSERT_TRUE(WaitFor([&] {
        std::lock_guard<std::mutex> lock(mutex);
        return order.size() >= 4;
    }));
    {
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_EQ(std::count(order.begin(), order.end(), 'l'), 0);
        EXPECT_EQ(order[0] == 'a' ? order[1] : order[0], 'b');
    }
    device->ClearComplexFrameListeners();
    device->Close();
}

TEST_F(RecIntelDeviceTest, NullOrLostSessionGivesAnEmptyDevice)
{
    RecIntelDevice device(nullptr);
    EXPECT_STREQ(device.GetModelName(), "Unknown");
    EXPECT_EQ(device.GetCameraModel(), 3);
    EXPECT_TRUE(device.GetColorFrame()->Data().empty());
    EXPECT_FALSE(device.Open(true, true, 0));
    EXPECT_TRUE(device.StartStream(1));
    EXPECT_FALSE(device.IsStreamStarted(1));
    float out = 5.0f;
    device.GetIntrinsic(42, &out);
    EXPECT_EQ(out, 5.0f);
    EXPECT_EQ(device.LockInverseUVMap(), nullptr);
    device.UnlockInverseUVMap();
}

TEST_F(RecIntelDeviceTest, RegistryListsNoDepthCandidateButTakesTheAddedCamera)
{
    InstallDesk(simrs::kModelR200, "R1");
    SetModel("R200");
    RecDeviceManager::DestroyInstance();
    RecDeviceManager& registry = RecDeviceManager::Instance();
    EXPECT_TRUE(registry.GetDepthCandidates().empty());
    EXPECT_FALSE(registry.HasDepthDeviceSelected());

    devicecreator::IntelManager manager;
    std::shared_ptr<IRecDevice> device = manager.GetDevice(0);
    ASSERT_TRUE(device);
    EXPECT_FALSE(manager.GetDevice(1));
    EXPECT_NE(manager.GetDevice(0), device) << "every call builds a new device";
    ASSERT_TRUE(registry.AddDevice(device));
    EXPECT_TRUE(registry.HasDepthDeviceSelected());
    EXPECT_EQ(registry.GetDepthDevice().lock(), device);
    EXPECT_EQ(registry.GetDepthDeviceKind(), RecDeviceInfo::DeviceType::Intel);
    registry.ClearDevices();
    RecDeviceManager::DestroyInstance();
}

TEST_F(RecIntelDeviceTest, MapperWorksOnTheLiveCamera)
{
    auto manager = Manager(simrs::kModelR200, "R1", "R200");
    std::shared_ptr<IRecDevice> device = manager->GetDevice(0);
    ASSERT_TRUE(device->Open(true, true, 0));
    RecCoordinateMapper mapper(device.get(), true);
    StreamCameraParams colour, depth;
    mapper.GetCalibration(colour, depth);
    EXPECT_GT(colour.fx, 0.0);
    EXPECT_GT(depth.fx, 0.0);
    float tx[16] = {};
    mapper.GetColorStreamTransform(tx);
    EXPECT_EQ(tx[15], 1.0f);
    // The centre of the colour image looks at the scene: it maps to a depth
    // pixel inside the depth image.
    float out[2] = {-1, -1};
    ASSERT_TRUE(WaitFor([&] { return mapper.MapColorPointToDepth(640, 360, 1280, 720, 628, 468, out); }));
    const float dx = out[0], dy = out[1];
    EXPECT_GE(dx, 0.0f);
    EXPECT_LT(dx, 628.0f);
    EXPECT_GE(dy, 0.0f);
    EXPECT_LT(dy, 468.0f);
    device->Close();
}

} // namespace
