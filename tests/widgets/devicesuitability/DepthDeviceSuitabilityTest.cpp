/*
 * Checks IsDepthDeviceSuitable, which takes only a mask and finds the rest in shared state: the
 * depth device selected in RecDeviceManager and the AllowSR300ForFreeScan setting. Each case
 * therefore puts a fake camera into the manager, sets the option and then asks. The fixture clears
 * the manager around each test and turns the setting off afterwards, so no test sees what another
 * left behind.
 */
#include "widgets/devicesuitability/DepthDeviceSuitability.h"

#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "tests/widgets/devicesuitability/FakeDepthCamera.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using velmoratest::FakeDepthCamera;
using Kind = RecDeviceInfo::DeviceType;

class DepthDeviceSuitabilityTest : public ::testing::Test
{
protected:
    // Runs once before the tests of this suite, as they work on the shared settings.
    static void SetUpTestSuite() { ASSERT_TRUE(LoadBuiltInDefaults()); }
    void SetUp() override { RecDeviceManager::Instance().ClearDevices(); }
    void TearDown() override
    {
        RecDeviceManager::Instance().ClearDevices();
        Settings::General().AllowSR300ForFreeScan = false;
    }

    // Adds a fake camera and, for the kinds that can be selected, checks that it became the
    // current one; otherwise a wrong answer later could come from the wrong device.
    std::shared_ptr<FakeDepthCamera> Select(std::int32_t kind, int model = 3)
    {
        auto device = std::make_shared<FakeDepthCamera>("D1", kind, model);
        EXPECT_TRUE(RecDeviceManager::Instance().AddDevice(device));
        // Webcams and devices of remote stations never become the selection.
        if (kind == Kind::Sensor || kind == Kind::Intel || kind == Kind::Kinect) {
            EXPECT_EQ(RecDeviceManager::Instance().GetDepthDevice().lock(), device) << kind;
        }
        return device;
    }
};

TEST_F(DepthDeviceSuitabilityTest, NoOrReleasedDeviceIsNeverSuitable)
{
    for (int mask : {1, 2, 3})
        EXPECT_FALSE(IsDepthDeviceSuitable(mask)) << mask;

    std::shared_ptr<FakeDepthCamera> device = Select(Kind::Sensor);
    EXPECT_TRUE(IsDepthDeviceSuitable(1));
    RecDeviceManager::Instance().ClearDevices();
    // The test holds a reference of its own, so clearing the manager alone would not release the
    // camera.
    device.reset();
    EXPECT_FALSE(IsDepthDeviceSuitable(1));
}

struct Case
{
    std::int32_t kind;
    int model;
    bool allowSR300;
    int mask;
    bool suitable;
};

TEST_F(DepthDeviceSuitabilityTest, AnswersByKindModelMaskAndSetting)
{
    // Intel model 1 answers to mask 2, and model 2 to mask 1, or to 2 as well once the setting is
    // on. Mask 3 accepts either. Mask 6 is refused although it contains the 2, so the mask is not
    // a plain bit test.
    const Case cases[] = {
        {Kind::Sensor, 3, false, 1, true},  {Kind::Sensor, 3, false, 2, false}, {Kind::Sensor, 3, false, 4, false},
        {Kind::Intel, 0, false, 1, true},   {Kind::Intel, 0, false, 2, false},  {Kind::Intel, 0, false, 4, false},
        {Kind::Intel, 1, false, 2, true},   {Kind::Intel, 1, false, 1, false},  {Kind::Intel, 1, false, 3, true},
        {Kind::Intel, 1, false, 4, false},  {Kind::Intel, 2, false, 2, false},  {Kind::Intel, 2, true, 2, true},
        {Kind::Intel, 2, false, 1, true},   {Kind::Intel, 2, true, 1, true},    {Kind::Intel, 2, false, 3, true},
        {Kind::Intel, 2, true, 3, true},    {Kind::Intel, 2, true, 4, false},   {Kind::Intel, 2, true, 6, false},
        {Kind::Intel, 3, false, 1, false},  {Kind::Intel, 3, false, 2, false},  {Kind::Web, 3, true, 1, false},
        {Kind::Web, 1, true, 2, false},     {Kind::NetIntel, 1, true, 2, false}, {Kind::Kinect, 3, true, 1, false},
    };
    for (const Case& c : cases) {
        // A webcam does not become the selection, so a camera left from the case before could
        // answer in its place.
        RecDeviceManager::Instance().ClearDevices();
        Settings::General().AllowSR300ForFreeScan = c.allowSR300;
        const auto device = Select(c.kind, c.model);
        EXPECT_EQ(IsDepthDeviceSuitable(c.mask), c.suitable)
            << "kind " << c.kind << " model " << c.model << " allow " << c.allowSR300 << " mask " << c.mask;
    }
}

} // namespace
