#include "Sources/Utils/SettingsStore/SettingsStore.h"

#include "tests/Sources/Utils/SettingsStore/SettingsFixtures.h"
#include "tests/support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

using velmoratest::DumpTree;
using velmoratest::ExpectIntelAndGeneralTree;
using velmoratest::FileBytes;
using velmoratest::HexFixtureBytes;
using velmoratest::SettingsFixture;
using velmoratest::TempDir;
using velmoratest::WriteFileBytes;

const char* const kBinaryFixture = "intel_and_general.vgsc.hex";

QString TempFile(const TempDir& dir, const char* name)
{
    return QString::fromStdString(dir.File(name));
}

TEST(SettingsBinary, ReadsTheHandWrittenFileAndWritesItBackByteForByte)
{
    const QByteArray fixture = HexFixtureBytes(kBinaryFixture);
    ASSERT_FALSE(fixture.isEmpty());
    TempDir dir;
    const QString path = TempFile(dir, "globalsettings.bin");
    ASSERT_TRUE(WriteFileBytes(path, fixture));

    SettingsStore store;
    ASSERT_TRUE(store.LoadBinary(path));
    ExpectIntelAndGeneralTree(store);
    EXPECT_EQ(store.FindNode(QStringLiteral("VexaIntelSettings/SR300")).Child(QStringLiteral("ColorWidth")).GetInt(), 1920);
    EXPECT_EQ(store.FindNode(QStringLiteral("VexaIntelSettings/SR300"))
                  .Child(QStringLiteral("AdvancedR200LRThreshold"))
                  .GetInt(),
              24);

    const QString written = TempFile(dir, "written.bin");
    ASSERT_TRUE(store.SaveBinary(written));
    EXPECT_EQ(FileBytes(written), fixture);
}

TEST(SettingsBinary, TheXmlFixtureEncodesToTheBinaryFixture)
{
    SettingsStore store;
    ASSERT_TRUE(store.LoadXml(SettingsFixture("intel_and_general.xml")));
    EXPECT_EQ(store.EncodeBinary(), HexFixtureBytes(kBinaryFixture));
}

TEST(SettingsBinary, RoundTripKeepsFloatsExact)
{
    SettingsStore written;
    SettingsNode& section = written.CreateNode(QStringLiteral("Numbers"), QString());
    const float floats[] = {0.1f, 1.0f / 3.0f, FLT_MIN / 4.0f, -FLT_MAX, std::numeric_limits<float>::infinity()};
    for (size_t i = 0; i < sizeof floats / sizeof floats[0]; ++i)
        section.GetOrCreateChild(QStringLiteral("F%1").arg(i)).SetFloat(floats[i]);
    section.GetOrCreateChild(QStringLiteral("Nan")).SetFloat(std::numeric_limits<float>::quiet_NaN());
    section.GetOrCreateChild(QStringLiteral("D")).SetDouble(0.1);
    section.GetOrCreateChild(QStringLiteral("Text")).SetString(QStringLiteral("Ünïcødé \U0001F600 & <tags>"));
    section.GetOrCreateChild(QStringLiteral("Empty")).SetString(QString());
    section.GetOrCreateChild(QStringLiteral("NoValue"));

    SettingsStore read;
    ASSERT_TRUE(read.DecodeBinary(written.EncodeBinary()));
    EXPECT_EQ(DumpTree(read), DumpTree(written));
    SettingsNode& numbers = read.FindNode(QStringLiteral("Numbers"));
    for (size_t i = 0; i < sizeof floats / sizeof floats[0]; ++i) {
        const float value = numbers.Child(QStringLiteral("F%1").arg(i)).GetFloat();
        EXPECT_EQ(std::memcmp(&value, &floats[i], sizeof value), 0) << i;
    }
    EXPECT_TRUE(std::isnan(numbers.Child(QStringLiteral("Nan")).GetFloat()));
    EXPECT_FALSE(numbers.Child(QStringLiteral("NoValue")).HasValue());
}

TEST(SettingsBinary, ReadingMergesIntoTheTree)
{
    SettingsStore store;
    SettingsNode& model = store.CreateNode(QStringLiteral("VexaIntelSettings"), QString())
                              .GetOrCreateChild(QStringLiteral("CurrentModel"));
    model.SetString(QStringLiteral("F200"));
    SettingsNode& kept = store.FindNode(QStringLiteral("VexaIntelSettings")).GetOrCreateChild(QStringLiteral("Kept"));
    kept.SetInt(9);
    // The section node carries a value the file does not give: the flag goes,
    // the forms stay.
    SettingsNode& section = store.FindNode(QStringLiteral("VexaIntelSettings"));
    section.SetInt(3);
    section.SetBase(QStringLiteral("Elsewhere"));

    ASSERT_TRUE(store.DecodeBinary(HexFixtureBytes(kBinaryFixture)));
    EXPECT_EQ(&store.FindNode(QStringLiteral("VexaIntelSettings/CurrentModel")), &model);
    EXPECT_EQ(model.GetString(), QStringLiteral("R200"));
    EXPECT_EQ(kept.GetInt(), 9);
    EXPECT_FALSE(section.HasValue());
    EXPECT_EQ(section.GetInt(), 3);
    EXPECT_EQ(section.GetBase(), QStringLiteral("Elsewhere"));
    EXPECT_EQ(section.ChildCount(), 5u);
}

