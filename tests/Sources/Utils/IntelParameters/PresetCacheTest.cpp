/*
 * Checks PresetCache, which finds fusion presets in the settings tree by kind, object and model
 * and hands each caller a copy of its own. The fixture loads the defaults, optionally with a
 * presets file on top, and compares each preset with the expected tables after their inheritance
 * has been applied. Later tests change or remove tree nodes between requests to show when the tree
 * wins and when the cached values do. The last two run requests on other threads beside Clear and
 * beside writes to the same tree.
 */
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/IntelParameters/PresetCache.h"
#include "Sources/Utils/SettingsStore/SettingsStore.h"
#include "Sources/Utils/UserSettings/UserSettings.h"

#include "tests/Sources/Utils/IntelParameters/ExpectedIntelAndPresets.h"
#include "tests/Sources/Utils/SettingsGroups/SettingsFieldValues.h"
#include "tests/support/TempDir.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

using velmoratest::ExpectedPresetValues;
using velmoratest::FieldsOf;
using velmoratest::kExpectedPresetBase;
using velmoratest::kExpectedPresetBaseCount;
using velmoratest::kExpectedPresetNodeCount;
using velmoratest::kExpectedPresetNodes;
using velmoratest::Mismatch;
using velmoratest::TempDir;

// Every field of the preset in key order against the expected values.
void ExpectPresetMatches(const FusionPreset& preset, const std::map<std::string, std::string>& expected,
                         const std::string& name)
{
    const auto fields = FieldsOf(preset);
    // The field list and the base table are walked with one index, so a difference in length has
    // to stop the comparison first.
    ASSERT_EQ(fields.size(), kExpectedPresetBaseCount);
    for (size_t i = 0; i < kExpectedPresetBaseCount; ++i) {
        const velmoratest::ExpectedPresetKey& row = kExpectedPresetBase[i];
        EXPECT_EQ(fields[i].key, row.key);
        // at() throws for a key the expected map lacks, so a gap in the tables cannot pass as an
        // empty value.
        EXPECT_EQ(Mismatch(fields[i].value, row.type, expected.at(row.key)), "") << name << " " << row.key;
    }
}

class PresetCacheTest : public ::testing::Test
{
protected:
    bool LoadDefaults(const char* presetsFile = nullptr)
    {
        // The file has to exist before the defaults are loaded, and this block closes it: the
        // QFile is destroyed at the closing brace, which flushes the text to disk.
        if (presetsFile) {
            QFile file(QString::fromStdString(m_dir.File("VexaPresets.xml")));
            if (!file.open(QIODevice::WriteOnly))
                return false;
            file.write(presetsFile);
        }
        return LoadBuiltInDefaults(m_store, QString::fromStdString(m_dir.Path()));
    }

    // Every preset of the defaults against the tables; `changed` overrides
    // the expected values of the presets it names.
    void ExpectEveryPresetMatches(const std::map<std::string, std::map<std::string, std::string>>& changed = {})
    {
        for (size_t i = 0; i < kExpectedPresetNodeCount; ++i) {
            const velmoratest::ExpectedPresetNode& node = kExpectedPresetNodes[i];
            // The same kind/object/model text is the key into `changed`, the argument of
            // ExpectedPresetValues and the label in failures.
            const std::string name = std::string(node.kind) + "/" + node.object + "/" + node.model;
            const std::shared_ptr<Preset> preset = m_cache.Find(node.kind, node.object, node.model);
            ASSERT_TRUE(preset) << name;
            EXPECT_EQ(preset->Kind, QString::fromLatin1(node.kind));
            EXPECT_EQ(preset->ObjectName, QString::fromLatin1(node.object));
            EXPECT_EQ(preset->Model, QString::fromLatin1(node.model));
            std::map<std::string, std::string> expected = ExpectedPresetValues(name);
            const auto change = changed.find(name);
            if (change != changed.end()) {
                // Only the listed keys are replaced; the other keys keep their table values, so a
                // change that leaks into another field fails as well.
                for (const auto& value : change->second)
                    expected[value.first] = value.second;
            }
            ExpectPresetMatches(*preset, expected, name);
        }
        // One entry per preset node. This holds only if the test has asked the cache for no path
        // outside the table.
        EXPECT_EQ(m_cache.Size(), kExpectedPresetNodeCount);
    }

