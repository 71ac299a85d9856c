/*
 * Exercises a file reader that reads ahead into a buffer, so the file's own position can be past
 * the bytes handed out so far. The remaining count includes what still waits in the buffer,
 * whereas the told position does not allow for it. Direct mode does not read ahead, and seeking,
 * reopening and closing drop the buffer so that no stale bytes are served. The fixture gives each
 * test a temporary directory for its files.
 */
#include "Sources/Utils/BinaryStreams/BiReadFileStream.h"
#include "tests/Sources/Utils/BinaryStreams/FileBytes.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

class BiReadFileStreamTest : public ::testing::Test
{
protected:
    velmoratest::TempDir dir;

    std::string MakeFile(const std::string& name, const std::string& bytes)
    {
        const std::string path = dir.File(name);
        filebytes::Write(path, bytes);
        return path;
    }
};

TEST_F(BiReadFileStreamTest, BufferedReadFillsTheBufferAndFailsPastTheEnd)
{
    const std::string path = MakeFile("ten.bin", "0123456789");
    BiReadFileStream in;
    ASSERT_TRUE(in.Open(path.c_str()));
    EXPECT_EQ(in.Size64(), 10);

    char four[4];
    ASSERT_TRUE(in.Read(four, 4));
    EXPECT_EQ(std::string(four, 4), "0123");
    EXPECT_EQ(in.Tell64(), 10) << "the whole file went into the buffer";
    EXPECT_EQ(in.RemainingBytes64(), 6);

    // Seven bytes are asked for and six are left. The call fails but still copies and consumes
    // those six, so a smaller retry would find nothing.
    char seven[7] = {};
    EXPECT_FALSE(in.Read(seven, 7));
    EXPECT_EQ(std::string(seven, 6), "456789") << "the remaining 6 bytes were consumed";
    EXPECT_EQ(in.RemainingBytes64(), 0);
    char one;
    EXPECT_FALSE(in.Read(&one, 1));
}

TEST_F(BiReadFileStreamTest, DirectReadPastTheEndFails)
{
    const std::string path = MakeFile("ten.bin", "0123456789");
    BiReadFileStream in;
    // Direct mode is chosen before the file is opened.
    in.SetDirect(true);
    ASSERT_TRUE(in.Open(path.c_str()));
    char bytes[8];
    ASSERT_TRUE(in.Read(bytes, 8));
    EXPECT_EQ(in.Tell64(), 8) << "direct reads do not read ahead";
    // Only two of the ten bytes are left, so three cannot be served.
    EXPECT_FALSE(in.Read(bytes, 3));
}

TEST_F(BiReadFileStreamTest, MixedSmallAndLargeReadsReturnTheFileInOrder)
{
    const std::string content = filebytes::Pattern(300000, 7);
    const std::string path = MakeFile("pattern.bin", content);
    BiReadFileStream in;
    ASSERT_TRUE(in.Open(path.c_str()));

    // The sizes add up to 300000, the whole file, so the extra byte at the end must fail. They mix
    // tiny reads with ones at, just below and above 65536.
    const std::vector<int> pieces = {10, 100000, 3, 65536, 65535, 1, 60000, 8915};
    std::string got;
    for (int n : pieces) {
        std::string piece(static_cast<std::size_t>(n), '\0');
        ASSERT_TRUE(in.Read(&piece[0], n)) << n;
        got += piece;
    }
    EXPECT_EQ(got, content);
    char extra;
    EXPECT_FALSE(in.Read(&extra, 1));
}

TEST_F(BiReadFileStreamTest, ReopenDoesNotReturnBytesOfThePreviousFile)
{
    const std::string first = MakeFile("a.bin", std::string(100, 'A'));
    const std::string second = MakeFile("b.bin", std::string(100, 'B'));
    BiReadFileStream in;
    ASSERT_TRUE(in.Open(first.c_str()));
    char c;
    // One byte is enough to pull the rest of the first file into the buffer, and none of those 'A'
    // bytes may appear after the second Open.
    ASSERT_TRUE(in.Read(&c, 1));
    ASSERT_TRUE(in.Open(second.c_str()));
    char four[4];
    ASSERT_TRUE(in.Read(four, 4));
    EXPECT_EQ(std::string(four, 4), "BBBB");

    ASSERT_TRUE(in.Close());
    EXPECT_FALSE(in.Read(four, 1)) << "a closed reader serves nothing from its buffer";
    // With no file open there is no position, which is reported as -1.
    EXPECT_EQ(in.Tell64(), -1);
}

