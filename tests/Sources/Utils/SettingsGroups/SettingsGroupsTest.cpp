#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/IntelParameters/PresetCache.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/SettingsGroups/SettingsAggregate.h"
#include "Sources/Utils/SettingsStore/SettingsStore.h"

#include "tests/Sources/Utils/SettingsGroups/ExpectedSettingsGroups.h"
#include "tests/Sources/Utils/SettingsGroups/SettingsFieldValues.h"
#include "tests/support/TempDir.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using velmoratest::ExpectedGroupKey;
using velmoratest::FieldsOf;
using velmoratest::kExpectedGroupKeyCount;
using velmoratest::kExpectedGroupKeys;
using velmoratest::Mismatch;
using velmoratest::NodeValue;
using velmoratest::TempDir;

// One settings group reached both through the aggregate given and through
// its Settings:: accessor (which always answers the process-wide record).
struct GroupAccess
{
    const char* node;
    SettingsFieldGroup& (*inAggregate)(SettingsAggregate&);
    SettingsFieldGroup& (*accessor)();
};

#define GROUP(name, node)                                                                                 \
    GroupAccess                                                                                           \
    {                                                                                                     \
        node, [](SettingsAggregate& a) -> SettingsFieldGroup& { return a.name; },                       \
            []() -> SettingsFieldGroup& { return Settings::name(); }                                     \
    }

const std::vector<GroupAccess>& Groups()
{
    static const std::vector<GroupAccess> groups = {
        GROUP(General, "VexaSettings/General"),
        GROUP(Sizes, "VexaSettings/Sizes"),
        GROUP(HotKey, "VexaSettings/HotKey"),
        GROUP(Chessboard, "VexaSettings/Chessboard"),
        GROUP(AutomaticTable, "VexaSettings/AutomaticTable"),
        GROUP(Network, "VexaNetwork"),
        GROUP(Selfie, "VexaSettings/Selfie"),
        GROUP(Controls, "VexaSettings/Controls"),
        GROUP(ExternalColorCamera, "VexaSettings/ExternalColorCamera"),
        GROUP(Render, "VexaSettings/Render"),
        GROUP(Openni, "VexaOpenniSettings/BaseParams"),
        GROUP(Image3DView, "VexaSettings/Image3DView"),
        GROUP(Turntable, "VexaSettings/Turntable"),
        GROUP(FacebookVideo, "VexaSettings/FacebookVideo"),
        GROUP(InstagramVideo, "VexaSettings/InstagramVideo"),
    };
    return groups;
}

#undef GROUP

// The process-wide store filled from the embedded defaults before the
// aggregate is first built; the test program's folder holds no section file.
SettingsAggregate& ProcessSettings()
{
    static const bool loaded = LoadBuiltInDefaults();
    EXPECT_TRUE(loaded);
    return SettingsAggregate::Instance();
}

// Compares every field of every group of the aggregate, in key order, with
// the table; `changed` names the one key expected to differ, with its value.
void ExpectGroupsMatchTable(SettingsAggregate& settings, const ExpectedGroupKey* changed = nullptr)
{
    size_t rowsSeen = 0;
    for (const GroupAccess& access : Groups()) {
        SettingsFieldGroup& group = access.inAggregate(settings);
        EXPECT_EQ(group.NodePath(), QString::fromLatin1(access.node));
        std::vector<const ExpectedGroupKey*> rows;
        for (size_t i = 0; i < kExpectedGroupKeyCount; ++i) {
            if (std::string(kExpectedGroupKeys[i].node) == access.node)
                rows.push_back(&kExpectedGroupKeys[i]);
        }
        rowsSeen += rows.size();
        const auto fields = FieldsOf(group);
        ASSERT_EQ(fields.size(), rows.size()) << access.node;
        for (size_t i = 0; i < rows.size(); ++i) {
            const ExpectedGroupKey& row = *rows[i];
            const bool isChanged =
                changed && std::string(changed->node) == row.node && std::string(changed->key) == row.key;
            const ExpectedGroupKey& expected = isChanged ? *changed : row;
            EXPECT_EQ(fields[i].key, row.key) << access.node << " field " << i;
            EXPECT_EQ(Mismatch(fields[i].value, expected.type, expected.value), "") << row.node << "/" << row.key;
        }
    }
    EXPECT_EQ(rowsSeen, kExpectedGroupKeyCount);
}

TEST(SettingsGroupDefaults, EveryAccessorFieldMatchesTheDefaultsTable)
{
    SettingsAggregate& settings = ProcessSettings();
    for (const GroupAccess& access : Groups())
        EXPECT_EQ(&access.accessor(), &access.inAggregate(settings)) << access.node;
    ExpectGroupsMatchTable(settings);
}

