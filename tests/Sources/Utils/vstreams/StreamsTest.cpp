/*
 * Exercises the streams' shared calling convention: a count or position on success, 0 when nothing
 * could be moved, and -1 for a closed stream or a refused call. Tests drive a stream over a
 * vector, a QByteArray, a Qt device or a file in a temporary directory, then often check the
 * backing storage directly. The backends differ at the edges. A seek past the end stops at the end
 * in memory streams but fails in a window, and an overlong read comes back short from the Qt file
 * stream but moves nothing in the std one.
 */
#include "Sources/Utils/vstreams/MemoryStreams.h"
#include "Sources/Utils/vstreams/OpenMode.h"
#include "Sources/Utils/vstreams/QtStreams.h"
#include "Sources/Utils/vstreams/StdFileStreams.h"
#include "Sources/Utils/vstreams/FileUtils.h"
#include "tests/support/TempDir.h"

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>

#include <fstream>

using namespace vstreams;

namespace {

// The ofstream is a temporary destroyed at the end of the statement, which flushes and closes it,
// so the content is in the file before the function returns.
void WriteFile(const std::string& path, const std::string& content)
{
    std::ofstream(path, std::ios::binary) << content;
}

} // namespace

TEST(OpenModeTest, ConvertsToQtAndStdFlags)
{
    using namespace OpenMode;
    EXPECT_EQ(ToQtOpenMode(0), QIODevice::NotOpen);
    EXPECT_EQ(ToQtOpenMode(Read), QIODevice::ReadOnly);
    EXPECT_EQ(ToQtOpenMode(Write), QIODevice::WriteOnly);
    EXPECT_EQ(ToQtOpenMode(Read | Write | Append), QIODevice::ReadWrite | QIODevice::Append);
    EXPECT_EQ(ToQtOpenMode(Read | Write | Text), QIODevice::ReadWrite | QIODevice::Text);
    EXPECT_EQ(FromQtOpenMode(QIODevice::ReadWrite | QIODevice::Truncate), Read | Write | Truncate);

    using std::ios_base;
    EXPECT_EQ(ToStdOpenMode(0), ios_base::openmode{});
    // Binary is the default in the std mapping and Text is what takes it away, so Read alone
    // carries binary while Read | Text is plain in.
    EXPECT_EQ(ToStdOpenMode(Read), ios_base::in | ios_base::binary);
    EXPECT_EQ(ToStdOpenMode(Write | Truncate), ios_base::out | ios_base::binary | ios_base::trunc);
    // Write alone gains trunc, just as if Truncate had been given. Adding Read drops it, so
    // opening an existing file for both keeps its content.
    EXPECT_EQ(ToStdOpenMode(Write), ios_base::out | ios_base::binary | ios_base::trunc);
    EXPECT_EQ(ToStdOpenMode(Read | Write), ios_base::in | ios_base::out | ios_base::binary);
    EXPECT_EQ(ToStdOpenMode(Read | Write | Append), ios_base::in | ios_base::out | ios_base::binary | ios_base::app);
    // Truncate wins over Append.
    EXPECT_EQ(ToStdOpenMode(Write | Truncate | Append), ios_base::out | ios_base::binary | ios_base::trunc);
    EXPECT_EQ(ToStdOpenMode(Read | Text), ios_base::in);
}

