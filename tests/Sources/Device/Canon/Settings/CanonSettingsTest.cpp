/*
 * Checks how CanonSettings turns camera codes into labelled lists and passes values both ways
 * between a camera and its callbacks. The list tests fill from a property description or a whole
 * table, then compare order, labels and codes through EntriesOf. The rig tests start listening,
 * wait for the session, turn a dial and poll with Eventually, because reports arrive
 * asynchronously. Listener gathers those reports under a mutex.
 */
#include "Sources/Device/Canon/RecCanonDevice.h"
#include "Sources/Device/Canon/Settings/CanonSettings.h"
#include "Sources/Device/Canon/Settings/CanonValueTables.h"
#include "tests/Sources/Device/Canon/CanonCameraRig.h"
#include "tests/Sources/Device/Canon/CanonTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace camerasettings {
namespace {

using canontest::Eventually;
using Entries = std::vector<std::pair<std::string, int>>;

// Keeps order and duplicates, so a comparison with the result also catches a list that was sorted
// or had repeated codes merged.
Entries EntriesOf(const PropertyValueList& list)
{
    Entries entries;
    for (const auto& entry : list)
        entries.emplace_back(entry.first.toStdString(), entry.second.toInt());
    return entries;
}

TEST(CanonValueTablesTest, TablesHoldTheirRowsInSignedCodeOrder)
{
    const CanonValueTables tables;
    EXPECT_EQ(tables.Mode().size(), 43u);
    EXPECT_EQ(tables.Shutter().size(), 75u);
    EXPECT_EQ(tables.Aperture().size(), 55u);
    EXPECT_EQ(tables.WhiteBalance().size(), 21u);
    EXPECT_EQ(tables.Exposure().size(), 42u);
    EXPECT_EQ(tables.Iso().size(), 37u);
    EXPECT_TRUE(tables.Profile().empty());
    EXPECT_TRUE(tables.AutoFocus().empty());
    // Every table but white balance starts with the "Unknown" row at -1,
    // which sorts before code 0.
    for (const CanonValueTables::Table* table :
         {&tables.Mode(), &tables.Shutter(), &tables.Aperture(), &tables.Exposure(), &tables.Iso()}) {
        // With unsigned keys -1 would be the largest code and this row would come last, so looking
        // at begin() pins the signed order.
        EXPECT_EQ(table->begin()->first, -1);
        EXPECT_STREQ(table->begin()->second, "Unknown");
    }
    EXPECT_EQ(tables.WhiteBalance().begin()->first, -2);
}

TEST(CanonSettingsTest, ModeListIsTheWholeTable)
{
    auto device = std::make_shared<RecCanonDevice>(nullptr);
    CanonSettings settings(device);
    settings.FillMode();
    const Entries mode = EntriesOf(settings.ModeList());
    ASSERT_EQ(mode.size(), 43u);
    EXPECT_EQ(mode[0], (std::pair<std::string, int>("Unknown", -1)));
    EXPECT_EQ(mode[1], (std::pair<std::string, int>("Program", 0)));
    EXPECT_EQ(mode[2], (std::pair<std::string, int>("Tv", 1)));
    // Codes from -1 to 0x2C span 46 values but there are only 43 rows, so the codes have gaps and
    // a row's position cannot stand in for its code.
    EXPECT_EQ(mode.back(), (std::pair<std::string, int>("Movie_Mini", 0x2C)));
    // Filling twice does not append.
    settings.FillMode();
    EXPECT_EQ(settings.ModeList().size(), 43u);

    settings.FillProfile();
    EXPECT_TRUE(settings.ProfileList().empty());
    EXPECT_TRUE(settings.AutoFocusList().empty());
    EXPECT_EQ(settings.GetAutoFocus(), 0);
}

TEST(CanonSettingsTest, DescriptionFillsKeepTheCamerasOrderAndCodes)
{
    using Fill = std::uint64_t (CanonSettings::*)(const ColorDevicePropertyDesc&);
    using List = const PropertyValueList& (CanonSettings::*)() const;
    // Pointers to members let one loop run every kind of list through the same checks.
    struct Case
    {
        const char* name;
        Fill fill;
        List list;
        std::vector<int32_t> codes;
        Entries expected;
    };
    // A code without a row stays in the list as "Unknown" with its own number. Lookup uses the
    // whole int: 0xF8 is 248 and finds "-1", while -8 has the same low byte but finds no row.
    const Case cases[] = {
        {"shutter", &CanonSettings::FillShutter, &CanonSettings::ShutterList, {0x10, 0xA0, 0x0C},
         {{"30h", 0x10}, {"8000", 0xA0}, {"Bulb", 0x0C}}},
        {"shutter code without a row", &CanonSettings::FillShutter, &CanonSettings::ShutterList, {0x0E},
         {{"Unknown", 0x0E}}},
        {"white balance", &CanonSettings::FillWhiteBalance, &CanonSettings::WhiteBalanceList, {-1, 0x07},
         {{"Setting the white balance by clicking image coordinates", -1}, {"Unknown", 0x07}}},
        {"exposure -1 EV", &CanonSettings::FillExposure, &CanonSettings::ExposureList, {0xF8}, {{"-1", 0xF8}}},
        {"exposure as a negative number", &CanonSettings::FillExposure, &CanonSettings::ExposureList, {-8},
         {{"Unknown", -8}}},
        {"aperture 0", &CanonSettings::FillAperture, &CanonSettings::ApertureList, {0x00}, {{"00", 0}}},
        {"iso auto", &CanonSettings::FillIso, &CanonSettings::IsoList, {0x00}, {{"Auto", 0}}},
        {"a repeated code", &CanonSettings::FillIso, &CanonSettings::IsoList, {0x48, 0x48},
         {{"100", 0x48}, {"100", 0x48}}},
        {"empty", &CanonSettings::FillAperture, &CanonSettings::ApertureList, {}, {}},
    };
    auto device = std::make_shared<RecCanonDevice>(nullptr);
    // One settings object serves all cases, so each fill has to replace the list before it:
    // shutter goes from three entries to one, and the empty case must remove the "00" left by the
    // aperture case.
    CanonSettings settings(device);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ColorDevicePropertyDesc desc;
        desc.values = c.codes;
        // The return value counts the codes taken in, repeats included, so {0x48, 0x48} gives 2.
        EXPECT_EQ((settings.*c.fill)(desc), c.codes.size());
        EXPECT_EQ(EntriesOf((settings.*c.list)()), c.expected);
    }
}

