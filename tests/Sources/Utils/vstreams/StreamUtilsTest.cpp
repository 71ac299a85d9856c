#include "Sources/Utils/vstreams/FileUtils.h"
#include "Sources/Utils/vstreams/MemoryStreams.h"
#include "Sources/Utils/vstreams/OpenMode.h"
#include "Sources/Utils/vstreams/QtStreams.h"
#include "Sources/Utils/vstreams/StreamUtils.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <numeric>

using namespace vstreams;

namespace {

std::vector<char> Counting(size_t size)
{
    std::vector<char> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i);
    return bytes;
}

// Counts the writes it receives.
class CountingStream : public IStream
{
public:
    bool Open() override { return true; }
    bool IsOpen() override { return true; }
    void Close() override {}
    int64_t Write(const char*, int64_t count) override
    {
        writes.push_back(count);
        size += count;
        return count;
    }
    int64_t Read(char*, int64_t) override { return -1; }
    int64_t Position() override { return size; }
    int64_t Seek(int64_t) override { return -1; }
    int64_t Size() override { return size; }
    std::vector<int64_t> writes;
    int64_t size = 0;
};

} // namespace

TEST(StreamChecksTest, AnswerForEmptyClosedAndOpenStreams)
{
    std::vector<char> empty;
    std::vector<char> three(3);
    EXPECT_FALSE(StreamHasData(nullptr));
    EXPECT_FALSE(StreamHasData(MakeVectorStream(&empty)));
    EXPECT_TRUE(StreamHasData(MakeVectorStream(&three)));
    EXPECT_TRUE(IsPositionInside(MakeVectorStream(&three), 2));
    EXPECT_FALSE(IsPositionInside(MakeVectorStream(&three), 3));
    EXPECT_FALSE(IsPositionInside(MakeVectorStream(&three), -1));
    auto closed = MakeVectorStream(&three);
    closed->Close();
    EXPECT_FALSE(IsStreamOpen(closed));
}

TEST(RangeReadTest, ReadRangeClipsAtTheEnd)
{
    std::vector<char> bytes = Counting(95);
    auto stream = MakeVectorStream(&bytes);
    const auto tail = ReadRange(stream, 100, 90);
    ASSERT_EQ(tail.size(), 5u);
    EXPECT_EQ(tail[0], 90);
    EXPECT_EQ(stream->Position(), 95);
    EXPECT_TRUE(ReadRange(stream, 100, 95).empty());
    EXPECT_TRUE(ReadRange(stream, 100, 200).empty());
}

TEST(RangeReadTest, ReadRangeOnAFileNeverTrustsTheLengthPastTheEnd)
{
    velmoratest::TempDir dir;
    std::ofstream(dir.File("f.bin")) << "abc";
    auto file = OpenFileStream(dir.File("f.bin"), OpenMode::Read);
    // A file can seek past its end; the length must still be bounded.
    EXPECT_TRUE(ReadRange(file, int64_t(1) << 60, 5).empty());
    EXPECT_EQ(ReadRange(file, int64_t(1) << 60, 1).size(), 2u);
}

TEST(RangeReadTest, ReadAtIsExactAndRestoresThePosition)
{
    std::vector<char> bytes = Counting(95);
    auto stream = MakeVectorStream(&bytes);
    stream->Seek(7);
    EXPECT_TRUE(ReadAt(stream, 90, 10).empty());
    const auto middle = ReadAt(stream, 80, 10);
    ASSERT_EQ(middle.size(), 10u);
    EXPECT_EQ(middle[0], 80);
    EXPECT_EQ(middle[9], 89);
    EXPECT_EQ(stream->Position(), 7);
    EXPECT_TRUE(ReadAt(stream, 80, 0).empty());
    EXPECT_TRUE(ReadAt(stream, 80, int64_t(1) << 62).empty());
}

TEST(CopyTest, CopyRangeUsesChunksAndPutsTheSourceBack)
{
    const size_t size = 3 * 1048576 + 1;
    std::vector<char> bytes = Counting(size + 10);
    auto source = MakeVectorStream(&bytes);
    source->Seek(3);
    auto destination = std::make_shared<CountingStream>();
    ASSERT_TRUE(CopyRange(source, 10, static_cast<int64_t>(size), destination, DefaultCopyChunk));
    EXPECT_EQ(destination->writes, (std::vector<int64_t>{1048576, 1048576, 1048576, 1}));
    EXPECT_EQ(source->Position(), 3);
}

TEST(CopyTest, CopyRangeOutsideTheSourceCopiesNothing)
{
    auto array = std::make_shared<QByteArray>("abc");
    auto source = MakeMemoryStream(array);
    std::vector<char> to;
    auto destination = MakeVectorStream(&to);
    for (const auto& range : {std::pair<int64_t, int64_t>{1900000000, 1}, {4, 0}, {-1, 1}, {2, 2},
                              {1, int64_t(1) << 62}}) {
        EXPECT_FALSE(CopyRange(source, range.first, range.second, destination, DefaultCopyChunk)) << range.first;
    }
    EXPECT_EQ(array->size(), 3);
    EXPECT_TRUE(to.empty());
    ASSERT_TRUE(CopyRange(source, 1, 2, destination, DefaultCopyChunk));
    EXPECT_EQ(to, std::vector<char>({'b', 'c'}));
}