TEST(VectorStreamTest, ReadsWritesAndStopsAtTheEnd)
{
    // The stream works directly on the caller's vector through this pointer, so the vector has to
    // outlive the stream.
    std::vector<char> vector;
    auto stream = MakeVectorStream(&vector);
    ASSERT_TRUE(stream);
    char buffer[8];
    EXPECT_EQ(stream->Size(), 0);
    EXPECT_EQ(stream->Read(buffer, 4), 0);
    EXPECT_EQ(stream->Write("abcd", 4), 4);
    EXPECT_EQ(vector.size(), 4u);
    // A write of zero bytes counts as refused and gives -1, while a read at the end gives 0.
    EXPECT_EQ(stream->Write("x", 0), -1);

    // A target past the end is clamped: 100 on a 4-byte vector lands on 4, and that is the value
    // returned.
    EXPECT_EQ(stream->Seek(100), 4);
    EXPECT_EQ(stream->Read(buffer, 1), 0);

    // Writes overwrite in place and extend at the end.
    EXPECT_EQ(stream->Seek(2), 2);
    // From position 2, X and Y replace c and d, and Z is added, so the size goes from 4 to 5.
    EXPECT_EQ(stream->Write("XYZ", 3), 3);
    EXPECT_EQ(std::string(vector.begin(), vector.end()), "abXYZ");

    // Closing makes the calls below return -1 but leaves the 5 bytes in the vector. Open then
    // starts again at position 0.
    stream->Close();
    EXPECT_EQ(stream->Position(), -1);
    EXPECT_EQ(stream->Size(), -1);
    EXPECT_EQ(stream->Seek(0), -1);
    EXPECT_EQ(stream->Read(buffer, 1), -1);
    EXPECT_EQ(stream->Write("a", 1), -1);
    EXPECT_EQ(vector.size(), 5u);
    ASSERT_TRUE(stream->Open());
    EXPECT_EQ(stream->Position(), 0);
}

TEST(VectorStreamTest, OwnMemoryStreamBehavesTheSame)
{
    auto stream = OpenStdMemoryStream();
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->Write("hello", 5), 5);
    EXPECT_EQ(stream->Seek(1), 1);
    char buffer[4] = {};
    EXPECT_EQ(stream->Read(buffer, 4), 4);
    EXPECT_EQ(std::string(buffer, 4), "ello");
}

TEST(SubStreamTest, WindowMustFitInItsParent)
{
    std::vector<char> fourteen(14, 'a');
    // The window would end at 10 + 5 = 15, one past the 14 bytes available, so the factory returns
    // empty. With 15 bytes the same window just fits.
    EXPECT_FALSE(MakeSubStream(MakeVectorStream(&fourteen), 10, 5));
    std::vector<char> fifteen(15, 'a');
    fifteen[10] = 'w';
    auto window = MakeSubStream(MakeVectorStream(&fifteen), 10, 5);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->Size(), 5);
    char buffer[6] = {};
    EXPECT_EQ(window->Read(buffer, 6), 5);
    EXPECT_EQ(buffer[0], 'w');
    EXPECT_EQ(window->Read(buffer, 1), 0);

    // A null parent, a negative start and a zero length are each refused at creation.
    EXPECT_FALSE(MakeSubStream(nullptr, 0, 1));
    EXPECT_FALSE(MakeSubStream(MakeVectorStream(&fifteen), -1, 1));
    EXPECT_FALSE(MakeSubStream(MakeVectorStream(&fifteen), 0, 0));
}

TEST(SubStreamTest, WindowsOverOneParentReadTheirOwnBytes)
{
    std::vector<char> bytes = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};
    // Both windows share this parent and its single position, so each must keep its own place
    // between reads. In the alternating loop, a second window that read on from wherever the first
    // had left the parent would get '1' instead of '5'.
    auto parent = MakeVectorStream(&bytes);
    auto first = MakeSubStream(parent, 0, 5);
    auto second = MakeSubStream(parent, 5, 5);
    ASSERT_TRUE(first && second);
    std::string a, b;
    char c;
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(first->Read(&c, 1), 1);
        a += c;
        ASSERT_EQ(second->Read(&c, 1), 1);
        b += c;
    }
    EXPECT_EQ(a, "01234");
    EXPECT_EQ(b, "56789");

    // Closing a window leaves the parent open; reopening starts at its start.
    second->Close();
    EXPECT_TRUE(parent->IsOpen());
    EXPECT_EQ(second->Read(&c, 1), -1);
    ASSERT_TRUE(second->Open());
    ASSERT_EQ(second->Read(&c, 1), 1);
    EXPECT_EQ(c, '5');
    // The window's size, 5, is a valid seek target meaning its end. Past that the seek fails with
    // -1, where a vector stream would clamp.
    EXPECT_EQ(second->Seek(6), -1);
    EXPECT_EQ(second->Seek(5), 5);
}