TEST(CanonSettingsTest, WithoutADeviceNothingChanges)
{
    auto device = std::make_shared<RecCanonDevice>(nullptr);
    CanonSettings settings(device);
    ColorDevicePropertyDesc desc;
    desc.values = {0x48, 0x50};
    ASSERT_EQ(settings.FillIso(desc), 2u);
    settings.FillMode();
    // The settings refer to the device weakly, so dropping this reference ends it while the
    // settings object lives on.
    device.reset();

    desc.values = {0x00};
    EXPECT_EQ(settings.FillIso(desc), 0u);
    // The refused fill must not clear first: the two earlier entries remain, and code 0x00 does
    // not appear as "Auto".
    EXPECT_EQ(EntriesOf(settings.IsoList()), (Entries{{"100", 0x48}, {"200", 0x50}}));
    settings.FillMode();
    EXPECT_EQ(settings.ModeList().size(), 43u);
    settings.SetIso(0x48);
    // Without a device the getter answers 0, which is also the code listed as "Auto" for ISO.
    EXPECT_EQ(settings.GetIso(), 0);

    // Even the mode list, which needs no description from the camera, stays empty when there was
    // no device to begin with.
    CanonSettings never{std::weak_ptr<RecCanonDevice>()};
    never.FillMode();
    EXPECT_TRUE(never.ModeList().empty());
}

TEST(CanonSettingsTest, NewDescriptionCallbackEmptiesAllButTheExposureList)
{
    auto device = std::make_shared<RecCanonDevice>(nullptr);
    CanonSettings settings(device);
    ColorDevicePropertyDesc desc;
    // The same code can serve all five lists, because one without a row is still kept and gives
    // each list one entry.
    desc.values = {0x48};
    settings.FillShutter(desc);
    settings.FillAperture(desc);
    settings.FillWhiteBalance(desc);
    settings.FillExposure(desc);
    settings.FillIso(desc);
    // Registering the callback is what empties the lists; it does not have to be called.
    settings.SetDescChangedCallback([](ColorDeviceProperty, ColorDevicePropertyDesc&&) {});
    EXPECT_TRUE(settings.ShutterList().empty());
    EXPECT_TRUE(settings.ApertureList().empty());
    EXPECT_TRUE(settings.WhiteBalanceList().empty());
    EXPECT_TRUE(settings.IsoList().empty());
    EXPECT_EQ(settings.ExposureList().size(), 1u);
}