    TempDir m_dir;
    // Members are initialised in the order they are declared, so the store has to come before the
    // cache that is built from it.
    SettingsStore m_store;
    PresetCache m_cache{m_store};
};

TEST_F(PresetCacheTest, EveryPresetMatchesTheTables)
{
    ASSERT_TRUE(LoadDefaults());
    FusionPreset base;
    // The base node is read straight from the tree, without the cache, so it adds nothing to the
    // entry count checked next.
    ASSERT_TRUE(base.LoadFrom(m_store.FindNode(FusionPreset::kNodePath)));
    ExpectPresetMatches(base, ExpectedPresetValues("PresetBase"), "PresetBase");
    ExpectEveryPresetMatches();

    // Each value of a preset's own is given in the type of its key.
    static const char* const kTypeNames[] = {"bool", "int", "float", "double", "string"};
    // The base table lists each key with its type, and a preset's own value has to use that same
    // type.
    std::map<std::string, std::string> types;
    for (size_t i = 0; i < kExpectedPresetBaseCount; ++i)
        types[kExpectedPresetBase[i].key] = kExpectedPresetBase[i].type;
    for (size_t i = 0; i < velmoratest::kExpectedPresetValueCount; ++i) {
        const velmoratest::ExpectedPresetValue& own = velmoratest::kExpectedPresetValues[i];
        // The preset text already holds kind/object/model, so the finished path looks like
        // VexaPresets/Free/Head/F200 plus the key.
        const QString path = QStringLiteral("VexaPresets/%1/%2").arg(QLatin1String(own.preset), QLatin1String(own.key));
        const SettingsNode& node = m_store.FindNode(path);
        ASSERT_TRUE(node.HasValue()) << own.preset << " " << own.key;
        // The type's number is used as an index, so kTypeNames has to follow the order of the
        // enumerators: 0 is bool and 4 is string.
        EXPECT_EQ(kTypeNames[int(node.Type())], types.at(own.key)) << own.preset << " " << own.key;
    }
}

TEST_F(PresetCacheTest, AnF200ChangeReachesTheTurntablePresetsThatInheritIt)
{
    // Only the F200 node is written, yet three presets must change. Here R200 inherits from F200
    // too, unlike the camera parameter blocks, where R200 goes straight to the base.
    ASSERT_TRUE(LoadDefaults(
        "<VexaPresets><Turntable><Toy><F200><VoxelsPerMeter int=\"256\"/></F200></Toy></Turntable></VexaPresets>"));
    const std::map<std::string, std::string> change{{"VoxelsPerMeter", "256"}};
    ExpectEveryPresetMatches(
        {{"Turntable/Toy/F200", change}, {"Turntable/Toy/SR300", change}, {"Turntable/Toy/R200", change}});
}

TEST_F(PresetCacheTest, EveryRequestIsRefreshedFromTheTreeAndCopiesStayApart)
{
    ASSERT_TRUE(LoadDefaults());
    const std::shared_ptr<Preset> first = m_cache.Find("Multi", "FullBody", "R200");
    ASSERT_TRUE(first);
    // Writing through the returned pointer changes the caller's copy alone: the next request gives
    // another object with the tree's 16500, and this one keeps its 1.
    first->FusionTime = 1;
    const std::shared_ptr<Preset> second = m_cache.Find("Multi", "FullBody", "R200");
    ASSERT_TRUE(second);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(second->FusionTime, 16500);
    EXPECT_EQ(first->FusionTime, 1);

    // The node is changed in place and the cache is not cleared, so the new value shows that a
    // cached entry is read again from the tree on each request.
    m_store.FindNode("VexaPresets/Multi/FullBody/R200/FusionTime").SetInt(20000);
    EXPECT_EQ(m_cache.FindByPath("VexaPresets/Multi/FullBody/R200")->FusionTime, 20000);
    // Find and FindByPath lead to the same entry when the path is the same, so three requests
    // leave one.
    EXPECT_EQ(m_cache.Size(), 1u);
}

