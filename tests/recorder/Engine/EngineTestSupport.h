#pragma once

#include "Sources/Device/DeviceCreators.h"
#include "Sources/Device/DeviceFactories.h"
#include "Sources/Device/IDeviceManager.h"
#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/Network/MultiDeviceConnection.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "recorder/Engine/RecorderTimings.h"
#include "tests/Sources/Device/DeviceTestSupport.h"
#include "tests/Sources/Device/FakeDevice.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

namespace velmoratest {

// A fake that streams colour and depth, so refreshes of either part apply.
class StreamingFake : public FakeDevice
{
public:
    using FakeDevice::FakeDevice;
    bool IsStreamStarted(int type) override { return type == ColorStream || type == DepthStream; }
};

// Pushes a colour then a depth picture into each device every period while
// it lives; the pictures carry a running number in their first byte.
class Feeder
{
public:
    Feeder(std::vector<FakeDevice*> devices, std::vector<int> periodsMs)
    {
        for (std::size_t i = 0; i < devices.size(); ++i) {
            m_threads.emplace_back([this, device = devices[i], period = periodsMs[i]] {
                std::uint8_t n = 0;
                while (!m_stop) {
                    std::vector<std::uint8_t> colour(24, n), depth(16, n);
                    device->GetColorFrame()->SetData(colour.data(), static_cast<int>(colour.size()));
                    device->GetDepthFrame()->SetData(depth.data(), static_cast<int>(depth.size()));
                    ++n;
                    std::this_thread::sleep_for(std::chrono::milliseconds(period));
                }
            });
        }
    }
    ~Feeder()
    {
        m_stop = true;
        for (std::thread& thread : m_threads)
            thread.join();
    }

private:
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

class EmptyManager : public devicecreator::IDeviceManager
{
public:
    int Count() override { return 0; }
    std::shared_ptr<IRecDevice> GetDevice(int) override { return {}; }
};

// A registry without vendor layers: only the devices a test adds.
class EngineTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        static const SandboxHome home;
        static const bool loaded = LoadBuiltInDefaults();
        ASSERT_TRUE(loaded);
    }

    void SetUp() override
    {
        RecDeviceManager::DestroyInstance();
        for (auto vendor : {devicecreator::Vendor::Intel, devicecreator::Vendor::Web, devicecreator::Vendor::Canon})
            devicecreator::SetManagerMaker(vendor, [] {
                return std::unique_ptr<devicecreator::IDeviceManager>(new EmptyManager);
            });
        UserSettings::Instance()->SetValue(QStringLiteral("EnableCanonSdk"), false);
        Settings::ExternalColorCamera().SearchWebCamera = false;
        Settings::General().MultiCameraMode = false;
        Settings::General().Server = false;
        rectimings::SetShotTimeoutMs(5000);
        rectimings::SetSequentialWaitMs(15000);
        rectimings::SetSequentialPausesMs(1, 1);
        LogLines::Instance().Clear();
    }

    void TearDown() override
    {
        RecDeviceManager::DestroyInstance();
        MultiDeviceConnection::Instance().SetConnection(nullptr);
        for (auto vendor : {devicecreator::Vendor::Intel, devicecreator::Vendor::Web, devicecreator::Vendor::Canon})
            devicecreator::SetManagerMaker(vendor, nullptr);
    }

    static bool Logged(const char* text) { return LogLines::Instance().Contains(QString::fromUtf8(text)); }

    // Waits up to ten seconds for the condition.
    static bool WaitFor(const std::function<bool()>& condition)
    {
        for (int i = 0; i < 1000; ++i) {
            if (condition())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return condition();
    }

    ConfigFolder m_folder{std::string()};
};

} // namespace velmoratest
