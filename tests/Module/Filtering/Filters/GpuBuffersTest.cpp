/*
 * Checks when pooled device buffers are reused or given up, and that buffers and images refuse
 * transfers of a wrong size. Reuse is seen by comparing raw OpenCL memory handles before and after
 * the last shared pointer is dropped, which is what returns a buffer to the pool. An idle buffer's
 * life is counted in later requests, so the order of requests within a test is part of what it
 * checks.
 */
#include "tests/Module/Filtering/Filters/GpuFilterFixture.h"

#include <algorithm>

using namespace orbq::filters;

namespace {

cl_mem MemoryOf(const std::shared_ptr<GPUBuffer>& buffer)
{
    return buffer->GetBuffer()();
}

} // namespace

TEST_F(GpuFilters, ReturnedBuffersComeBackForTwoMoreRequests)
{
    // 100, release, 100: the same buffer.
    auto first = pool->Request(100);
    ASSERT_TRUE(first);
    const cl_mem firstMemory = MemoryOf(first);
    first.reset();
    auto again = pool->Request(100);
    EXPECT_EQ(MemoryOf(again), firstMemory);

    // 100, release, 200, 100: still there with one life left.
    again.reset();
    auto other = pool->Request(200);
    auto third = pool->Request(100);
    EXPECT_EQ(MemoryOf(third), firstMemory);

    // Two live requests of one size get two buffers.
    auto fourth = pool->Request(100);
    EXPECT_NE(MemoryOf(fourth), MemoryOf(third));
}

TEST_F(GpuFilters, AnIdleBufferGoesAtTheSecondRequestThatPassesItBy)
{
    auto first = pool->Request(100);
    // The bytes are set to 7 so that old content would show up in the final read.
    ASSERT_TRUE(first->Write(std::vector<unsigned char>(100, 7).data(), 100));
    const cl_mem firstMemory = MemoryOf(first);
    cl::Buffer keepAlive = first->GetBuffer(); // so the driver cannot hand out the same handle
    first.reset();
    // The requests for 200 and 300 each pass the idle 100-byte buffer by; the second one ends its
    // life, so the next request for 100 must create a new one.
    pool->Request(200).reset();
    auto big = pool->Request(300);
    auto fresh = pool->Request(100);
    ASSERT_TRUE(fresh);
    EXPECT_NE(MemoryOf(fresh), firstMemory);
    std::vector<unsigned char> bytes(100, 0);
    ASSERT_TRUE(fresh->Read(bytes.data(), bytes.size()));
    // A newly made buffer is filled with 0xFF.
    EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](unsigned char b) { return b == 0xFF; }));
}

TEST_F(GpuFilters, NothingIsMadeForZeroBytesAndSizesMustMatch)
{
    EXPECT_FALSE(pool->Request(0));
    auto buffer = pool->Request(16);
    // The source has 17 bytes, so even the oversized write names only memory that exists.
    std::vector<unsigned char> bytes(17, 1);
    EXPECT_FALSE(buffer->Write(bytes.data(), 17));
    EXPECT_FALSE(buffer->Write(bytes.data(), 15));
    EXPECT_FALSE(buffer->Write(bytes.data(), 0));
    EXPECT_FALSE(buffer->Read(nullptr, 16));
    EXPECT_TRUE(buffer->Write(bytes.data(), 16));
    EXPECT_EQ(buffer->Size(), 16u);
}

TEST_F(GpuFilters, ImagesUploadAndDownloadOnlyTheirOwnSize)
{
    const FilterImageDesc desc{5, 3, 16, 3};
    OpenCLFilterImageImp image(token, desc, pool->Request(48));
    EXPECT_EQ(image.GetToken(), token);

    // A new image reads back as 0xFF.
    HostPixels down(desc);
    ASSERT_TRUE(image.Download(&down));
    // All 48 bytes count, including the one padding byte after each 15-byte row.
    EXPECT_EQ(std::count(down.Bytes().begin(), down.Bytes().end(), 0xFF), 48);

    HostPixels up(desc);
    for (size_t i = 0; i < up.Bytes().size(); ++i)
        up.Bytes()[i] = static_cast<unsigned char>(i * 5);
    ASSERT_TRUE(image.Upload(&up));
    ASSERT_TRUE(image.Download(&down));
    EXPECT_EQ(down.Bytes(), up.Bytes());

    // The two hosts hold 49 and 45 bytes against the image's 48, so a miss on either side is
    // refused.
    HostPixels larger(desc, 1);
    HostPixels smaller(FilterImageDesc{5, 3, 15, 3});
    // Filling with 9 ensures that the last comparison sees a fresh download and not bytes from the
    // earlier one.
    std::fill(down.Bytes().begin(), down.Bytes().end(), 9);
    EXPECT_FALSE(image.Upload(&larger));
    EXPECT_FALSE(image.Upload(&smaller));
    EXPECT_FALSE(image.Download(&larger));
    EXPECT_FALSE(image.Download(&smaller));
    EXPECT_FALSE(image.Upload(nullptr));
    EXPECT_FALSE(image.Download(nullptr));
    ASSERT_TRUE(image.Download(&down));
    EXPECT_EQ(down.Bytes(), up.Bytes()); // the refused calls touched nothing
}

TEST(FilterImageDesc, ValidityAndByteSize)
{
    // The last two cases sit at the limit of a signed 32-bit size: 262144 * 8192 is 2147483648,
    // one too many, while 8191 rows give 2147221504 and pass.
    struct Case
    {
        FilterImageDesc desc;
        bool valid;
    } cases[] = {
        {{1, 1, 3, 3}, true},          {{1, 1, 4, 4}, true},         {{2, 1, 5, 2}, false},
        {{0, 1, 3, 3}, false},         {{1, 0, 3, 3}, false},        {{10, 1, 29, 3}, false},
        {{10, 2, 40, 4}, true},        {{1, 1, 4, 5}, false},        {{65536, 8192, 262144, 4}, false},
        {{65536, 8191, 262144, 4}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsValid(c.desc), c.valid) << c.desc.width << "x" << c.desc.height << " " << c.desc.stride;
        EXPECT_EQ(ByteSize(c.desc), c.valid ? c.desc.stride * c.desc.height : 0);
    }
}