// The source gives each key with the type of its field.
TEST(SettingsGroupDefaults, StoredTypesAreTheFieldTypes)
{
    ProcessSettings();
    static const char* const kTypeNames[] = {"bool", "int", "float", "double", "string"};
    for (size_t i = 0; i < kExpectedGroupKeyCount; ++i) {
        const ExpectedGroupKey& row = kExpectedGroupKeys[i];
        const SettingsNode& node =
            SettingsStore::Instance()->FindNode(QString::fromLatin1(row.node) + "/" + QString::fromLatin1(row.key));
        ASSERT_TRUE(node.HasValue()) << row.node << "/" << row.key;
        EXPECT_STREQ(kTypeNames[int(node.Type())], row.type) << row.node << "/" << row.key;
    }
}

TEST(SettingsGroupDefaults, KeysReadStraightFromTheTree)
{
    ProcessSettings();
    static const char* const kTypeNames[] = {"bool", "int", "float", "double", "string"};
    for (size_t i = 0; i < velmoratest::kExpectedStoreKeyCount; ++i) {
        const velmoratest::ExpectedStoreKey& row = velmoratest::kExpectedStoreKeys[i];
        const SettingsNode& node = SettingsStore::Instance()->FindNode(QString::fromLatin1(row.path));
        ASSERT_TRUE(node.HasValue()) << row.path;
        EXPECT_STREQ(kTypeNames[int(node.Type())], row.type) << row.path;
        EXPECT_EQ(Mismatch(NodeValue(node, row.type), row.type, row.value), "") << row.path;
    }
}

TEST(SettingsGroupDefaults, AccessorsShareOneRecord)
{
    SettingsAggregate& settings = ProcessSettings();
    EXPECT_EQ(&SettingsAggregate::Instance(), &settings);
    EXPECT_EQ(Settings::General().MaxAtlasSize, 2048);
    EXPECT_EQ(Settings::General().TimeRecording, 60000);
    EXPECT_FALSE(Settings::IsStagingMode());
    EXPECT_FALSE(Settings::IsDeveloperMode());

    // A run-time change is seen by every later reader and reaches no file.
    const int step = Settings::AutomaticTable().Step;
    Settings::AutomaticTable().Step = 5;
    Settings::General().DeveloperMode = true;
    EXPECT_EQ(SettingsAggregate::Instance().AutomaticTable.Step, 5);
    EXPECT_TRUE(Settings::IsDeveloperMode());
    Settings::AutomaticTable().Step = step;
    Settings::General().DeveloperMode = false;
    EXPECT_EQ(SettingsStore::Instance()->FindNode("VexaSettings/AutomaticTable/Step").GetInt(), 10);
}

TEST(SettingsGroupDefaults, IntelAndPresetAccessorsAnswerCopies)
{
    ProcessSettings();
    IntelModelParams intel = Settings::CurrentIntelModel();
    EXPECT_EQ(intel.CurrentModel, QStringLiteral("R200"));
    EXPECT_EQ(intel.SR300.ColorWidth, 1920);
    intel.SR300.ColorWidth = 1;
    EXPECT_EQ(Settings::CurrentIntelModel().SR300.ColorWidth, 1920);
    EXPECT_EQ(Settings::ReloadIntelModel().SR300.ColorWhiteBalance, 4600);

    const std::shared_ptr<Preset> toy = Settings::FusionPreset("Turntable", "Toy", "R200");
    ASSERT_TRUE(toy);
    EXPECT_EQ(toy->VoxelsPerMeter, 512);
    EXPECT_EQ(toy->PoissonOctreeDepth, 7);
    EXPECT_EQ(toy->MaxGPUVoxels, 512);
    EXPECT_EQ(toy->Kind, QStringLiteral("Turntable"));
    EXPECT_EQ(toy->ObjectName, QStringLiteral("Toy"));
    EXPECT_EQ(toy->Model, QStringLiteral("R200"));
    toy->VoxelsPerMeter = 1;
    const std::shared_ptr<Preset> again = Settings::PresetByPath("VexaPresets/Turntable/Toy/R200");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->VoxelsPerMeter, 512);
    EXPECT_EQ(&Settings::IntelParamsByModel(), &SettingsAggregate::Instance().Presets);
    EXPECT_FALSE(Settings::FusionPreset("Turntable", "Toy", "D435"));

    Settings::ClearPresetCache();
    EXPECT_EQ(Settings::IntelParamsByModel().Size(), 0u);
    EXPECT_EQ(toy->PoissonOctreeDepth, 7); // copies outlive the cache
}

// One key changed by a section override file beside the program.
struct SectionOverride
{
    const char* name;
    const char* file;
    const char* content;
    ExpectedGroupKey changed;
};

void PrintTo(const SectionOverride& change, std::ostream* out)
{
    *out << change.name;
}

class SettingsGroupOverride : public ::testing::TestWithParam<SectionOverride>
{
};