TEST_F(BiReadFileStreamTest, SeeksForgetTheBuffer)
{
    const std::string path = MakeFile("digits.bin", "0123456789");
    BiReadFileStream in;
    ASSERT_TRUE(in.Open(path.c_str()));
    char c;
    // This read buffers all ten bytes. If the seek kept them, the next read would give '1' instead
    // of '5'.
    ASSERT_TRUE(in.Read(&c, 1));
    ASSERT_TRUE(in.SeekTo32(5));
    ASSERT_TRUE(in.Read(&c, 1));
    EXPECT_EQ(c, '5');
    // Two before the end of ten bytes is offset 8.
    ASSERT_TRUE(in.SeekFromEnd64(-2));
    ASSERT_TRUE(in.Read(&c, 1));
    EXPECT_EQ(c, '8');
    ASSERT_TRUE(in.Seek32(3, 7)) << "an unknown origin counts as the start";
    ASSERT_TRUE(in.Read(&c, 1));
    EXPECT_EQ(c, '3');
    // From the current position means the file's own, which the buffer has
    // already moved to the end here.
    ASSERT_TRUE(in.SeekFromCurrent32(-1));
    // The file's position is 10, so one back is offset 9. Counted from the last byte served it
    // would have been 4 - 1 = 3.
    ASSERT_TRUE(in.Read(&c, 1));
    EXPECT_EQ(c, '9');
    // A target before the start of the file is refused.
    EXPECT_FALSE(in.SeekTo64(-1));
}

TEST_F(BiReadFileStreamTest, OpensStoredFormPathsAndRefusesWhatIsNoFile)
{
    const std::string folder = dir.File("sub");
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    filebytes::Write(folder + "/data.bin", "xyz");

    BiReadFileStream in;
    // The stored form separates folders with backslashes, and Open must still find the file on a
    // system that uses slashes.
    const std::string stored = dir.Path() + "\\sub\\data.bin";
    ASSERT_TRUE(in.Open(stored.c_str()));
    char bytes[3];
    ASSERT_TRUE(in.Read(bytes, 3));
    EXPECT_EQ(std::string(bytes, 3), "xyz");

    EXPECT_FALSE(in.Open(dir.File("missing.bin").c_str()));
    // POSIX lets a folder be opened for reading, so the reader has to tell it apart from a file.
    EXPECT_FALSE(in.Open(folder.c_str()));
    EXPECT_FALSE(in.Open(BiString()));
}

TEST_F(BiReadFileStreamTest, ReadsBufferedBeyondTwoGiB)
{
    // A sparse file of 2.5 GiB with markers past the 2 GiB line and at the end.
    const std::string path = dir.File("large.bin");
    // The LL suffix makes the arithmetic 64-bit: the size is 2684354560, beyond the 2147483647
    // that a signed 32-bit offset can hold.
    const int64_t size = (5LL << 30) / 2;
    const int64_t markerAt = (2LL << 30) + 1000;
    {
        const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        // This sets the size without writing any data, so the file takes little disk space where
        // sparse files are supported.
        ASSERT_EQ(::ftruncate(fd, size), 0);
        ASSERT_EQ(::pwrite(fd, "MARKER", 6, markerAt), 6);
        ASSERT_EQ(::pwrite(fd, "END", 3, size - 3), 3);
        ::close(fd);
    }
    BiReadFileStream in;
    ASSERT_TRUE(in.Open(path.c_str()));
    EXPECT_EQ(in.Size64(), size);
    ASSERT_TRUE(in.SeekTo64(markerAt));
    char bytes[6];
    // The marker is read in two parts so that the second can come from the buffer the first one
    // filled, past the 2 GiB line.
    ASSERT_TRUE(in.Read(bytes, 2));
    ASSERT_TRUE(in.Read(bytes + 2, 4));
    EXPECT_EQ(std::string(bytes, 6), "MARKER");
    ASSERT_TRUE(in.SeekFromEnd64(-3));
    ASSERT_TRUE(in.Read(bytes, 3));
    EXPECT_EQ(std::string(bytes, 3), "END");
    // The end marker is the last three bytes, so nothing is left to read.
    EXPECT_FALSE(in.Read(bytes, 1));
}

} // namespace
