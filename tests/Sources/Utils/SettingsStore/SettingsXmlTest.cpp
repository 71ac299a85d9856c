/*
 * Checks how SettingsStore reads and writes XML. Most tests load a fixture or a text put into a
 * temporary file, then compare single nodes or whole trees through DumpTree, where equal dumps
 * stand for equal trees. Loading merges into what the store already holds, so several tests load
 * twice or edit between loads. Failed loads and refused saves are checked for leaving the tree or
 * the target file as it was.
 */
#include "Sources/Utils/SettingsStore/SettingsStore.h"

#include "tests/Sources/Utils/SettingsStore/SettingsFixtures.h"
#include "tests/Sources/Utils/XmlSerializer/CommaDecimalLocale.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using velmoratest::CommaDecimalLocale;
using velmoratest::DumpTree;
using velmoratest::ExpectIntelAndGeneralTree;
using velmoratest::FileBytes;
using velmoratest::SettingsFixture;
using velmoratest::TempDir;
using velmoratest::WriteFileBytes;

QString TempFile(const TempDir& dir, const char* name)
{
    return QString::fromStdString(dir.File(name));
}

// Loads XML text into the store through a file, as the program does.
bool LoadXmlText(SettingsStore& store, const QByteArray& text)
{
    // Stays in scope until LoadXml has returned, so the file's folder outlives the read.
    TempDir dir;
    const QString path = TempFile(dir, "settings.xml");
    return WriteFileBytes(path, text) && store.LoadXml(path);
}

TEST(SettingsXml, ReadsTheHandWrittenFileAndWritesItBackByteForByte)
{
    const QString fixture = SettingsFixture("intel_and_general.xml");
    SettingsStore store;
    ASSERT_TRUE(store.LoadXml(fixture));
    // The tree is checked before the bytes are compared, so a reading error is reported by node
    // and not as a file difference.
    ExpectIntelAndGeneralTree(store);

    TempDir dir;
    const QString written = TempFile(dir, "written.xml");
    ASSERT_TRUE(store.SaveXml(written));
    // Byte equality also pins down indentation, order and attribute style, which a comparison of
    // trees would not see.
    EXPECT_EQ(FileBytes(written), FileBytes(fixture));
}

TEST(SettingsXml, OverrideFileInheritanceFromSR300ThroughF200ToBaseParams)
{
    SettingsStore store;
    ASSERT_TRUE(store.LoadXml(SettingsFixture("intel_and_general.xml")));
    SettingsNode& sr300 = store.FindNode(QStringLiteral("VexaIntelSettings/SR300"));
    EXPECT_EQ(sr300.Child(QStringLiteral("ColorWidth")).GetInt(), 1920);
    EXPECT_EQ(sr300.Child(QStringLiteral("AdvancedR200LRThreshold")).GetInt(), 24);
    EXPECT_TRUE(store.FindNode(QStringLiteral("VexaIntelSettings/SR300/ColorWidth")).IsNull());

    // An override that closes the chain into a loop must not hang lookups.
    ASSERT_TRUE(LoadXmlText(store, "<VexaIntelSettings><BaseParams base=\"VexaIntelSettings/SR300\"/>"
                                   "<Loop base=\"VexaIntelSettings/Loop\"/></VexaIntelSettings>"));
    // The override changed the base of the existing BaseParams node.
    EXPECT_EQ(store.FindNode(QStringLiteral("VexaIntelSettings/BaseParams")).GetBase(),
              QStringLiteral("VexaIntelSettings/SR300"));
    EXPECT_TRUE(sr300.Child(QStringLiteral("Missing")).IsNull());
    // The override gives BaseParams no children, yet its 24 is still there, and the reference
    // taken before the second load still works.
    EXPECT_EQ(sr300.Child(QStringLiteral("AdvancedR200LRThreshold")).GetInt(), 24);
    EXPECT_TRUE(store.FindNode(QStringLiteral("VexaIntelSettings/Loop")).Child(QStringLiteral("Missing")).IsNull());
}

