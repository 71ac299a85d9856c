#include "Sources/Utils/SettingsStore/SettingsStore.h"

#include "tests/Sources/Utils/SettingsStore/SettingsFixtures.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using velmoratest::HexFixtureBytes;
using velmoratest::TempDir;
using velmoratest::WriteFileBytes;

class SettingsDefaults : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_defaults = File("globalsettings.bin");
        ASSERT_TRUE(WriteFileBytes(m_defaults, HexFixtureBytes("intel_and_general.vgsc.hex")));
    }

    QString File(const char* name) const { return QString::fromStdString(m_dir.File(name)); }
    QString Folder() const { return QString::fromStdString(m_dir.Path()); }

    TempDir m_dir;
    QString m_defaults;
};

TEST_F(SettingsDefaults, SectionFilesOverrideAndMayAddSectionsWithTheirOwnFiles)
{
    ASSERT_TRUE(WriteFileBytes(File("VexaSettings.xml"),
                               "<VexaSettings><General><StagingMode bool=\"true\"/></General></VexaSettings>\n"
                               "<VexaExtra><Key int=\"1\"/></VexaExtra>\n"));
    ASSERT_TRUE(WriteFileBytes(File("VexaExtra.xml"), "<VexaExtra><Key int=\"2\"/></VexaExtra>"));
    ASSERT_TRUE(WriteFileBytes(File("VexaIntelSettings.xml"), "<VexaIntelSettings><Broken"));

    SettingsStore store;
    ASSERT_TRUE(store.LoadDefaultsFrom(m_defaults, Folder()));
    ASSERT_EQ(store.SectionCount(), 3u);
    EXPECT_EQ(store.SectionAt(2).Name(), QStringLiteral("VexaExtra"));
    EXPECT_EQ(store.FindNode(QStringLiteral("VexaExtra/Key")).GetInt(), 2);
    EXPECT_TRUE(store.FindNode(QStringLiteral("VexaSettings/General/StagingMode")).GetBool());
    EXPECT_EQ(store.FindNode(QStringLiteral("VexaSettings/General/DefaultLanguage")).GetString(), QStringLiteral("en"));
    // The broken file changed nothing.
    EXPECT_EQ(store.FindNode(QStringLiteral("VexaIntelSettings/CurrentModel")).GetString(), QStringLiteral("R200"));
    EXPECT_EQ(store.FindNode(QStringLiteral("VexaIntelSettings")).ChildCount(), 4u);
}

TEST_F(SettingsDefaults, WithoutTheDefaultsNoSectionFileIsRead)
{
    ASSERT_TRUE(WriteFileBytes(File("VexaSettings.xml"), "<VexaSettings><A int=\"1\"/></VexaSettings>"));
    SettingsStore store;
    store.CreateNode(QStringLiteral("VexaSettings"), QString());
    EXPECT_FALSE(store.LoadDefaultsFrom(File("missing.bin"), Folder()));
    EXPECT_TRUE(store.FindNode(QStringLiteral("VexaSettings/A")).IsNull());

    ASSERT_TRUE(WriteFileBytes(File("other.bin"), QByteArray::fromHex("00000008005800580058005800000000")));
    EXPECT_FALSE(store.LoadDefaultsFrom(File("other.bin"), Folder()));
    EXPECT_TRUE(store.FindNode(QStringLiteral("VexaSettings/A")).IsNull());
}

TEST(SettingsDefaultsResource, AbsentResourceAnswersFalse)
{
    // This suite embeds no defaults resource.
    SettingsStore store;
    EXPECT_FALSE(store.LoadDefaults());
    EXPECT_EQ(store.SectionCount(), 0u);
}

} // namespace
