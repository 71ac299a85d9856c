#include "formats/session/scansettings/ScanSettings.h"

#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/SettingsGroups/Settings.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

class ScanSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        static const bool loaded = LoadBuiltInDefaults();
        ASSERT_TRUE(loaded);
        preset = Settings::FusionPreset(QStringLiteral("Free"), QStringLiteral("FullBody"), QStringLiteral("SR300"));
        ASSERT_TRUE(preset);
    }

    std::shared_ptr<Preset> preset;
};

TEST_F(ScanSettingsTest, NewRecordTakesThePresetNamesAndTheGeneralTextureSettings)
{
    Settings::General().MaxAtlasSize = 4096;
    Settings::General().FitInTextureSize = true;
    const ScanSettings settings = ScanSettings::WithGeneralSettings(*preset);
    ASSERT_NE(settings.GetPreset(), nullptr);
    EXPECT_NE(settings.GetPreset(), preset.get());
    EXPECT_EQ(settings.GetPreset()->Kind, QStringLiteral("Free"));
    EXPECT_EQ(settings.GetPreset()->ObjectName, QStringLiteral("FullBody"));
    EXPECT_EQ(settings.GetPreset()->Model, QStringLiteral("SR300"));
    EXPECT_EQ(settings.GetPreset()->VoxelsPerMeter, preset->VoxelsPerMeter);
    EXPECT_EQ(settings.GetMaxAtlasSize(), 4096);
    EXPECT_TRUE(settings.GetFitInTextureSize());
    EXPECT_FALSE(settings.RetexturePending);
    EXPECT_EQ(settings.CutHeight, 0.0f);
}

TEST_F(ScanSettingsTest, CopiesOwnTheirPreset)
{
    ScanSettings original(*preset, 2048, false);
    original.CutHeight = 0.25f;
    original.RetexturePending = true;

    ScanSettings copy(original);
    copy.GetPreset()->ObjectName = QStringLiteral("Object");
    copy.GetPreset()->VoxelsPerMeter += 7;
    EXPECT_EQ(original.GetPreset()->ObjectName, QStringLiteral("FullBody"));
    EXPECT_EQ(original.GetPreset()->VoxelsPerMeter, preset->VoxelsPerMeter);
    EXPECT_EQ(copy.CutHeight, 0.25f);
    EXPECT_TRUE(copy.RetexturePending);

    // Assignment writes into the preset the target holds.
    ScanSettings target(*preset, 8192, true);
    const Preset* held = target.GetPreset();
    target = copy;
    EXPECT_EQ(target.GetPreset(), held);
    EXPECT_EQ(target.GetPreset()->ObjectName, QStringLiteral("Object"));
    EXPECT_EQ(target.GetMaxAtlasSize(), 2048);
    target.GetPreset()->ObjectName = QStringLiteral("Changed");
    EXPECT_EQ(copy.GetPreset()->ObjectName, QStringLiteral("Object"));

    const ScanSettings& self = target;
    target = self;
    EXPECT_EQ(target.GetPreset(), held);

    // SetPreset replaces by a fresh copy.
    target.SetPreset(*preset);
    EXPECT_EQ(target.GetPreset()->ObjectName, QStringLiteral("FullBody"));
}

TEST_F(ScanSettingsTest, MovesHandThePresetOverAndAMovedFromRecordCanBeAssignedAgain)
{
    ScanSettings source(*preset, 4096, true);
    const Preset* held = source.GetPreset();
    ScanSettings moved(std::move(source));
    EXPECT_EQ(moved.GetPreset(), held);
    EXPECT_EQ(moved.GetMaxAtlasSize(), 4096);

    ScanSettings other(*preset, 2048, false);
    other = std::move(moved);
    EXPECT_EQ(other.GetPreset(), held);
    EXPECT_TRUE(other.GetFitInTextureSize());

    // source and moved hold no preset now: assigning takes a deep copy.
    source = other;
    ASSERT_NE(source.GetPreset(), nullptr);
    EXPECT_NE(source.GetPreset(), held);
    source.GetPreset()->Model = QStringLiteral("R200");
    EXPECT_EQ(other.GetPreset()->Model, QStringLiteral("SR300"));
    EXPECT_EQ(source.GetMaxAtlasSize(), 4096);
}

} // namespace