TEST(SettingsXml, ValueAttributes)
{
    SettingsStore store;
    // Each element isolates one case. All of them sit in one document, so a value that does not
    // parse must not fail the load as a whole.
    ASSERT_TRUE(LoadXmlText(store, "<S>"
                                   "<Both int=\"7\" string=\"text\"/>"
                                   "<BadInt int=\"abc\"/>"
                                   "<BadBool bool=\"yes\"/>"
                                   "<HexInt int=\"0x10\"/>"
                                   "<Float float=\"0.01\"/>"
                                   "<Double double=\"0.1\"/>"
                                   "<Text string=\"a &amp; &lt;b&gt; &#x416;\"/>"
                                   "<Spaces string=\"  two  \"/>"
                                   "<Plain/>"
                                   "<UnknownBase base=\"No/Such\"/>"
                                   "</S>"));
    SettingsNode& s = store.FindNode(QStringLiteral("S"));
    // Of the two value attributes, int decides the type and the string is not used.
    EXPECT_EQ(s.Child(QStringLiteral("Both")).Type(), SettingsType::Int);
    EXPECT_EQ(s.Child(QStringLiteral("Both")).GetInt(), 7);
    // A text that does not parse stores 0 of the declared type.
    EXPECT_TRUE(s.Child(QStringLiteral("BadInt")).HasValue());
    EXPECT_EQ(s.Child(QStringLiteral("BadInt")).Type(), SettingsType::Int);
    EXPECT_EQ(s.Child(QStringLiteral("BadInt")).GetInt(), 0);
    EXPECT_EQ(s.Child(QStringLiteral("BadBool")).Type(), SettingsType::Bool);
    EXPECT_FALSE(s.Child(QStringLiteral("BadBool")).GetBool());
    // The hexadecimal prefix is understood: 0x10 is 16.
    EXPECT_EQ(s.Child(QStringLiteral("HexInt")).GetInt(), 16);
    // Compared exactly: the text must parse to the same float as the literal.
    EXPECT_EQ(s.Child(QStringLiteral("Float")).GetFloat(), 0.01f);
    EXPECT_EQ(s.Child(QStringLiteral("Double")).GetDouble(), 0.1);
    // Covers named entities and a character reference; 416 in hexadecimal is the code point of Ж.
    EXPECT_EQ(s.Child(QStringLiteral("Text")).GetString(), QString::fromUtf8("a & <b> Ж"));
    EXPECT_EQ(s.Child(QStringLiteral("Spaces")).GetString(), QStringLiteral("  two  "));
    // An element without a value attribute still becomes a node, only without a value.
    EXPECT_FALSE(s.Child(QStringLiteral("Plain")).HasValue());
    // A base that names no node in the store is not kept.
    EXPECT_FALSE(s.Child(QStringLiteral("UnknownBase")).HasBase());
}

TEST(SettingsXml, ReadingMergesAndReadingTwiceChangesNothingMore)
{
    SettingsStore store;
    ASSERT_TRUE(store.LoadXml(SettingsFixture("intel_and_general.xml")));
    SettingsNode& general = store.FindNode(QStringLiteral("VexaSettings/General"));
    // One added and one changed value, neither mentioned by the override, so both must survive it.
    general.GetOrCreateChild(QStringLiteral("MaxAtlasSize")).SetInt(2048);
    general.Child(QStringLiteral("DefaultLanguage")).SetString(QStringLiteral("ru"));

    const QByteArray overrideText = "<VexaSettings><General><StagingMode bool=\"true\"/></General></VexaSettings>";
    ASSERT_TRUE(LoadXmlText(store, overrideText));
    const QString afterFirst = DumpTree(store);
    EXPECT_TRUE(general.Child(QStringLiteral("StagingMode")).GetBool());
    EXPECT_EQ(general.Child(QStringLiteral("MaxAtlasSize")).GetInt(), 2048);
    EXPECT_EQ(general.Child(QStringLiteral("DefaultLanguage")).GetString(), QStringLiteral("ru"));

    ASSERT_TRUE(LoadXmlText(store, overrideText));
    // A second load that appended nodes instead of finding the existing ones would add lines to
    // the dump.
    EXPECT_EQ(DumpTree(store), afterFirst);
}