// Every way a file can be short or wrong fails and leaves the tree alone.
class SettingsBinaryCorrupt : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_store.CreateNode(QStringLiteral("Existing"), QString()).GetOrCreateChild(QStringLiteral("Key")).SetInt(1);
        m_before = DumpTree(m_store);
    }

    void ExpectRefused(const QByteArray& bytes, const char* what)
    {
        EXPECT_FALSE(m_store.DecodeBinary(bytes)) << what;
        EXPECT_EQ(DumpTree(m_store), m_before) << what;
    }

    SettingsStore m_store;
    QString m_before;
};

TEST_F(SettingsBinaryCorrupt, EveryTruncationIsRefused)
{
    const QByteArray fixture = HexFixtureBytes(kBinaryFixture);
    for (int size = 0; size < fixture.size(); ++size)
        ExpectRefused(fixture.left(size), qPrintable(QStringLiteral("first %1 bytes").arg(size)));
}

// Offsets into the fixture: magic 0-11, section count 12-19, then the first
// record: name count 20-23, name 24-57, parent count 58-61, type 62-65,
// has value 66, has base 67, child count 68-75.
QByteArray Patched(int offset, const QByteArray& bytes)
{
    QByteArray patched = HexFixtureBytes(kBinaryFixture);
    patched.replace(offset, bytes.size(), bytes);
    return patched;
}

TEST_F(SettingsBinaryCorrupt, BadFieldsAreRefused)
{
    ExpectRefused(Patched(4, QByteArray::fromHex("0058")), "another magic");
    ExpectRefused(Patched(12, QByteArray::fromHex("7FFFFFFFFFFFFFFF")), "huge section count");
    ExpectRefused(Patched(12, QByteArray::fromHex("FFFFFFFFFFFFFFFF")), "negative section count");
    ExpectRefused(Patched(20, QByteArray::fromHex("FFFFFFF0")), "name longer than the file");
    ExpectRefused(Patched(20, QByteArray::fromHex("00000021")), "odd text byte count");
    ExpectRefused(Patched(20, QByteArray::fromHex("FFFFFFFF")), "null name");
    ExpectRefused(Patched(62, QByteArray::fromHex("00000005")), "unknown type");
    ExpectRefused(Patched(68, QByteArray::fromHex("0FFFFFFFFFFFFFFF")), "huge child count");
    // The first child claims another parent: "VexaIntelSettings" -> "VexaIntelSettingX".
    ExpectRefused(Patched(76 + 4 + 24 + 4 + 32, QByteArray::fromHex("0058")), "wrong parent path");
    // A name with "/" would break the paths of the tree.
    ExpectRefused(Patched(24 + 2, QByteArray::fromHex("002F")), "name with a slash");
}

TEST_F(SettingsBinaryCorrupt, NestingBeyondTheLimitIsRefused)
{
    auto encodeChain = [](int depth) {
        SettingsStore deep;
        SettingsNode* node = &deep.CreateNode(QStringLiteral("N"), QString());
        for (int i = 1; i < depth; ++i)
            node = &node->GetOrCreateChild(QStringLiteral("N"));
        return deep.EncodeBinary();
    };
    SettingsStore atLimit;
    EXPECT_TRUE(atLimit.DecodeBinary(encodeChain(SettingsStore::kMaxDepth)));
    ExpectRefused(encodeChain(SettingsStore::kMaxDepth + 1), "too deep");
}

TEST(SettingsBinaryFiles, MissingFilesAndBadTargetsFail)
{
    TempDir dir;
    SettingsStore store;
    EXPECT_FALSE(store.LoadBinary(TempFile(dir, "missing.bin")));

    store.CreateNode(QStringLiteral("S"), QString()).GetOrCreateChild(QStringLiteral("K")).SetInt(1);
    EXPECT_FALSE(store.SaveBinary(TempFile(dir, "no/such/folder/file.bin")));

    // Only a section of this store can be written on its own; the file stays.
    const QString path = TempFile(dir, "section.bin");
    ASSERT_TRUE(WriteFileBytes(path, "old"));
    EXPECT_FALSE(store.SaveSectionBinary(store.FindNode(QStringLiteral("S/K")), path));
    EXPECT_FALSE(store.SaveSectionBinary(store.NullNode(), path));
    SettingsStore other;
    EXPECT_FALSE(store.SaveSectionBinary(other.CreateNode(QStringLiteral("S"), QString()), path));
    EXPECT_EQ(FileBytes(path), QByteArray("old"));

    ASSERT_TRUE(store.SaveSectionBinary(store.FindNode(QStringLiteral("S")), path));
    SettingsStore read;
    ASSERT_TRUE(read.LoadBinary(path));
    EXPECT_EQ(read.FindNode(QStringLiteral("S/K")).GetInt(), 1);
}

} // namespace