TEST(CopyTest, CopyBytesCopiesFromCurrentPositions)
{
    std::vector<char> from = Counting(10);
    std::vector<char> to;
    auto source = MakeVectorStream(&from);
    auto destination = MakeVectorStream(&to);
    source->Seek(4);
    EXPECT_TRUE(CopyBytes(source, 0, destination, 4));
    EXPECT_TRUE(to.empty());
    ASSERT_TRUE(CopyBytes(source, 5, destination, 2));
    EXPECT_EQ(to, std::vector<char>({4, 5, 6, 7, 8}));
    EXPECT_FALSE(CopyBytes(source, 5, destination, 2)); // only one byte left
    EXPECT_FALSE(CopyBytes(source, 1, destination, 0));
}

TEST(StringTransferTest, ReadStringNAndWriteStringBytes)
{
    std::vector<char> bytes;
    auto stream = MakeVectorStream(&bytes);
    EXPECT_TRUE(WriteStringBytes("abcdef", stream));
    EXPECT_FALSE(WriteStringBytes("", stream));
    stream->Seek(1);
    std::string target;
    ASSERT_TRUE(ReadStringN(stream, 3, target));
    EXPECT_EQ(target, "bcd");
    EXPECT_FALSE(ReadStringN(stream, int64_t(1) << 60, target));
}

TEST(FileUtilsTest, PathsDirectoriesAndRenames)
{
    velmoratest::TempDir dir;
    const std::string folder = dir.File("a/b");
    EXPECT_TRUE(MakeDirectory(folder, false));
    EXPECT_FALSE(MakeDirectory(folder, true));
    EXPECT_TRUE(MakeDirectory(folder, false));
    EXPECT_TRUE(DirectoryExists(folder));

    const std::string file = folder + "/f.txt";
    std::ofstream(file) << "12345";
    EXPECT_TRUE(FileExists(file));
    EXPECT_FALSE(DirectoryExists(file));
    EXPECT_EQ(FileSize(file), 5);
    EXPECT_EQ(FileSize(folder + "/none"), -1);
    EXPECT_EQ(DirectoryOf(file), folder);
    EXPECT_EQ(DirectoryOf("bare.txt"), ".");

    const std::string other = folder + "/g.txt";
    std::ofstream(other) << "x";
    EXPECT_FALSE(RenameFile(file, other));
    EXPECT_EQ(FileSize(file), 5);
    EXPECT_EQ(FileSize(other), 1);
    EXPECT_FALSE(RenameFile(folder + "/none", folder + "/n2"));
    EXPECT_TRUE(RemoveFile(other));
    EXPECT_TRUE(RenameFile(file, other));

    EXPECT_TRUE(RemoveDirectory(dir.File("a")));
    EXPECT_FALSE(RemoveDirectory(dir.File("a")));
}

TEST(FileUtilsTest, SiblingPaths)
{
    EXPECT_EQ(MakeSiblingPath("C:\\out", "D:\\in\\shot.1.jpg", std::string("_small")), "C:/out/shot.1_small.jpg");
    EXPECT_EQ(MakeSiblingPath("C:\\out", "D:\\in\\shot.1.jpg"), "C:/out/shot.1.jpg");
    EXPECT_EQ(MakeSiblingPath("/out", "/in/noext"), "/out/noext.");
    EXPECT_EQ(MakeSiblingPath("/out", "/in/a.png", std::string()), "/out/a.png");
}

TEST(FileUtilsTest, ReadWholeFiles)
{
    velmoratest::TempDir dir;
    const std::string file = dir.File("t.bin");
    {
        std::ofstream out(file, std::ios::binary);
        out.write("ab\0cd", 5);
    }
    EXPECT_EQ(ReadFileText(file), "ab");
    EXPECT_EQ(StdReadFileText(file), "ab");
    EXPECT_EQ(ReadFileBytes(file).size(), 5u);
    EXPECT_EQ(StdReadFileBytes(file).size(), 5u);
    EXPECT_TRUE(ReadFileBytes(dir.File("missing")).empty());
    EXPECT_TRUE(StdRemoveFile(file));
    EXPECT_FALSE(StdRemoveFile(file));
}

TEST(PositionGuardTest, RestoresThePosition)
{
    std::vector<char> bytes(10);
    auto stream = MakeVectorStream(&bytes);
    stream->Seek(4);
    {
        PositionGuard guard(stream);
        stream->Seek(9);
    }
    EXPECT_EQ(stream->Position(), 4);
}