TEST(SettingsXml, BrokenOrEmptyFilesFailAndChangeNothing)
{
    SettingsStore store;
    ASSERT_TRUE(store.LoadXml(SettingsFixture("intel_and_general.xml")));
    const QString before = DumpTree(store);
    // In order: nothing, white space, a comment without an element, elements left open, an end tag
    // that does not match, and a byte order mark before an unclosed element.
    for (const char* text : {"", "   \n", "<!-- only a comment -->", "<VexaSettings><General>",
                             "<VexaSettings><General StagingMode=\"x\"></VexaSettings>", "\xEF\xBB\xBF<A"}) {
        EXPECT_FALSE(LoadXmlText(store, QByteArray(text))) << text;
        // Some of these texts break only after valid elements, so nothing may reach the tree
        // before the whole text has parsed.
        EXPECT_EQ(DumpTree(store), before) << text;
    }
    TempDir dir;
    EXPECT_FALSE(store.LoadXml(TempFile(dir, "missing.xml")));

    // Deeper than the parser allows.
    QByteArray deep;
    for (int i = 0; i < 200; ++i)
        deep += "<N>";
    for (int i = 0; i < 200; ++i)
        deep += "</N>";
    EXPECT_FALSE(LoadXmlText(store, deep));
    EXPECT_EQ(DumpTree(store), before);
}

TEST(SettingsXml, NestingTheBinaryFormRefusesIsRefused)
{
    // Found by fuzzing: 65 nested elements were read from XML, saved in the
    // binary form and then refused by the binary reader (limit 64).
    SettingsStore store;
    EXPECT_FALSE(store.LoadXml(SettingsFixture("settings-xml-depth-65.xml")));
    // The refusal must come before any of the outer 64 levels is added.
    EXPECT_TRUE(DumpTree(store).isEmpty()) << DumpTree(store).toStdString();

    // 64 levels still read, and come back from the binary form.
    QByteArray deepest;
    for (int i = 0; i < SettingsStore::kMaxDepth; ++i)
        deepest += "<a>";
    for (int i = 0; i < SettingsStore::kMaxDepth; ++i)
        deepest += "</a>";
    ASSERT_TRUE(LoadXmlText(store, deepest));
    SettingsStore copy;
    // Whatever the XML reader accepts at the limit, the binary reader must accept too, or saved
    // settings could not be loaded again.
    EXPECT_TRUE(copy.DecodeBinary(store.EncodeBinary()));
    EXPECT_EQ(DumpTree(copy), DumpTree(store));
}