TEST(SubStreamTest, WritesStayInsideTheWindow)
{
    std::vector<char> bytes(8, '.');
    auto window = MakeSubStream(MakeVectorStream(&bytes), 2, 3);
    ASSERT_TRUE(window);
    // The window covers offsets 2 to 4, so only ABC fits and the count is 3. At its end a write
    // returns 0 rather than touching the parent's bytes beyond or growing the vector.
    EXPECT_EQ(window->Write("ABCDE", 5), 3);
    EXPECT_EQ(window->Write("F", 1), 0);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "..ABC...");
}

TEST(QtStreamsTest, FileStreamReadsShortAndReportsPath)
{
    velmoratest::TempDir dir;
    const std::string path = dir.File("data.bin");
    EXPECT_FALSE(OpenFileStream(dir.File("missing"), OpenMode::Read));

    auto writer = OpenFileStream(path, OpenMode::Write | OpenMode::Truncate);
    ASSERT_TRUE(writer);
    EXPECT_EQ(writer->Write("abcd", 4), 4);
    EXPECT_EQ(writer->Path(), path);
    // Releasing the writer closes the file first, so the reader opened next sees all 4 bytes.
    writer.reset();

    auto reader = OpenFileStream(path, OpenMode::Read);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->Size(), 4);
    char buffer[10];
    // Asking for 10 bytes of a 4-byte file is a normal short read here. The std file stream below
    // treats the same request differently.
    EXPECT_EQ(reader->Read(buffer, 10), 4);
    reader->Close();
    EXPECT_EQ(reader->Position(), -1);
    EXPECT_EQ(reader->Size(), -1);
    EXPECT_EQ(reader->Seek(0), -1);
    EXPECT_EQ(reader->Read(buffer, 1), -1);
    EXPECT_TRUE(reader->Open());
}

TEST(QtStreamsTest, FileStreamAppendsInMode19)
{
    velmoratest::TempDir dir;
    const std::string path = dir.File("append.bin");
    WriteFile(path, "abc");
    auto stream = OpenFileStream(path, OpenMode::Read | OpenMode::Write | OpenMode::Append);
    ASSERT_TRUE(stream);
    // No seek comes before this write: append mode puts "de" after the existing "abc". A mode that
    // truncated the file would leave only "de".
    EXPECT_EQ(stream->Write("de", 2), 2);
    stream.reset();
    EXPECT_EQ(ReadFileText(path), "abcde");
}

TEST(QtStreamsTest, MemoryStreamChangesTheCallersArray)
{
    auto array = std::make_shared<QByteArray>("hello");
    auto stream = MakeMemoryStream(array);
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->Size(), 5);
    // With the position at the end, the write extends the array from 5 to 11 bytes instead of
    // replacing "hello".
    EXPECT_EQ(stream->Seek(5), 5);
    EXPECT_EQ(stream->Write(" world", 6), 6);
    stream.reset();
    EXPECT_EQ(*array, QByteArray("hello world"));
    // An explicit null array is refused, whereas calling with no argument yields a usable stream.
    EXPECT_FALSE(MakeMemoryStream(nullptr));
    EXPECT_TRUE(MakeMemoryStream());
}

TEST(QtStreamsTest, MemoryStreamSeekStopsAtTheEnd)
{
    // Found by fuzzing: a seek to 1,900,000,000 on a 3-byte memory stream
    // grew its array to that size.
    auto array = std::make_shared<QByteArray>("abc");
    auto stream = MakeMemoryStream(array);
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->Seek(1900000000), 3);
    EXPECT_EQ(stream->Position(), 3);
    EXPECT_EQ(array->size(), 3);
    // Only the upper side is clamped; a negative target fails.
    EXPECT_EQ(stream->Seek(-1), -1);
    EXPECT_EQ(stream->Seek(1), 1);
    char byte = 0;
    EXPECT_EQ(stream->Read(&byte, 1), 1);
    EXPECT_EQ(byte, 'b');
}

