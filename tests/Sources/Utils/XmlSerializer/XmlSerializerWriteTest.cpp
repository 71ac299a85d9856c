/*
 * Writes XML files and compares them with the expected text byte for byte, line breaks and
 * indentation included. Begin calls nest, and each element is closed by EndElement or, at the
 * latest, when the serializer is destroyed. A file is read back once its serializer has been
 * closed, reset or destroyed.
 */
#include "Sources/Utils/XmlSerializer/XmlSerializer.h"

#include "tests/Sources/Utils/XmlSerializer/CommaDecimalLocale.h"
#include "tests/Sources/Utils/XmlSerializer/XmlTestFiles.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using velmoratest::ReadBytes;

// Opens a new file, lets the given function write into it, closes it and returns its bytes. It
// takes a plain function pointer, so a lambda passed here cannot capture anything.
std::string WriteDocument(const std::string& path, void (*write)(XmlSerializer&))
{
    {
        XmlSerializer s;
        // EXPECT and not ASSERT, because ASSERT macros return without a value and this function
        // returns a string.
        EXPECT_TRUE(s.Open(path.c_str(), XmlSerializer::WriteNew));
        write(s);
        EXPECT_TRUE(s.Close());
    }
    return ReadBytes(path);
}

TEST(XmlSerializerWriteTest, FileFormMatchesFixtureByteForByte)
{
    velmoratest::TempDir dir;
    const std::string expected = ReadBytes(velmoratest::XmlFixture("every_value.xml"));
    // An unreadable fixture must not pass by being equal to an output that is empty as well.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(WriteDocument(dir.File("out.xml"), velmoratest::WriteEveryValue), expected);
}

TEST(XmlSerializerWriteTest, NumbersIgnoreACommaDecimalLocale)
{
    // Declared first, so the comma locale stays set for the writing as well as for the reading
    // further down.
    velmoratest::CommaDecimalLocale comma;
    if (!comma.Active())
        GTEST_SKIP() << "no locale with a decimal comma could be set or compiled";
    velmoratest::TempDir dir;
    // With the process locale in use, 0.1 would be written as "0,1" and differ from the fixture.
    EXPECT_EQ(WriteDocument(dir.File("out.xml"), velmoratest::WriteEveryValue),
              ReadBytes(velmoratest::XmlFixture("every_value.xml")));

    XmlSerializer s;
    ASSERT_TRUE(s.Open(dir.File("out.xml").c_str(), XmlSerializer::Read));
    ASSERT_TRUE(s.FindElement("deviceCalibration"));
    int count = 0;
    char timestamp[32];
    float scale = 0;
    EXPECT_TRUE(s.ReadInt("count", count));
    EXPECT_TRUE(s.ReadString("timestamp", timestamp, sizeof timestamp));
    EXPECT_TRUE(s.ReadFloat("scale", scale));
    // Under a comma locale a plain strtod would stop at the point of "0.1" and give 0.
    EXPECT_EQ(scale, 0.1f);
}

TEST(XmlSerializerWriteTest, UnendedElementsAreClosedWhenDestroyed)
{
    velmoratest::TempDir dir;
    const std::string path = dir.File("open.xml");
    {
        XmlSerializer s;
        ASSERT_TRUE(s.Open(path.c_str(), XmlSerializer::WriteNew));
        s.BeginElement("root");
        s.BeginElementWithInt("child", 4);
        s.WriteInt("v", 1);
        s.EndElement();
        // "second" and "root" are still open when the block ends. The destructor closes the inner
        // one first: "second" has no content and becomes a short tag, and "root" gets its end tag.
        s.BeginElement("second");
    }
    EXPECT_EQ(ReadBytes(path), "\r\n"
                               "<root>\r\n"
                               "    <child value=\"4\">\r\n"
                               "        <v value=\"1\"/>\r\n"
                               "    </child>\r\n"
                               "    <second/>\r\n"
                               "</root>");
}

