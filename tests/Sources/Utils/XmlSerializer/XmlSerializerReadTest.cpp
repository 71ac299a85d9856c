/*
 * Reads XML files back and checks values, limits and failures. The reader moves forward:
 * FindElement enters an element, the Read calls take the values inside it in written order, and
 * SkipElement leaves it for what follows. The first test walks through a whole fixture file, so
 * its calls depend on their order; the others write small files of their own and read those.
 */
#include "Sources/Utils/XmlSerializer/XmlSerializer.h"

#include "tests/Sources/Utils/XmlSerializer/XmlTestFiles.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(XmlSerializerReadTest, ReadsEveryValueBackInOrder)
{
    XmlSerializer s;
    ASSERT_TRUE(s.Open(velmoratest::XmlFixture("every_value.xml").c_str(), XmlSerializer::Read));
    ASSERT_TRUE(s.FindElement("deviceCalibration"));

    int count = 0;
    char text[256];
    float number = 0;
    EXPECT_TRUE(s.ReadInt("count", count));
    EXPECT_EQ(count, -3);
    // Read as text because 9000000000 does not fit a 32-bit int, whose largest value is
    // 2147483647.
    EXPECT_TRUE(s.ReadString("timestamp", text, sizeof text));
    EXPECT_STREQ(text, "9000000000");
    EXPECT_TRUE(s.ReadFloat("scale", number));
    // Compared without a tolerance: the text has to give exactly the float that the compiler makes
    // of the same literal.
    EXPECT_EQ(number, 0.1f);
    EXPECT_TRUE(s.ReadFloat("epsilon", number));
    EXPECT_EQ(number, 1e-7f);
    EXPECT_TRUE(s.ReadFloat("big", number));
    EXPECT_EQ(number, 123456789012.0f);
    EXPECT_TRUE(s.ReadFloat("item", number)) << "the item form is found by its tag";
    EXPECT_EQ(number, 2.5f);
    EXPECT_TRUE(s.ReadString("serial", text, sizeof text));
    // The characters that XML has to escape come back as themselves, and the Cyrillic letters as
    // the same UTF-8 bytes.
    EXPECT_STREQ(text, "Камера <1> & \"A\"");
    EXPECT_TRUE(s.ReadString("item", text, sizeof text));
    EXPECT_STREQ(text, "line\nnext");

    // Filled beforehand to show that reading merges into the map: "a" is overwritten, "b" is
    // added, and "c" ends with the value it had.
    XmlAttributeMap attributes = {{"a", "old"}, {"c", "3"}};
    ASSERT_TRUE(s.FindElement("device"));
    EXPECT_TRUE(s.ReadAttributes("attributes", attributes));
    EXPECT_EQ(attributes, (XmlAttributeMap{{"a", "1"}, {"b", "2"}, {"c", "3"}}));
    // Leaves the element entered by FindElement; the search for "lens" then goes on behind it.
    s.SkipElement();

    float transform[16] = {};
    ASSERT_TRUE(s.FindElement("lens"));
    EXPECT_TRUE(s.ReadFloats("transform", transform));
    const float expected[16] = {1, 0, 0, 0.1f, 0, 1, 0, -2.5f, 0, 0, 1, 3.3f, 1e-7f, 0, 1e10f, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(transform[i], expected[i]) << "m" << i;
    s.SkipElement();

    int cols = 0;
    int rows = 0;
    ASSERT_TRUE(s.FindElement("correction"));
    EXPECT_TRUE(s.ReadInt("cols", cols));
    EXPECT_TRUE(s.ReadInt("rows", rows));
    EXPECT_EQ(cols, 3);
    EXPECT_EQ(rows, 2);
    const float cells[6] = {1, -0.5f, 0, 1e-5f, 3.14159265358979f, 100};
    for (int i = 0; i < 6; ++i) {
        // Cells are named by row and column and stored row by row: with 3 columns, i = 4 gives
        // "m_1_1".
        const std::string name = "m_" + std::to_string(i / 3) + "_" + std::to_string(i % 3);
        EXPECT_TRUE(s.ReadFloat(name.c_str(), number)) << name;
        EXPECT_EQ(number, cells[i]) << name;
    }
    s.SkipElement();

    XmlItemList items;
    // Two lists are named "points", so the value "marked" is needed to tell them apart.
    EXPECT_TRUE(s.ReadItems("points", "marked", items));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items.front().name, "x");
    EXPECT_EQ(items.front().value, "1");
    EXPECT_FALSE(items.front().isItem);
    EXPECT_EQ(items.back().name, "y");
    EXPECT_EQ(items.back().value, "two");
    EXPECT_TRUE(items.back().isItem);

    EXPECT_TRUE(s.ReadItems("points", "", items)) << "the list without a value";
    // The same list object is used again, and a size of 1 shows that the two earlier items were
    // replaced and not added to.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items.front().name, "z");
}

class XmlSerializerFileTest : public ::testing::Test
{
protected:
    // Opens a file of the given bytes for reading.
    void OpenBytes(const std::string& bytes)
    {
        velmoratest::WriteBytes(m_dir.File("in.xml"), bytes);
        // ASSERT_TRUE needs a void function and leaves just this helper, not the test that called
        // it.
        ASSERT_TRUE(m_serializer.Open(m_dir.File("in.xml").c_str(), XmlSerializer::Read));
    }