TEST(QtStreamsTest, DeviceStreamTakesTheDevicesModeAndNeverFreesIt)
{
    QByteArray bytes("abc");
    QBuffer buffer(&bytes);
    // The device must already be open, since the stream takes its mode from it. Over a ReadOnly
    // buffer, reads work and writes give -1.
    EXPECT_FALSE(MakeIODeviceStream(&buffer));
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    auto stream = MakeIODeviceStream(&buffer);
    ASSERT_TRUE(stream);
    char c;
    EXPECT_EQ(stream->Read(&c, 1), 1);
    EXPECT_EQ(stream->Write("x", 1), -1);
    // The buffer lives on the test's stack, so the stream must neither delete nor close it when it
    // goes.
    stream.reset();
    EXPECT_TRUE(buffer.isOpen());
}

TEST(StdFileStreamTest, ShortReadReturnsZeroAndKeepsPosition)
{
    velmoratest::TempDir dir;
    const std::string path = dir.File("std.bin");
    WriteFile(path, "abcd");
    auto stream = OpenStdFileStream(path, OpenMode::Read);
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->Size(), 4);
    char buffer[10];
    // This backend reads all or nothing: 10 bytes wanted from 4 returns 0 and leaves the position
    // at 0. A caller has to ask for no more than what remains, as the next read of exactly 4 does.
    EXPECT_EQ(stream->Read(buffer, 10), 0);
    EXPECT_EQ(stream->Position(), 0);
    EXPECT_EQ(stream->Read(buffer, 4), 4);
    EXPECT_EQ(stream->Position(), 4);
    EXPECT_EQ(stream->Write("x", 1), -1);
}

TEST(StdFileStreamTest, WritesAtTheTrackedPosition)
{
    velmoratest::TempDir dir;
    const std::string path = dir.File("std.bin");
    auto stream = OpenStdFileStream(path, OpenMode::Read | OpenMode::Write | OpenMode::Truncate);
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->Write("abcdef", 6), 6);
    // Reads and writes share one tracked position. Seeking to 2 makes "XY" replace "cd", and the
    // seek to 0 is needed before the whole file can be read back.
    EXPECT_EQ(stream->Seek(2), 2);
    EXPECT_EQ(stream->Write("XY", 2), 2);
    EXPECT_EQ(stream->Seek(0), 0);
    char buffer[6];
    ASSERT_EQ(stream->Read(buffer, 6), 6);
    EXPECT_EQ(std::string(buffer, 6), "abXYef");
    EXPECT_EQ(stream->Path(), path);
}

TEST(StdFileStreamTest, MissingFileGivesEmptyAndPrintsTheLine)
{
    velmoratest::TempDir dir;
    const std::string path = dir.File("missing.bin");
    // Capturing has to start before the open, because the failure line is printed during that
    // call.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(OpenStdFileStream(path, OpenMode::Read));
    const std::string printed = testing::internal::GetCapturedStdout();
    // rfind with a start of 0 can match only at the beginning, so this is a prefix test. The text
    // after the bracket is left open.
    EXPECT_EQ(printed.rfind("File could not be opened: " + path + " (", 0), 0u) << printed;
    EXPECT_EQ(printed.back(), '\n');
}

TEST(StdFileStreamTest, TempStreamDeletesOnlyWhatItOpened)
{
    velmoratest::TempDir dir;
    const std::string path = dir.File("temp.bin");
    {
        // The inner block ends the stream's life, and the file must disappear with it.
        auto stream = OpenStdTempFileStream(path, OpenMode::Write | OpenMode::Truncate);
        ASSERT_TRUE(stream);
        EXPECT_TRUE(FileExists(path));
    }
    EXPECT_FALSE(FileExists(path));

    // A failed open must not delete a file that was already there.
    WriteFile(path, "keep");
    testing::internal::CaptureStdout();
    // Truncate with neither Read nor Write makes the open fail. The capture around it keeps the
    // printed failure line out of the test output.
    EXPECT_FALSE(OpenStdTempFileStreamUnique(path, OpenMode::Truncate));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(ReadFileText(path), "keep");
}
