/*
 * Drives the two libzip sources directly through libzip's zip_source calls, with no archive around
 * them. The layered source shows the zip signature in place of a file's first four bytes, and the
 * streamed one reads from an IStream. The test keeps the source object, opens the handle that Get
 * returns, and reads or seeks through that handle before closing it.
 */
#include "ZipTestSupport.h"

#include "Sources/Utils/vstreams/MemoryStreams.h"
#include "Sources/Utils/vzip/ZipSources.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

using namespace ziptest;
using vzip::ZipSourceLayered;
using vzip::ZipSourceStreamed;

namespace {

// A stream that refuses every seek.
class UnseekableStream : public vstreams::IStream
{
public:
    // The stream claims to be open and 10 bytes long, so what remains for Make to refuse is the
    // failing Seek.
    bool Open() override { return true; }
    bool IsOpen() override { return true; }
    void Close() override {}
    int64_t Write(const char*, int64_t) override { return -1; }
    int64_t Read(char*, int64_t) override { return 0; }
    int64_t Position() override { return 0; }
    int64_t Seek(int64_t) override { return -1; }
    int64_t Size() override { return 10; }
};

} // namespace

TEST(ZipSourceLayeredTest, PresentsTheSignatureOverAnyLeadingBytes)
{
    velmoratest::TempDir dir;
    const std::string path = dir.File("l.bin");
    WriteBytes(path, "ORBQ0123456789");
    auto source = ZipSourceLayered::Make(path, {'O', 'R', 'B', 'Q'});
    ASSERT_TRUE(source);
    zip_source_t* handle = source->Get();
    ASSERT_EQ(zip_source_open(handle), 0);

    char buffer[10];
    ASSERT_EQ(zip_source_read(handle, buffer, 6), 6);
    EXPECT_EQ(std::string(buffer, 6), std::string("PK\x03\x04", 4) + "01");

    // A read from offset 2: its first two bytes are magic bytes 2 and 3.
    ASSERT_EQ(zip_source_seek(handle, 2, SEEK_SET), 0);
    // Ten bytes from offset 2 are two of the signature and then the digits 0 to 7. The replacement
    // must go by file offset, not by the start of each read.
    ASSERT_EQ(zip_source_read(handle, buffer, 10), 10);
    EXPECT_EQ(std::string(buffer, 10), std::string("\x03\x04", 2) + "01234567");

    // Past the first four bytes nothing changes.
    ASSERT_EQ(zip_source_seek(handle, 4, SEEK_SET), 0);
    ASSERT_EQ(zip_source_read(handle, buffer, 4), 4);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    zip_source_close(handle);
    // Closing the handle ends only libzip's reading; the source stays open until Release.
    EXPECT_TRUE(source->IsOpen());
    source->Release();
    EXPECT_FALSE(source->IsOpen());
    EXPECT_FALSE(source->HasError());
    EXPECT_FALSE(ZipSourceLayered::Make(""));
}

TEST(ZipSourceStreamedTest, NeedsAStreamThatSeeksToZero)
{
    EXPECT_FALSE(ZipSourceStreamed::Make(nullptr, true));
    EXPECT_FALSE(ZipSourceStreamed::Make(std::make_shared<UnseekableStream>(), true));
}

TEST(ZipSourceStreamedTest, RefusesSeeksFromTheEndWithAPositiveOffset)
{
    // Declared before the source, which is given its address, so that it is destroyed after it.
    std::vector<char> bytes(20, 'a');
    auto source = ZipSourceStreamed::Make(vstreams::MakeVectorStream(&bytes), true);
    ASSERT_TRUE(source);
    zip_source_t* handle = source->Get();
    ASSERT_EQ(zip_source_open(handle), 0);
    EXPECT_EQ(zip_source_seek(handle, 5, SEEK_END), -1);
    EXPECT_EQ(zip_error_code_zip(zip_source_error(handle)), ZIP_ER_SEEK);
    // Counted from the end, 20 - 5 gives 15, while the refused 20 + 5 would lie past the data.
    EXPECT_EQ(zip_source_seek(handle, -5, SEEK_END), 0);
    EXPECT_EQ(zip_source_tell(handle), 15);
    EXPECT_EQ(zip_source_seek(handle, 25, SEEK_SET), -1); // past the end of a read-only source
    zip_stat_t stat;
    ASSERT_EQ(zip_source_stat(handle, &stat), 0);
    EXPECT_EQ(stat.size, 20u);
    zip_source_close(handle);
}
