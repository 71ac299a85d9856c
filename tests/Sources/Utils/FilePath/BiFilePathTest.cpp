#include "Sources/Utils/FilePath/BiFilePath.h"

#include "Sources/Utils/Threads/TimestampName.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <regex>
#include <string>

namespace {

std::string S(const BiString& text)
{
    return text.CStr();
}

struct SplitCase
{
    const char* input;
    const char* full;
    const char* folder;
    const char* fileName;
    const char* baseName;
    const char* extension;
};

TEST(BiFilePath, SplitsIntoFolderNameBaseAndExtension)
{
    const SplitCase cases[] = {
        {"Shots\\", "Shots\\", "Shots", "", "", ""},
        {"C:/data/file.rbv", "C:\\data\\file.rbv", "C:\\data", "file.rbv", "file", "rbv"},
        {"a/b\\c", "a\\b\\c", "a\\b", "c", "c", ""},
        {"dir.v2\\readme", "dir.v2\\readme", "dir.v2", "readme", "readme", ""},
        {"a\\b.tar.gz", "a\\b.tar.gz", "a", "b.tar.gz", "b.tar", "gz"},
        {"x..y", "x..y", "", "x..y", "x.", "y"},
        {"a\\..\\b", "a\\..\\b", "a\\..", "b", "b", ""},
        {"file.", "file.", "", "file", "file", ""},
        {".rbv", ".rbv", "", ".rbv", "", "rbv"},
        {"\\root.txt", "\\root.txt", "", "root.txt", "root", "txt"},
        {"name", "name", "", "name", "name", ""},
        {"", "", "", "", "", ""},
    };
    for (const SplitCase& c : cases) {
        const BiFilePath path(c.input);
        SCOPED_TRACE(c.input);
        EXPECT_EQ(S(path.Full()), c.full);
        EXPECT_EQ(S(path.Folder()), c.folder);
        EXPECT_EQ(S(path.FileName()), c.fileName);
        EXPECT_EQ(S(path.BaseName()), c.baseName);
        EXPECT_EQ(S(path.Extension()), c.extension);
    }
}

struct JoinCase
{
    const char* left;
    const char* right;
    const char* joined;
};

TEST(BiFilePath, JoinsWithExactlyOneSeparator)
{
    const JoinCase cases[] = {
        {"Shots\\", "name", "Shots\\name"},
        {"Shots", "name", "Shots\\name"},
        {"Shots", "b/c.txt", "Shots\\b\\c.txt"},
        {"Shots\\name", ".rbv", "Shots\\name.rbv"},
        {"Shots", ".rbv", "Shots.rbv"},
        {"", "name.txt", "name.txt"},
        {"a\\\\", "b", "a\\\\b"},
    };
    for (const JoinCase& c : cases) {
        BiFilePath path(c.left);
        path.Append(BiFilePath(c.right));
        EXPECT_EQ(S(path.Full()), c.joined) << c.left << " + " << c.right;
    }

    BiFilePath joined("video");
    joined.Append(BiFilePath("take.mp4"));
    EXPECT_EQ(S(joined.Folder()), "video") << "the result is split again";
    EXPECT_EQ(S(joined.Extension()), "mp4");
}

TEST(BiFilePath, SetExtensionReplacesOnlyTheExtension)
{
    const JoinCase cases[] = {
        {"a\\b.txt", "rbv", "a\\b.rbv"},
        {"a\\b", "rbv", "a\\b.rbv"},
        {"b.txt", "rbv", "b.rbv"},
        {"\\b.txt", "rbv", "\\b.rbv"},
        {"a.d\\b.tar.gz", "zip", "a.d\\b.tar.zip"},
        {"a\\b.txt", "", "a\\b"},
        {"Shots\\", "rbv", "Shots\\.rbv"},
    };
    for (const JoinCase& c : cases) {
        BiFilePath path(c.left);
        path.SetExtension(c.right);
        EXPECT_EQ(S(path.Full()), c.joined) << c.left << " with " << c.right;
    }
}

TEST(BiFilePath, TrailingSeparators)
{
    EXPECT_EQ(S(BiFilePath("a\\b\\\\\\").WithTrailingSeparator().Full()), "a\\b\\");
    EXPECT_EQ(S(BiFilePath("a/b").WithTrailingSeparator().Full()), "a\\b\\");

    BiFilePath path("x\\y");
    path.AddTrailingSeparator();
    path.AddTrailingSeparator();
    EXPECT_EQ(S(path.Full()), "x\\y\\");
    EXPECT_EQ(S(path.Folder()), "x\\y");
    EXPECT_TRUE(path.BaseName().IsEmpty());
    path.RemoveTrailingSeparators();
    EXPECT_EQ(S(path.Full()), "x\\y");
    EXPECT_EQ(S(path.BaseName()), "y");

    EXPECT_EQ(S(BiFilePath::FromTextWithoutTrailingSeparators("x/y//").Full()), "x\\y");
    EXPECT_TRUE(BiFilePath::FromTextWithoutTrailingSeparators("\\\\").Full().IsEmpty());

    EXPECT_TRUE(BiFilePath::EndsWithSeparator("a\\"));
    EXPECT_FALSE(BiFilePath::EndsWithSeparator("a/"));
    EXPECT_FALSE(BiFilePath::EndsWithSeparator(""));
}

TEST(BiFilePath, CharacterHelpers)
{
    EXPECT_EQ(BiFilePath::Separator(), '\\');
    EXPECT_EQ(BiFilePath::ExtensionMark(), '.');
    BiString text("a/b/c");
    BiFilePath::ToBackslashes(text);
    EXPECT_EQ(S(text), "a\\b\\c");
    BiFilePath::ReplaceChar(text, '\\', '-');
    EXPECT_EQ(S(text), "a-b-c");
    BiString empty;
    BiFilePath::ToBackslashes(empty);
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(BiFilePath, NewTimestampedNamesAFileInTheFolder)
{
    const std::string before = TimestampName(QStringLiteral("_")).toStdString();
    const BiFilePath path = BiFilePath::NewTimestamped("Shots\\", "rbv");
    const std::string after = TimestampName(QStringLiteral("_")).toStdString();

    EXPECT_TRUE(std::regex_match(S(path.Full()), std::regex(R"(Shots\\\d{6}_\d{6}\.rbv)"))) << S(path.Full());
    EXPECT_EQ(S(path.Folder()), "Shots");
    EXPECT_EQ(S(path.Extension()), "rbv");
    const std::string base = S(path.BaseName());
    EXPECT_TRUE(base == before || base == after) << base;

    const BiFilePath noSeparator = BiFilePath::NewTimestamped("Shots", "rbv");
    EXPECT_EQ(S(noSeparator.Folder()), "Shots");
    const BiFilePath nested = BiFilePath::NewTimestamped("rec/Shots", "rbv");
    EXPECT_EQ(S(nested.Folder()), "rec\\Shots");
    const BiFilePath bare = BiFilePath::NewTimestamped("", "rbv");
    EXPECT_TRUE(bare.Folder().IsEmpty()) << "no folder means no leading separator";
    EXPECT_EQ(bare.FileName().CharCount(), 17);
}

} // namespace
