/*
 * Writes typed values, blocks and raw bytes through StdBinaryFile and reads them back, then checks
 * what it refuses. A file is opened in one mode, serves only that direction until Close, and can
 * be opened again afterwards. Values carry no marks, so reads repeat the order and sizes of the
 * writes. Failures come back as false from the call concerned.
 */
#include "Sources/Utils/BinaryStreams/StdBinaryFile.h"
#include "tests/Sources/Utils/BinaryStreams/FileBytes.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <string>

namespace {

class StdBinaryFileTest : public ::testing::Test
{
protected:
    velmoratest::TempDir dir;
    std::string path = dir.File("std.bin");
};

TEST_F(StdBinaryFileTest, WritesAndReadsBack)
{
    {
        StdBinaryFile out;
        ASSERT_TRUE(out.Open(path.c_str(), StdBinaryFile::WriteMode));
        EXPECT_TRUE(out.WriteInt32(-5));
        EXPECT_TRUE(out.WriteFloat(2.5f));
        const short blocks[] = {1, 2, 3};
        EXPECT_TRUE(out.WriteBlocks(blocks, 3, sizeof(short)));
        EXPECT_TRUE(out.WriteBytes("tail", 4));
        EXPECT_TRUE(out.Close());
    }
    EXPECT_EQ(filebytes::Read(path).size(), 4u + 4u + 6u + 4u);

    StdBinaryFile in;
    ASSERT_TRUE(in.Open(path.c_str(), StdBinaryFile::ReadMode));
    int32_t i = 0;
    float f = 0;
    short blocks[3] = {};
    char tail[4];
    ASSERT_TRUE(in.ReadWord(&i));
    ASSERT_TRUE(in.ReadWord(&f));
    ASSERT_TRUE(in.ReadBlocks(blocks, 3, sizeof(short)));
    ASSERT_TRUE(in.ReadBytes(tail, 4));
    EXPECT_EQ(i, -5);
    EXPECT_EQ(f, 2.5f);
    EXPECT_EQ(blocks[2], 3);
    EXPECT_EQ(std::string(tail, 4), "tail");
}

TEST_F(StdBinaryFileTest, ReadsPastTheEndFail)
{
    filebytes::Write(path, "abc");
    StdBinaryFile in;
    ASSERT_TRUE(in.Open(path.c_str(), StdBinaryFile::ReadMode));
    char blocks[4];
    std::memset(blocks, 0, sizeof blocks);
    EXPECT_FALSE(in.ReadBlocks(blocks, 2, 2)) << "4 bytes asked, 3 present";
    // The 3 bytes present are delivered although the call fails, so a false result does not mean
    // an untouched buffer.
    EXPECT_EQ(std::string(blocks, 3), "abc");
    int32_t word;
    EXPECT_FALSE(in.ReadWord(&word));

    // A new file object starts at offset 0, where a word needs 4 bytes and 3 exist. The failed
    // read leaves nothing for the single byte asked next.
    StdBinaryFile shortWord;
    ASSERT_TRUE(shortWord.Open(path.c_str(), StdBinaryFile::ReadMode));
    EXPECT_FALSE(shortWord.ReadWord(&word));
    EXPECT_FALSE(shortWord.ReadBytes(blocks, 1));
}

TEST_F(StdBinaryFileTest, ModesAndOpenRules)
{
    StdBinaryFile file;
    EXPECT_FALSE(file.Open(path.c_str(), StdBinaryFile::NoMode));
    EXPECT_FALSE(file.Open(path.c_str(), 3));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_TRUE(file.Close()) << "nothing was open, nothing lost";

    ASSERT_TRUE(file.Open(path.c_str(), StdBinaryFile::WriteMode));
    EXPECT_FALSE(file.Open(path.c_str(), StdBinaryFile::ReadMode)) << "already open";
    int32_t word;
    EXPECT_FALSE(file.ReadWord(&word)) << "a writing file does not read";
    EXPECT_TRUE(file.WriteInt32(1));
    EXPECT_TRUE(file.Close());

    // The backslash is taken as a path separator: reading back 1 shows that this is the file just
    // written.
    ASSERT_TRUE(file.Open((dir.Path() + "\\std.bin").c_str(), StdBinaryFile::ReadMode));
    EXPECT_EQ(file.GetMode(), StdBinaryFile::ReadMode);
    EXPECT_FALSE(file.WriteInt32(2)) << "a reading file does not write";
    EXPECT_TRUE(file.ReadWord(&word));
    EXPECT_EQ(word, 1);
    file.Close();

    EXPECT_FALSE(file.Open(dir.File("missing.bin").c_str(), StdBinaryFile::ReadMode));
    // On Linux the C library can open a directory for reading, so refusing one takes more than a
    // successful open.
    EXPECT_FALSE(file.Open(dir.Path().c_str(), StdBinaryFile::ReadMode));
}

TEST_F(StdBinaryFileTest, FailedWritesAreReported)
{
    if (::access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "/dev/full is not available";
    StdBinaryFile out;
    ASSERT_TRUE(out.Open("/dev/full", StdBinaryFile::WriteMode));
    // Even 4 bytes fail at once here, so the write does not wait in a buffer until Close.
    EXPECT_FALSE(out.WriteInt32(1));
}

} // namespace