// A settings object over a simulated camera, with what its callbacks heard.
struct Listener
{
    std::mutex mutex;
    std::vector<std::pair<int, int>> values;
    std::vector<std::pair<int, std::vector<int32_t>>> descs;

    // Both callbacks capture this listener by pointer, so it must live for as long as reports can
    // arrive. Attaching also empties the settings' lists, except exposure.
    void Attach(CanonSettings& settings)
    {
        settings.SetValueChangedCallback([this](ColorDeviceProperty kind, int value) {
            std::lock_guard<std::mutex> lock(mutex);
            values.emplace_back(kind, value);
        });
        settings.SetDescChangedCallback([this](ColorDeviceProperty kind, ColorDevicePropertyDesc&& desc) {
            std::lock_guard<std::mutex> lock(mutex);
            descs.emplace_back(kind, std::move(desc.values));
        });
    }
    size_t Values()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return values.size();
    }
};

TEST(CanonSettingsTest, CameraValuesReachTheCallbacksAndSettersReachTheCamera)
{
    // The device gets a raw pointer to the rig's controller, so the rig is declared first and
    // destroyed last.
    canontest::CameraRig rig;
    auto device = std::make_shared<RecCanonDevice>(rig.controller.get());
    auto settings = std::make_unique<CanonSettings>(device);
    ASSERT_TRUE(device->StartListen());
    ASSERT_TRUE(Eventually([&] { return device->IsSessionOpened(); }));

    // Before the strip registers, a report is dropped.
    rig.eds.TurnDial(0, 0x402, 0x50);
    // Waiting here makes sure the ISO report is handled before the listener attaches; a late one
    // would be counted as its first value.
    ASSERT_TRUE(Eventually([&] { return settings->GetIso() == 0x50; }));

    Listener listener;
    listener.Attach(*settings);
    rig.eds.TurnDial(0, 0x406, 0x70);
    ASSERT_TRUE(Eventually([&] { return listener.Values() == 1; }));
    EXPECT_EQ(listener.values[0], (std::pair<int, int>(ColorDeviceProperty::Shutter, 0x70)));
    EXPECT_EQ(settings->GetShutter(), 0x70);

    settings->SetIso(0x48);
    ASSERT_TRUE(Eventually([&] { return settings->GetIso() == 0x48; }));
    EXPECT_EQ(settings->GetProfile(), 0);

    // The camera reports the new value back.
    ASSERT_TRUE(Eventually([&] { return listener.Values() == 2; }));

    settings.reset();
    // The camera layer no longer calls the destroyed object.
    rig.eds.TurnDial(0, 0x406, 0x78);
    // Reading the value from the device itself proves that the report got through, so an unchanged
    // count of 2 below means the callback was not run.
    ASSERT_TRUE(Eventually([&] { return device->GetProperties()->GetValue(Shutter) == 0x78; }));
    EXPECT_EQ(listener.Values(), 2u);
    device->EndListen();
}

TEST(CanonSettingsTest, ANewerSettingsObjectKeepsHearingAfterTheOlderGoes)
{
    canontest::CameraRig rig;
    auto device = std::make_shared<RecCanonDevice>(rig.controller.get());
    auto older = std::make_unique<CanonSettings>(device);
    Listener olderListener;
    olderListener.Attach(*older);
    auto newer = std::make_unique<CanonSettings>(device);
    Listener newerListener;
    newerListener.Attach(*newer);
    // The newer object has registered by now, so the older one's destruction must leave that
    // registration in place.
    older.reset();

    ASSERT_TRUE(device->StartListen());
    ASSERT_TRUE(Eventually([&] { return device->IsSessionOpened(); }));
    rig.eds.TurnDial(0, 0x402, 0x58);
    ASSERT_TRUE(Eventually([&] { return newerListener.Values() == 1; }));
    EXPECT_EQ(newerListener.values[0], (std::pair<int, int>(ColorDeviceProperty::Iso, 0x58)));
    EXPECT_EQ(olderListener.Values(), 0u);
    device->EndListen();
}

} // namespace
} // namespace camerasettings
