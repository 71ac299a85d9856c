/*
 * Loads the built-in defaults into a SettingsStore, reads the camera parameter blocks from it and
 * compares them field by field with the expected table. A test can place a section file in the
 * temporary folder, which changes the tree the blocks are read from. IntelModelParams is a plain
 * copy of that tree, and SharedIntelModel holds one such copy for several threads, renewed only by
 * Reload.
 */
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/IntelParameters/IntelModelParams.h"
#include "Sources/Utils/IntelParameters/SharedIntelModel.h"
#include "Sources/Utils/SettingsStore/SettingsStore.h"

#include "tests/Sources/Utils/IntelParameters/ExpectedIntelAndPresets.h"
#include "tests/Sources/Utils/SettingsGroups/SettingsFieldValues.h"
#include "tests/support/TempDir.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace {

using velmoratest::ExpectedIntelKey;
using velmoratest::FieldsOf;
using velmoratest::kExpectedIntelKeyCount;
using velmoratest::kExpectedIntelKeys;
using velmoratest::Mismatch;
using velmoratest::TempDir;

enum class Block { Base, F200, SR300, R200 };

// The value a block reads for a key: its own, else its base chain's.
std::string ExpectedValue(const ExpectedIntelKey& row, Block block)
{
    // An empty table cell means the value is inherited. SR300 has the longest chain: its own cell,
    // then F200's, then the base, which is why it calls this function again. F200 and R200 fall
    // back straight to the base.
    switch (block) {
    case Block::Base: return row.base;
    case Block::F200: return *row.f200 ? row.f200 : row.base;
    case Block::SR300: return *row.sr300 ? row.sr300 : ExpectedValue(row, Block::F200);
    case Block::R200: return *row.r200 ? row.r200 : row.base;
    }
    return std::string();
}

// A change applies to one block only, so a value that SR300 inherits from F200 has to be listed
// for both.
struct ChangedKey
{
    Block block;
    const char* key;
    const char* value;
};

// Every field of the block in key order against the table, except the keys
// listed as changed.
void ExpectBlockMatchesTable(const IntelParams& params, Block block, std::initializer_list<ChangedKey> changed = {})
{
    const auto fields = FieldsOf(params);
    // The loop indexes both lists with the same i, so it may run only when their lengths agree.
    ASSERT_EQ(fields.size(), kExpectedIntelKeyCount);
    for (size_t i = 0; i < kExpectedIntelKeyCount; ++i) {
        const ExpectedIntelKey& row = kExpectedIntelKeys[i];
        std::string expected = ExpectedValue(row, block);
        for (const ChangedKey& change : changed) {
            // The key is turned into a std::string so that the text is compared and not the two
            // pointers.
            if (change.block == block && std::string(change.key) == row.key)
                expected = change.value;
        }
        EXPECT_EQ(fields[i].key, row.key);
        // Mismatch answers an empty string when the value agrees with the expected text read as
        // the row's type; otherwise its text shows up in the failure.
        EXPECT_EQ(Mismatch(fields[i].value, row.type, expected), "") << "block " << int(block) << " " << row.key;
    }
}

void ExpectModelsMatchTable(const IntelModelParams& params, std::initializer_list<ChangedKey> changed = {})
{
    EXPECT_EQ(params.CurrentModel, QStringLiteral("R200"));
    ExpectBlockMatchesTable(params.F200, Block::F200, changed);
    ExpectBlockMatchesTable(params.SR300, Block::SR300, changed);
    ExpectBlockMatchesTable(params.R200, Block::R200, changed);
}