TEST_F(PresetCacheTest, PathsTheTreeLacksAnswerEmptyAndCacheNothing)
{
    ASSERT_TRUE(LoadDefaults());
    // In turn the model, the object and the kind are unknown; the fourth path goes one level below
    // a preset that does exist.
    EXPECT_FALSE(m_cache.Find("Multi", "FullBody", "D435"));
    EXPECT_FALSE(m_cache.Find("Multi", "Chair", "R200"));
    EXPECT_FALSE(m_cache.Find("Booth", "FullBody", "R200"));
    EXPECT_FALSE(m_cache.FindByPath("VexaPresets/Free/Head/F200/Extra"));
    // A failed lookup leaves no entry behind, so a wrong name cannot make the cache grow.
    EXPECT_EQ(m_cache.Size(), 0u);
    EXPECT_EQ(PresetCache::PresetPath("Free", "Head", "F200"), QStringLiteral("VexaPresets/Free/Head/F200"));
}

TEST_F(PresetCacheTest, ACachedPresetWhoseNodeIsGoneKeepsItsValues)
{
    ASSERT_TRUE(LoadDefaults());
    // This first request matters: it puts the values into the cache while the node still exists.
    // Without it the later lookup would be for a path the tree lacks and would return nothing.
    ASSERT_TRUE(m_cache.Find("Free", "Head", "R200"));
    ASSERT_TRUE(m_store.RemoveNode("VexaPresets/Free/Head/R200"));
    const std::shared_ptr<Preset> kept = m_cache.Find("Free", "Head", "R200");
    ASSERT_TRUE(kept);
    ExpectPresetMatches(*kept, ExpectedPresetValues("Free/Head/R200"), "Free/Head/R200");
}

// Requests come from the GUI and device threads; clearing the cache under
// them must not pull a preset from under any caller.
TEST_F(PresetCacheTest, RequestsAndClearingMayRunTogether)
{
    ASSERT_TRUE(LoadDefaults());
    std::atomic<bool> stop{false};
    // Both counters are atomic because the reader threads and the main thread use them at the same
    // time.
    std::atomic<int> requests{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 2; ++r) {
        readers.emplace_back([&] {
            while (!stop) {
                const std::shared_ptr<Preset> toy = m_cache.Find("Turntable", "Toy", "R200");
                ASSERT_TRUE(toy);
                // Each reader alters its own copy. If the cache handed out its stored object,
                // these additions would pile up and the final check for 7 would fail.
                toy->PoissonOctreeDepth += 1;
                ASSERT_EQ(toy->VoxelsPerMeter, 512);
                ASSERT_EQ(toy->Model, QStringLiteral("R200"));
                ++requests;
            }
        });
    }
    // Clearing goes on until there have been at least 300 clears and 1000 requests, so the two
    // really overlap however the threads are scheduled.
    for (int clears = 0; clears < 300 || requests < 1000; ++clears)
        m_cache.Clear();
    // The flag has to be set before the joins, since the readers loop until they see it.
    stop = true;
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(m_cache.Find("Turntable", "Toy", "R200")->PoissonOctreeDepth, 7);
}

// The GUI thread adds user settings to the tree while a device thread
// re-reads presets; neither may see the tree half-changed.
TEST_F(PresetCacheTest, PresetRequestsRunBesideUserSettingsWrites)
{
    ASSERT_TRUE(LoadDefaults());
    TempDir folder;
    // The user settings write into the same store the cache reads from, which is what brings the
    // two threads together; their file lives in a folder of its own.
    UserSettings user(m_store, QString::fromStdString(folder.File("usersettings.xml")));
    std::atomic<bool> stop{false};
    std::thread reader([&] {
        while (!stop) {
            // Clearing first leaves no stored entry to fall back on, so each Find has to get its
            // values from the tree while the other thread adds to it.
            m_cache.Clear();
            const std::shared_ptr<Preset> toy = m_cache.Find("Turntable", "Toy", "R200");
            ASSERT_TRUE(toy);
            ASSERT_EQ(toy->VoxelsPerMeter, 512);
        }
    });
    // Each key is new, so each call adds a node to the tree and does not just replace a value.
    for (int key = 0; key < 200; ++key)
        EXPECT_TRUE(user.SetValue(QStringLiteral("Key%1").arg(key), key));
    stop = true;
    reader.join();
    // The fallback of -1 is not a value the loop writes, so a lost last key would be noticed.
    EXPECT_EQ(user.GetInt(QStringLiteral("Key199"), -1), 199);
}

} // namespace
