/*
 * Drives BiWriteFileStream through its buffered and direct paths and compares the resulting file
 * with the bytes handed in. Small writes wait in the stream as pending bytes; a write that does
 * not fit, direct mode, seeking, reopening, closing and destruction bring them to the file.
 * PendingBytes and Tell64 are read together, since the position counts only what has left the
 * buffer. The last test uses a device that refuses data to see which call reports the loss.
 */
#include "Sources/Utils/BinaryStreams/BiWriteFileStream.h"
#include "tests/Sources/Utils/BinaryStreams/FileBytes.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

namespace {

class BiWriteFileStreamTest : public ::testing::Test
{
protected:
    velmoratest::TempDir dir;
    std::string path = dir.File("out.bin");
};

TEST_F(BiWriteFileStreamTest, LargeWriteToAFreshWriterGoesStraightToTheFile)
{
    const std::string content = filebytes::Pattern(70000);
    BiWriteFileStream out;
    ASSERT_TRUE(out.Open(path.c_str()));
    ASSERT_TRUE(out.Write(content.data(), 70000));
    EXPECT_EQ(out.PendingBytes(), 0);
    EXPECT_EQ(out.Tell64(), 70000);
    ASSERT_TRUE(out.Close());
    EXPECT_EQ(filebytes::Read(path), content);
}

TEST_F(BiWriteFileStreamTest, WriteThatDoesNotFitFlushesThePendingBytesFirst)
{
    const std::string first = filebytes::Pattern(65500, 1);
    const std::string second = filebytes::Pattern(100, 2);
    BiWriteFileStream out;
    ASSERT_TRUE(out.Open(path.c_str()));
    ASSERT_TRUE(out.Write(first.data(), 65500));
    // 65500 bytes still fit and wait; 65500 + 100 = 65600 do not, so the next write first sends
    // out the 65500 and then keeps its own 100.
    EXPECT_EQ(out.PendingBytes(), 65500);
    EXPECT_EQ(out.Tell64(), 0) << "the file lags by the pending bytes";

    ASSERT_TRUE(out.Write(second.data(), 100));
    EXPECT_EQ(out.Tell64(), 65500);
    EXPECT_EQ(out.PendingBytes(), 100);

    ASSERT_TRUE(out.Write(second.data(), 36)); // exactly fills the buffer
    EXPECT_EQ(out.PendingBytes(), 136);
    ASSERT_TRUE(out.Close());
    EXPECT_EQ(filebytes::Read(path), first + second + second.substr(0, 36));
}

TEST_F(BiWriteFileStreamTest, DirectModeKeepsTheOrderOfPendingBytes)
{
    BiWriteFileStream out;
    ASSERT_TRUE(out.Open(path.c_str()));
    ASSERT_TRUE(out.Write("ab", 2));
    out.SetDirect(true);
    ASSERT_TRUE(out.Write("cd", 2));
    // The pending ab has to reach the file ahead of the direct cd, which makes the position 2 + 2
    // = 4.
    EXPECT_EQ(out.Tell64(), 4);
    out.SetDirect(false);
    ASSERT_TRUE(out.Write("ef", 2));
    ASSERT_TRUE(out.Close());
    EXPECT_TRUE(out.IsDirect() == false);
    EXPECT_EQ(filebytes::Read(path), "abcdef");
}

TEST_F(BiWriteFileStreamTest, SeekFlushesThenMoves)
{
    BiWriteFileStream out;
    ASSERT_TRUE(out.Open(path.c_str()));
    ASSERT_TRUE(out.Write("abcd", 4));
    // abcd must be in the file before the move, so that X replaces the b at offset 1. The seek to
    // the end then lets e follow d instead of overwriting c.
    ASSERT_TRUE(out.SeekTo32(1));
    ASSERT_TRUE(out.Write("X", 1));
    ASSERT_TRUE(out.SeekFromEnd64(0));
    ASSERT_TRUE(out.Write("e", 1));
    ASSERT_TRUE(out.Close());
    EXPECT_EQ(filebytes::Read(path), "aXcde");
}

TEST_F(BiWriteFileStreamTest, OpenTruncatesAndFinishesThePreviousFile)
{
    filebytes::Write(path, "old content that is longer");
    const std::string next = dir.File("next.bin");
    BiWriteFileStream out;
    ASSERT_TRUE(out.Open(path.c_str()));
    ASSERT_TRUE(out.Write("new", 3));
    ASSERT_TRUE(out.Open(next.c_str()));
    // The first file was not closed by hand, so the second Open must have written out its pending
    // bytes.
    EXPECT_EQ(filebytes::Read(path), "new");
    {
        BiWriteFileStream scoped;
        ASSERT_TRUE(scoped.Open(next.c_str()));
        scoped.WriteInt32(7);
    }
    EXPECT_EQ(filebytes::Read(next), std::string("\x07\x00\x00\x00", 4)) << "the destructor flushes";
}

TEST_F(BiWriteFileStreamTest, AClosedWriterRefusesWrites)
{
    BiWriteFileStream out;
    EXPECT_FALSE(out.Write("a", 1));
    EXPECT_TRUE(out.Close()) << "closing what was never opened loses nothing";
    EXPECT_EQ(out.Tell64(), -1);
}

TEST_F(BiWriteFileStreamTest, FailedFlushAndCloseAreReported)
{
    // On Linux /dev/full can be opened but fails writes as if the disk were full.
    if (::access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "/dev/full is not available";
    BiWriteFileStream out;
    ASSERT_TRUE(out.Open("/dev/full"));
    ASSERT_TRUE(out.Write("0123456789", 10)); // only pending so far
    // The failed flush drops the 10 bytes, so a later call does not try them again.
    EXPECT_FALSE(out.Flush());
    EXPECT_EQ(out.PendingBytes(), 0);

    ASSERT_TRUE(out.Write("0123456789", 10));
    EXPECT_FALSE(out.Close());

    ASSERT_TRUE(out.Open("/dev/full"));
    const std::string big = filebytes::Pattern(70000);
    EXPECT_FALSE(out.Write(big.data(), 70000));
    // A small direct write waits in the C runtime's buffer; closing reports it.
    out.SetDirect(true);
    EXPECT_TRUE(out.Write(big.data(), 10));
    EXPECT_FALSE(out.Close());
}

} // namespace