TEST(XmlSerializerWriteTest, NewFileReplacesAndAppendExtends)
{
    velmoratest::TempDir dir;
    const std::string path = dir.File("config.xml");
    // The filler is longer than the new text, so bytes left over from the old file would show up
    // behind it.
    velmoratest::WriteBytes(path, std::string(4096, 'x'));

    // The serializer is destroyed at the end of each call, which finishes the file before it is
    // read.
    auto writeOne = [&path](int mode, const char* name) {
        XmlSerializer s;
        ASSERT_TRUE(s.Open(path.c_str(), mode));
        s.WriteInt(name, 1);
    };
    writeOne(XmlSerializer::WriteNew, "a");
    EXPECT_EQ(ReadBytes(path), "\r\n<a value=\"1\"/>");
    // The line break stands before an element and not after it, so appended text starts on its own
    // line.
    writeOne(XmlSerializer::WriteAppend, "b");
    EXPECT_EQ(ReadBytes(path), "\r\n<a value=\"1\"/>\r\n<b value=\"1\"/>");
}

TEST(XmlSerializerWriteTest, OpenRefusesBadRequests)
{
    velmoratest::TempDir dir;
    const std::string path = dir.File("x.xml");
    // One object serves the whole test: a refused Open has to leave it closed and fit for the
    // valid Open further down.
    XmlSerializer s;
    EXPECT_FALSE(s.Open(path.c_str(), XmlSerializer::NotOpened));
    EXPECT_FALSE(s.Open(path.c_str(), 4));
    EXPECT_FALSE(s.Open(nullptr, XmlSerializer::WriteNew));
    EXPECT_FALSE(s.Open(path.c_str(), XmlSerializer::Read)) << "missing file";
    // Open does not create missing folders.
    EXPECT_FALSE(s.Open(dir.File("no/such/folder.xml").c_str(), XmlSerializer::WriteNew));
    EXPECT_FALSE(s.IsOpen());

    // Not open: writes leave no trace.
    s.WriteInt("ignored", 1);
    XmlItemList items = {{"kept", "1", false}};
    s.WriteItems(items);
    // A write without an open file also leaves the caller's list as it was.
    EXPECT_EQ(items.size(), 1u);

    ASSERT_TRUE(s.Open(path.c_str(), XmlSerializer::WriteNew));
    // The refused second Open keeps the first file in place, and the value 5 written below still
    // lands in it.
    EXPECT_FALSE(s.Open(path.c_str(), XmlSerializer::WriteNew)) << "already open";
    int value = 0;
    EXPECT_FALSE(s.ReadInt("a", value)) << "reads need the reading mode";
    s.EndElement(); // nothing begun: no stray end tag
    s.WriteInt("a", 5);
    // Reset closes the file, and the refused calls in between have left nothing in it.
    s.Reset();
    EXPECT_FALSE(s.IsOpen());
    EXPECT_EQ(ReadBytes(path), "\r\n<a value=\"5\"/>");
}

TEST(XmlSerializerWriteTest, AbsoluteFolderFitsOrFails)
{
    velmoratest::TempDir dir;
    const std::string path = dir.File("f.xml");
    XmlSerializer s;
    char folder[512];
    EXPECT_FALSE(s.AbsoluteFolder(folder, sizeof folder)) << "no file";
    ASSERT_TRUE(s.Open(path.c_str(), XmlSerializer::WriteNew));
    ASSERT_TRUE(s.AbsoluteFolder(folder, sizeof folder));
    EXPECT_EQ(std::string(folder), dir.Path());
    // Filled with "abc" so that the emptied first character can be seen; 4 bytes hold three
    // characters and the terminator, too few for the path.
    char small[4] = "abc";
    EXPECT_FALSE(s.AbsoluteFolder(small, sizeof small));
    EXPECT_EQ(small[0], '\0');
}

} // namespace