// GoogleTest builds a new fixture for each test, so section files and tree changes do not carry
// over from one to the next.
class IntelParameters : public ::testing::Test
{
protected:
    // The file is closed when the QFile goes out of scope, so its content is on disk before the
    // caller loads it.
    void WriteSectionFile(const char* name, const char* content)
    {
        QFile file(SectionFile(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QString SectionFile(const char* name) const { return QString::fromStdString(m_dir.File(name)); }
    // Section files are read from the folder during this call; one written later reaches the tree
    // only through a separate LoadXml.
    bool LoadDefaults() { return LoadBuiltInDefaults(m_store, QString::fromStdString(m_dir.Path())); }

    TempDir m_dir;
    SettingsStore m_store;
};

TEST_F(IntelParameters, EveryBlockMatchesTheTable)
{
    ASSERT_TRUE(LoadDefaults());
    IntelParams base;
    EXPECT_TRUE(base.LoadFrom(m_store.FindNode(IntelParams::kNodePath)));
    ExpectBlockMatchesTable(base, Block::Base);

    IntelModelParams params;
    EXPECT_TRUE(params.LoadFrom(m_store));
    ExpectModelsMatchTable(params);
    // These two repeat known numbers directly, so they hold even if the table and its lookup were
    // wrong together.
    EXPECT_EQ(params.SR300.ColorWidth, 1920);
    EXPECT_EQ(params.SR300.ColorWhiteBalance, 4600);

    // ByModel returns a pointer into params itself, so it is valid only as long as params is. The
    // name is case sensitive, and an unknown one gives null.
    EXPECT_EQ(params.ByModel("F200"), &params.F200);
    EXPECT_EQ(params.ByModel("SR300"), &params.SR300);
    EXPECT_EQ(params.ByModel("R200"), &params.R200);
    EXPECT_EQ(params.ByModel("r200"), nullptr);
}

TEST_F(IntelParameters, ASectionFileChangeReachesTheBlocksThatInheritIt)
{
    WriteSectionFile("VexaIntelSettings.xml",
                     "<VexaIntelSettings><F200><ColorWidth int=\"1600\"/></F200></VexaIntelSettings>");
    ASSERT_TRUE(LoadDefaults());
    IntelModelParams params;
    params.LoadFrom(m_store);
    // SR300 inherits from F200; R200 does not.
    ExpectModelsMatchTable(params, {{Block::F200, "ColorWidth", "1600"}, {Block::SR300, "ColorWidth", "1600"}});
}

TEST_F(IntelParameters, ReloadSeesTreeChangesAndCopiesStayApart)
{
    ASSERT_TRUE(LoadDefaults());
    SharedIntelModel shared(m_store);
    // The change to this copy must reach neither the shared record now nor be overwritten by the
    // reload later; the last line of the test checks the second half.
    IntelModelParams copy = shared.Get();
    copy.R200.ColorExposure = 99;
    ExpectModelsMatchTable(shared.Get());

    WriteSectionFile("VexaIntelSettings.xml",
                     "<VexaIntelSettings><R200><ColorExposure int=\"-2\"/></R200></VexaIntelSettings>");
    ASSERT_TRUE(m_store.LoadXml(SectionFile("VexaIntelSettings.xml")));
    // The tree already holds -2 here, but the shared record still has the default -6, since Get
    // does not look at the tree.
    EXPECT_EQ(shared.Get().R200.ColorExposure, -6) << "read before the reload";
    ExpectModelsMatchTable(shared.Reload(), {{Block::R200, "ColorExposure", "-2"}});
    ExpectModelsMatchTable(shared.Get(), {{Block::R200, "ColorExposure", "-2"}});
    EXPECT_EQ(copy.R200.ColorExposure, 99);
}

TEST_F(IntelParameters, MissingBlocksKeepTheirValues)
{
    ASSERT_TRUE(LoadDefaults());
    IntelModelParams params;
    ASSERT_TRUE(params.LoadFrom(m_store));
    ASSERT_TRUE(m_store.RemoveNode("VexaIntelSettings/R200"));
    ASSERT_TRUE(m_store.RemoveNode("VexaIntelSettings/CurrentModel"));
    // A second load into the same object treats the two missing nodes differently: the R200 block
    // keeps its earlier values, while CurrentModel is cleared. The load still reports success
    // because other blocks were found.
    EXPECT_TRUE(params.LoadFrom(m_store));
    EXPECT_TRUE(params.CurrentModel.isEmpty());
    ExpectBlockMatchesTable(params.R200, Block::R200);

    SettingsStore empty;
    IntelModelParams fresh;
    // With no block at all the load fails, and the numbers stay at their initial 0.
    EXPECT_FALSE(fresh.LoadFrom(empty));
    EXPECT_EQ(fresh.F200.ColorWidth, 0);
}

// A device thread reloads on every camera opening while the GUI reads:
// every copy must be a whole record.
TEST_F(IntelParameters, ReadersAndReloadsMayRunTogether)
{
    ASSERT_TRUE(LoadDefaults());
    SharedIntelModel shared(m_store);
    std::atomic<bool> done{false};
    std::thread device([&] {
        for (int i = 0; i < 300; ++i)
            shared.Reload();
        done = true;
    });
    int reads = 0;
    // Reading goes on until the writer is done and at least 300 copies were taken, so neither side
    // can finish before the other has had its share.
    while (!done || reads < 300) {
        const IntelModelParams copy = shared.Get();
        // The two values lie in different parts of the record, so a copy taken halfway through a
        // reload would be likely to show in one of them.
        ASSERT_EQ(copy.CurrentModel, QStringLiteral("R200"));
        ASSERT_EQ(copy.SR300.ColorWidth, 1920);
        ++reads;
    }
    // The thread uses shared and done by reference, so it must end before they are destroyed.
    device.join();
}

} // namespace