TEST_P(SettingsGroupOverride, ChangesOnlyThatKey)
{
    const SectionOverride& change = GetParam();
    TempDir dir;
    QFile file(QString::fromStdString(dir.File(change.file)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(change.content);
    file.close();

    SettingsStore store;
    ASSERT_TRUE(LoadBuiltInDefaults(store, QString::fromStdString(dir.Path())));
    SettingsAggregate settings(store);
    ExpectGroupsMatchTable(settings, &change.changed);
}

INSTANTIATE_TEST_SUITE_P(
    SectionFiles, SettingsGroupOverride,
    ::testing::Values(
        SectionOverride{"StagingMode", "VexaSettings.xml",
                        "<VexaSettings><General><StagingMode bool=\"true\"/></General></VexaSettings>",
                        {"VexaSettings/General", "StagingMode", "bool", "true"}},
        // The field keeps its own type whatever type the file gives.
        SectionOverride{"IntAsFloat", "VexaSettings.xml",
                        "<VexaSettings><General><VolumeExpansionDelta int=\"1\"/></General></VexaSettings>",
                        {"VexaSettings/General", "VolumeExpansionDelta", "float", "1"}},
        SectionOverride{"FloatAsDouble", "VexaSettings.xml",
                        "<VexaSettings><Chessboard><CellWidth float=\"0.25\"/></Chessboard></VexaSettings>",
                        {"VexaSettings/Chessboard", "CellWidth", "double", "0.25"}},
        // A text other than "true" reads 0 as a number.
        SectionOverride{"TextAsInt", "VexaOpenniSettings.xml",
                        "<VexaOpenniSettings><BaseParams><DepthFps string=\"60\"/></BaseParams></VexaOpenniSettings>",
                        {"VexaOpenniSettings/BaseParams", "DepthFps", "int", "0"}},
        SectionOverride{"NetworkPort", "VexaNetwork.xml", "<VexaNetwork><Port int=\"4000\"/></VexaNetwork>",
                        {"VexaNetwork", "Port", "int", "4000"}},
        SectionOverride{"SerialPort", "VexaSettings.xml",
                        "<VexaSettings><AutomaticTable><Port string=\"/dev/ttyUSB0\"/></AutomaticTable></VexaSettings>",
                        {"VexaSettings/AutomaticTable", "Port", "string", "/dev/ttyUSB0"}},
        SectionOverride{"InstagramMaxSide", "VexaSettings.xml",
                        "<VexaSettings><InstagramVideo><MaxSide int=\"1080\"/></InstagramVideo></VexaSettings>",
                        {"VexaSettings/InstagramVideo", "MaxSide", "int", "1080"}}),
    [](const ::testing::TestParamInfo<SectionOverride>& info) { return std::string(info.param.name); });

TEST(SettingsGroupLoading, MissingNodesLeaveZerosAndNoPresets)
{
    SettingsStore empty;
    SettingsAggregate settings(empty);
    for (const GroupAccess& access : Groups()) {
        for (const auto& field : FieldsOf(access.inAggregate(settings))) {
            const std::string zero = field.value.index() == 0 ? "false" : field.value.index() == 4 ? "" : "0";
            EXPECT_EQ(Mismatch(field.value, velmoratest::TypeName(field.value), zero), "") << field.key;
        }
    }
    EXPECT_TRUE(settings.IntelModel.Get().CurrentModel.isEmpty());
    EXPECT_FALSE(settings.Presets.Find("Multi", "FullBody", "R200"));
    EXPECT_EQ(settings.Presets.Size(), 0u);
}

TEST(SettingsGroupLoading, SaveToWritesEveryFieldIntoTheTree)
{
    TempDir dir;
    SettingsStore store;
    ASSERT_TRUE(LoadBuiltInDefaults(store, QString::fromStdString(dir.Path())));
    SizesParams sizes;
    ASSERT_TRUE(sizes.LoadFrom(store.FindNode(SizesParams::kNodePath)));
    sizes.NormalTextPx = 15;
    sizes.IconSize = 40;
    ASSERT_TRUE(sizes.SaveTo(store.FindNode(SizesParams::kNodePath)));
    EXPECT_FALSE(sizes.SaveTo(store.NullNode()));
    EXPECT_FALSE(sizes.LoadFrom(store.NullNode()));
    EXPECT_EQ(sizes.NormalTextPx, 15);

    SettingsAggregate settings(store);
    EXPECT_EQ(settings.Sizes.NormalTextPx, 15);
    EXPECT_EQ(settings.Sizes.IconSize, 40);
    EXPECT_EQ(settings.Sizes.SmallTextPx, 11);
    EXPECT_EQ(store.FindNode("VexaSettings/Sizes/IconSize").Type(), SettingsType::Int);

    // A node lacking the keys gains none: keys found nowhere are skipped.
    SettingsNode& bare = store.CreateNode("Bare", QString());
    EXPECT_TRUE(sizes.SaveTo(bare));
    EXPECT_EQ(bare.ChildCount(), 0u);
}

} // namespace
