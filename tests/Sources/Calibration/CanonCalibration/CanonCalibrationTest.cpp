/*
 * Checks the in-memory side of CanonCalibration: how records are made by serial, found through a
 * device, and dropped again. Colour devices are matched by their serial and depth sensors are
 * passed over, unless TableType is 2, which changes the lookups. The tests fill the store through
 * IntrinsicsFor and ExtrinsicsFor and then ask with fake devices, so no hardware or file is
 * needed.
 */
#include "tests/Sources/Calibration/CanonCalibration/CanonCalibrationFixture.h"

#include "tests/Sources/Device/FakeDevice.h"

#include <string>

namespace velmoratest {
namespace {

constexpr std::int32_t kColorKind = 6;  // not a depth kind
constexpr std::int32_t kDepthKind = 9;

TEST_F(CanonCalibrationTest, LookupsGoByTheDeviceSerialAndSkipDepthSensors)
{
    FakeDevice camera("CAM", kColorKind), other("OTHER", kColorKind), sensor("SENSOR", kDepthKind);
    store.IntrinsicsFor("CAM")->fx = 1000;
    store.ExtrinsicsFor("CAM")->BaseSerial = "SENSOR";
    store.IntrinsicsFor("SENSOR")->fx = 7; // a sensor's record is never answered
    store.ExtrinsicsFor("SENSOR");

    EXPECT_TRUE(store.HasIntrinsics(&camera));
    EXPECT_TRUE(store.HasExtrinsics(&camera));
    ASSERT_NE(store.FindIntrinsics(&camera), nullptr);
    EXPECT_EQ(store.FindIntrinsics(&camera)->fx, 1000);
    EXPECT_EQ(store.FindExtrinsics(&camera)->BaseSerial, "SENSOR");
    // Three ways to get no answer: a camera without a record, a depth sensor although its records
    // exist, and no device at all. The casts give the list one element type.
    for (IRecDevice* device : {static_cast<IRecDevice*>(&other), static_cast<IRecDevice*>(&sensor),
                               static_cast<IRecDevice*>(nullptr)}) {
        EXPECT_FALSE(store.HasIntrinsics(device));
        EXPECT_FALSE(store.HasExtrinsics(device));
        EXPECT_EQ(store.FindIntrinsics(device), nullptr);
        EXPECT_EQ(store.FindExtrinsics(device), nullptr);
    }
    // The record made for a serial is reused, not replaced.
    EXPECT_EQ(store.IntrinsicsFor("CAM"), store.FindIntrinsics(&camera));
}

TEST_F(CanonCalibrationTest, TableTypeTwoAnswersTheFirstRecordForAnyDevice)
{
    FakeDevice camera("CAM", kColorKind), sensor("SENSOR", kDepthKind);
    store.IntrinsicsFor("FIRST")->fx = 1;
    store.IntrinsicsFor("SECOND")->fx = 2;
    Settings::AutomaticTable().TableType = 2;

    // IntrinsicsFor returns the record that already exists for a serial, so comparing pointers
    // shows which record was found.
    EXPECT_EQ(store.FindIntrinsics(&sensor), store.IntrinsicsFor("FIRST")); // depth sensors included
    EXPECT_EQ(store.FindIntrinsics(nullptr), store.IntrinsicsFor("FIRST"));
    EXPECT_EQ(store.FindIntrinsics(&camera)->fx, 1);
    EXPECT_TRUE(store.HasIntrinsics(&camera));
    // The two questions part here: FindIntrinsics gives a sensor the first record, while
    // HasIntrinsics still says no for it.
    EXPECT_FALSE(store.HasIntrinsics(&sensor));
    // Empty extrinsics: a sensor finds nothing, yet every colour device "has" them.
    EXPECT_EQ(store.FindExtrinsics(&sensor), nullptr);
    EXPECT_EQ(store.FindExtrinsics(&camera), nullptr);
    EXPECT_TRUE(store.HasExtrinsics(&camera));
    EXPECT_FALSE(store.HasExtrinsics(nullptr));
    store.ExtrinsicsFor("X");
    EXPECT_EQ(store.FindExtrinsics(&sensor), store.ExtrinsicsFor("X"));
}

TEST_F(CanonCalibrationTest, ForgetDeviceDropsBothRecordsOfACameraOnly)
{
    FakeDevice camera("CAM", kColorKind), sensor("SENSOR", kDepthKind);
    // CAM stands between others on purpose: taking it out must close the gap and keep the order of
    // the rest.
    for (const char* serial : {"A", "CAM", "B", "SENSOR"}) {
        store.IntrinsicsFor(serial);
        store.ExtrinsicsFor(serial);
    }
    store.ForgetDevice(&sensor);
    store.ForgetDevice(nullptr);
    // A sensor or a null device removes nothing, although a record named SENSOR is there.
    EXPECT_EQ(store.IntrinsicsTable().Count(), 4);
    store.ForgetDevice(&camera);
    store.ForgetDevice(&camera); // gone already: nothing happens
    EXPECT_FALSE(store.HasIntrinsics(&camera));
    EXPECT_FALSE(store.HasExtrinsics(&camera));
    for (const auto* table : {&store.IntrinsicsTable()}) {
        ASSERT_EQ(table->Count(), 3);
        EXPECT_EQ(table->At(0).name, "A");
        EXPECT_EQ(table->At(1).name, "B");
        EXPECT_EQ(table->At(2).name, "SENSOR");
        // The table also has a view sorted by key. It must stay strictly ascending after the
        // removal, without a stale or repeated entry.
        for (int i = 1; i < table->Count(); ++i)
            EXPECT_LT(table->SortedAt(i - 1).key, table->SortedAt(i).key);
    }
    EXPECT_EQ(store.ExtrinsicsTable().Count(), 3);
    EXPECT_NE(store.ExtrinsicsTable().Find("A"), nullptr);
}

TEST_F(CanonCalibrationTest, OverlongSerialsAreRefused)
{
    // 255 characters is the longest serial accepted. A longer one gives null and leaves no record
    // behind, as the counts show.
    EXPECT_EQ(store.IntrinsicsFor(std::string(256, 's')), nullptr);
    EXPECT_EQ(store.ExtrinsicsFor(std::string(300, 's')), nullptr);
    EXPECT_NE(store.IntrinsicsFor(std::string(255, 's')), nullptr);
    EXPECT_EQ(store.IntrinsicsTable().Count(), 1);
    EXPECT_EQ(store.ExtrinsicsTable().Count(), 0);
}

TEST_F(CanonCalibrationTest, InstanceIsOneObject)
{
    EXPECT_EQ(CanonCalibration::Instance(), CanonCalibration::Instance());
    EXPECT_EQ(CanonCalibration::Instance()->GetShotsDone(), 0);
}

} // namespace
} // namespace velmoratest