    velmoratest::TempDir m_dir;
    // Declared after the folder and so destroyed before it, which ends the use of the file first.
    XmlSerializer m_serializer;
};

TEST_F(XmlSerializerFileTest, ValuesMustBeReadInWrittenOrder)
{
    OpenBytes("<r><A value=\"1\"/><B value=\"2\"/><C value=\"3\"/></r>");
    int value = 0;
    ASSERT_TRUE(m_serializer.FindElement("r"));
    // The next element is A, and a read does not jump ahead to a later name, so asking for C
    // fails.
    EXPECT_FALSE(m_serializer.ReadInt("C", value));
    EXPECT_EQ(value, 0);
}

TEST_F(XmlSerializerFileTest, StringLongerThanTheAreaIsRefused)
{
    // "Жук!" is 7 UTF-8 bytes: it needs an area of 8.
    OpenBytes("<r><s value=\"Жук!\"/><t value=\"Жук!\"/></r>");
    ASSERT_TRUE(m_serializer.FindElement("r"));
    char area[16];
    // The filler shows which bytes a call has touched.
    std::memset(area, 'x', sizeof area);
    // An area of 7 has no room for the terminator. The text is refused as a whole and the area
    // becomes an empty string, not a cut one that could end in the middle of a letter.
    EXPECT_FALSE(m_serializer.ReadString("s", area, 7));
    EXPECT_EQ(area[0], '\0');
    EXPECT_EQ(area[1], 'x') << "nothing written past the refused text's terminator";
    EXPECT_EQ(area[7], 'x');

    // Reading does not go backwards, so a second serializer starts again at the beginning of the
    // same file.
    XmlSerializer again;
    ASSERT_TRUE(again.Open(m_dir.File("in.xml").c_str(), XmlSerializer::Read));
    ASSERT_TRUE(again.FindElement("r"));
    std::memset(area, 'x', sizeof area);
    EXPECT_TRUE(again.ReadString("s", area, 8));
    EXPECT_STREQ(area, "Жук!");
    EXPECT_EQ(area[8], 'x');
    // With a size of 0 not even the terminator may be written.
    EXPECT_FALSE(again.ReadString("t", area, 0));
}

TEST_F(XmlSerializerFileTest, ConversionRules)
{
    OpenBytes("<r><none/><i value=\"12x\"/></r>");
    ASSERT_TRUE(m_serializer.FindElement("r"));
    // Starts at 42 so that a value left alone can be told from one set to 0.
    int value = 42;
    EXPECT_TRUE(m_serializer.ReadInt("none", value)) << "no value attribute reads as success";
    EXPECT_EQ(value, 42);
    m_serializer.SkipElement();
    // "12x" is not cut down to 12. Unlike the missing attribute above, a bad text does overwrite
    // the variable.
    EXPECT_FALSE(m_serializer.ReadInt("i", value));
    EXPECT_EQ(value, 0) << "a text that is not a number gives 0";
}

TEST_F(XmlSerializerFileTest, FloatBlockNeedsEveryChildValue)
{
    std::string block = "<r><t>";
    for (int i = 0; i < 16; ++i) {
        // The last of the sixteen children has no value. A single ReadInt takes that as success,
        // but a block does not.
        if (i == 15)
            block += "<m15/>";
        else
            block += "<m" + std::to_string(i) + " value=\"" + std::to_string(i) + "\"/>";
    }
    OpenBytes(block + "</t></r>");
    float values[16] = {};
    ASSERT_TRUE(m_serializer.FindElement("r"));
    EXPECT_FALSE(m_serializer.ReadFloats("t", values));
    // Values read before the failure stay in the array, so after false its contents are partly
    // filled and not to be relied on.
    EXPECT_EQ(values[14], 14.0f);
}

TEST_F(XmlSerializerFileTest, MalformedInputFailsCleanly)
{
    const char* inputs[] = {
        "",
        "<r><a value=\"1\"",             // truncated inside a tag
        "<r><a value=\"1\"/>",           // truncated before the end tag
        "\x01\x02 binary \xff\xfe",      // not XML
        "<r><a value=\"1\"/></x></r>",  // mismatched tags
    };
    for (const char* input : inputs) {
        SCOPED_TRACE(input);
        XmlSerializer s;
        velmoratest::WriteBytes(m_dir.File("bad.xml"), input);
        // Opening succeeds even for an empty or binary file; the content is not judged until
        // something is read.
        ASSERT_TRUE(s.Open(m_dir.File("bad.xml").c_str(), XmlSerializer::Read));
        int value = 0;
        float block[16];
        XmlAttributeMap attributes;
        XmlItemList items;
        // Results for "r" and "a" are left unchecked because some inputs hold a good value before
        // the damage. The calls just have to return, while the "missing" reads have to fail for
        // every input.
        s.FindElement("r");
        s.ReadInt("a", value);
        EXPECT_FALSE(s.ReadFloats("missing", block));
        EXPECT_FALSE(s.ReadAttributes("missing", attributes));
        s.ReadItems("r", "", items);
    }
}

} // namespace
