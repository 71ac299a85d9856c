/*
 * Exercises StdioFile: its size and position, whole reads, line writes, and the static rename and
 * remove. The size is taken when the file is opened, and ReadAll reads what is left from the
 * current position. Read succeeds only when the full count is there. Once closed, the object
 * refuses reads and seeks but can be opened again.
 */
#include "Sources/Utils/BinaryStreams/StdioFile.h"
#include "tests/Sources/Utils/BinaryStreams/FileBytes.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class StdioFileTest : public ::testing::Test
{
protected:
    velmoratest::TempDir dir;
};

TEST_F(StdioFileTest, TakesTheSizeAtOpenAndReadsAll)
{
    const std::string path = dir.File("all.bin");
    const std::string content = filebytes::Pattern(1234);
    filebytes::Write(path, content);

    StdioFile file;
    ASSERT_TRUE(file.Open(path.c_str(), StdioFile::ReadMode));
    EXPECT_EQ(file.Size64(), 1234);
    EXPECT_EQ(file.Size32(), 1234);
    EXPECT_EQ(file.Tell64(), 0);
    BiBuffer<unsigned char> buffer;
    ASSERT_TRUE(file.ReadAll(buffer));
    EXPECT_EQ(buffer.Length(), 1234);
    // ReadAll reserves exactly the size of the file, with no room to spare.
    EXPECT_EQ(buffer.Capacity(), 1234);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.Data()), 1234), content);

    EXPECT_FALSE(file.ReadAll(buffer)) << "nothing left at the current position";
    EXPECT_EQ(buffer.Length(), 0);
    EXPECT_TRUE(file.IsEof());
}

TEST_F(StdioFileTest, WholeItemReadsAndWrites)
{
    const std::string path = dir.File("items.bin");
    StdioFile file;
    ASSERT_TRUE(file.Open(path.c_str(), StdioFile::WriteMode));
    EXPECT_EQ(file.Size64(), 0);
    ASSERT_TRUE(file.Write("abcdef", 6));
    ASSERT_TRUE(file.WriteLine("line"));
    ASSERT_TRUE(file.WriteLine(BiString()));
    ASSERT_TRUE(file.Close());
    // Only a line feed is added, and an empty line is that alone: 6 + 5 + 1 = 12 bytes.
    EXPECT_EQ(filebytes::Read(path), "abcdefline\n\n");

    ASSERT_TRUE(file.Open(path.c_str(), StdioFile::ReadMode));
    char bytes[20];
    ASSERT_TRUE(file.Read(bytes, 10));
    EXPECT_FALSE(file.Read(bytes, 3)) << "only 2 bytes remain";
    EXPECT_FALSE(file.Write("x", 1));
    file.Close();
    EXPECT_FALSE(file.Read(bytes, 1));
    EXPECT_FALSE(file.SeekTo32(0));
    // -1 stands for no position, since 0 is a valid one.
    EXPECT_EQ(file.Tell32(), -1);

    EXPECT_FALSE(file.Open(path.c_str(), 2)) << "unknown mode";
    EXPECT_FALSE(file.IsOpen());
}

TEST_F(StdioFileTest, RemovesAndRenamesStoredFormPaths)
{
    const std::string from = dir.File("from.bin");
    filebytes::Write(from, "x");
    // Stored paths use backslashes; both calls accept them as separators, as reading the plain
    // path below shows.
    const std::string storedFrom = dir.Path() + "\\from.bin";
    const std::string storedTo = dir.Path() + "\\to.bin";
    ASSERT_TRUE(StdioFile::Rename(storedFrom.c_str(), storedTo.c_str()));
    EXPECT_EQ(filebytes::Read(dir.File("to.bin")), "x");
    ASSERT_TRUE(StdioFile::Remove(storedTo.c_str()));
    EXPECT_FALSE(StdioFile::Remove(storedTo.c_str()));
    EXPECT_FALSE(StdioFile::Remove(nullptr));
}

} // namespace