TEST(SettingsXml, SavesEverySectionAsATopLevelElementWithoutDeclaration)
{
    SettingsStore store;
    for (const char* name : {"First", "Second", "Third"}) {
        SettingsNode& section = store.CreateNode(QString::fromLatin1(name), QString());
        section.GetOrCreateChild(QStringLiteral("Flag")).SetBool(true);
        section.GetOrCreateChild(QStringLiteral("Ratio")).SetFloat(0.01f);
        section.GetOrCreateChild(QStringLiteral("Precise")).SetDouble(0.1);
        // Holds all five characters that XML has named entities for.
        section.GetOrCreateChild(QStringLiteral("Text")).SetString(QStringLiteral("a<&\"'>b"));
    }
    store.FindNode(QStringLiteral("Third")).SetBase(QStringLiteral("First"));
    TempDir dir;
    const QString path = TempFile(dir, "all.xml");
    ASSERT_TRUE(store.SaveXml(path));

    const QByteArray text = FileBytes(path);
    EXPECT_FALSE(text.startsWith("<?xml"));
    // Saved numbers carry more digits than GetString gives. The float nearest to 0.01 is about
    // 0.00999999978, written with eight significant digits as 0.0099999998; the double 0.1 takes
    // seventeen.
    EXPECT_TRUE(text.startsWith("<First>\n    <Flag bool=\"true\"/>\n    <Ratio float=\"0.0099999998\"/>\n"
                                "    <Precise double=\"0.10000000000000001\"/>\n"
                                "    <Text string=\"a&lt;&amp;&quot;&apos;&gt;b\"/>\n</First>\n"))
        << text.constData();
    // A blank line separates sections, and none comes before the first.
    EXPECT_TRUE(text.contains("\n\n<Second>\n"));
    EXPECT_TRUE(text.contains("\n\n<Third base=\"First\">\n"));

    SettingsStore read;
    ASSERT_TRUE(read.LoadXml(path));
    EXPECT_EQ(DumpTree(read), DumpTree(store));
}

TEST(SettingsXml, NumbersIgnoreTheProcessLocale)
{
    // Must live through both the save and the load, since each could pick up the decimal comma.
    CommaDecimalLocale comma;
    if (!comma.Active())
        GTEST_SKIP() << "no comma-decimal locale available";
    SettingsStore store;
    SettingsNode& section = store.CreateNode(QStringLiteral("S"), QString());
    section.GetOrCreateChild(QStringLiteral("F")).SetFloat(0.25f);
    section.GetOrCreateChild(QStringLiteral("D")).SetDouble(1.5);
    TempDir dir;
    const QString path = TempFile(dir, "numbers.xml");
    ASSERT_TRUE(store.SaveXml(path));
    EXPECT_EQ(FileBytes(path), QByteArray("<S>\n    <F float=\"0.25\"/>\n    <D double=\"1.5\"/>\n</S>\n"));

    SettingsStore read;
    ASSERT_TRUE(read.LoadXml(path));
    // A parser following the locale would stop at the point and read 0 here and 1 for the double.
    EXPECT_EQ(read.FindNode(QStringLiteral("S/F")).GetFloat(), 0.25f);
    EXPECT_EQ(read.FindNode(QStringLiteral("S/D")).GetDouble(), 1.5);
}

TEST(SettingsXml, RefusesToWriteWhatCouldNotBeReadBack)
{
    SettingsStore store;
    SettingsNode& section = store.CreateNode(QStringLiteral("S"), QString());
    section.GetOrCreateChild(QStringLiteral("Good")).SetInt(1);
    TempDir dir;
    const QString path = TempFile(dir, "names.xml");
    // Known old content, to show that a refused save leaves the file alone.
    ASSERT_TRUE(WriteFileBytes(path, "old"));
    // The tree accepts these names, but none is a valid XML element name: a space, a leading digit
    // and a markup character.
    for (const char* bad : {"two words", "1st", "a<b"}) {
        SettingsNode& node = section.GetOrCreateChild(QString::fromLatin1(bad));
        EXPECT_FALSE(store.SaveXml(path)) << bad;
        EXPECT_FALSE(store.SaveSectionXml(section, path)) << bad;
        EXPECT_EQ(FileBytes(path), QByteArray("old")) << bad;
        // Leaves just one bad name per round, and none for the successful save after the loop.
        section.RemoveChild(node.Name());
    }
    EXPECT_TRUE(store.SaveSectionXml(section, path));
    // Good is a child and not a section, so it cannot be saved as one.
    EXPECT_FALSE(store.SaveSectionXml(store.FindNode(QStringLiteral("S/Good")), path));
    // Saving does not create missing folders.
    EXPECT_FALSE(store.SaveXml(TempFile(dir, "no/such/folder/file.xml")));
}

} // namespace
