/*
 * Checks the device containers against a real OpenCL context: when buffers are reused, shared,
 * wrapped or released, and whether data survives the trip to the device and back. The containers
 * work through the single CLUtils instance, which the suite initialises once and releases after
 * the last test. The containers made here are local to their tests, so they are gone before that
 * release.
 */
#include "Sources/Mesh/FusionImp/OPENCL/containers_opencl.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

class Containers : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(LoadBuiltInDefaults());
        ASSERT_TRUE(CLUtils::Instance().Init());
    }
    static void TearDownTestSuite() { CLUtils::Instance().Release(); }
};

cl_uint RefCount(cl_mem buffer)
{
    // Stays 0 if the query fails, which cannot be mistaken for a live buffer.
    cl_uint count = 0;
    clGetMemObjectInfo(buffer, CL_MEM_REFERENCE_COUNT, sizeof count, &count, nullptr);
    return count;
}

} // namespace

TEST_F(Containers, ZeroSizedCreatesChangeNothing)
{
    DeviceArray2D<std::uint16_t> image(4, 3);
    const cl_mem buffer = image.Buffer();
    // A zero or negative dimension is ignored and does not free the buffer, and asking for the
    // current size keeps it too. The step is 3 columns * 2 bytes = 6, with no padding.
    image.Create(0, 3);
    image.Create(4, -1);
    image.Create(4, 3);
    EXPECT_EQ(image.Buffer(), buffer);
    EXPECT_EQ(image.Rows(), 4);
    EXPECT_EQ(image.Cols(), 3);
    EXPECT_EQ(image.Step(), 6u);

    DeviceArray<float> flat(5);
    const cl_mem flatBuffer = flat.Buffer();
    flat.Create(0);
    flat.Create(5);
    EXPECT_EQ(flat.Buffer(), flatBuffer);
    EXPECT_EQ(flat.Size(), 5u);
}

TEST_F(Containers, CopiesShareTheBufferAndWrappedOnesNeverReleaseIt)
{
    const float values[3] = {1.5f, -2.f, 3.f};
    DeviceArray<float> first;
    first.Upload(values, 3);
    DeviceArray<float> second(first);
    DeviceArray<float> third;
    third = second;
    // Self-assignment must not drop a reference. If it did, releasing the other two would free the
    // buffer before the download below.
    third = third;
    EXPECT_EQ(second.Buffer(), first.Buffer());
    first.Release();
    second.Release();
    ASSERT_FALSE(third.Empty());
    float back[3] = {};
    third.Download(back);
    EXPECT_EQ(back[2], 3.f);

    cl_int error = CL_SUCCESS;
    cl_mem own = clCreateBuffer(CLUtils::Instance().Context(), CL_MEM_READ_WRITE, 64, nullptr, &error);
    ASSERT_EQ(error, CL_SUCCESS);
    {
        DeviceMemory wrapped(own, 64);
        DeviceMemory copy = wrapped;
        DeviceMemory2D wrapped2D(own, 16, 16, 4);
        copy.Release();
    }
    // One reference is left, the one from clCreateBuffer: neither the destructors nor the explicit
    // Release touched a buffer the containers merely wrap, so the test must release it.
    EXPECT_EQ(RefCount(own), 1u);
    clReleaseMemObject(own);
}

TEST_F(Containers, PitchedUploadTakesOnlyTheRowWidth)
{
    // 3 rows of 2 values in a host pitch of 4 values; the padding must not travel.
    const std::uint16_t host[12] = {1, 2, 99, 99, 3, 4, 99, 99, 5, 6, 99, 99};
    DeviceArray2D<std::uint16_t> image;
    image.Upload(host, 4 * sizeof(std::uint16_t), 3, 2);
    EXPECT_EQ(image.Step(), 4u);
    // Views the same buffer as 3 * 4 = 12 plain bytes, which exposes how the rows really lie on
    // the device.
    DeviceMemory flat(image.Buffer(), 12);
    std::uint16_t tight[6] = {};
    flat.Download(tight);
    EXPECT_EQ(std::vector<std::uint16_t>(tight, tight + 6), (std::vector<std::uint16_t>{1, 2, 3, 4, 5, 6}));

    DeviceArray2D<std::uint16_t> copy;
    image.CopyTo(copy);
    std::uint16_t padded[12] = {};
    // The host pitch is 4 values, so the second row {3, 4} lands at indices 4 and 5, and 6 and 7
    // are padding.
    copy.Download(padded, 4 * sizeof(std::uint16_t));
    EXPECT_EQ(padded[4], 3);
    EXPECT_EQ(padded[6], 0) << "the host padding stays untouched";

    const float values[4] = {1, 2, 3, 4};
    DeviceArray2D<float> map;
    map.Upload(values, 2 * sizeof(float), 2, 2);
    std::vector<float> out;
    map.Download(out);
    EXPECT_EQ(out, (std::vector<float>{1, 2, 3, 4}));
}

TEST_F(Containers, CopyingAnEmptyContainerEmptiesTheTarget)
{
    DeviceArray<float> full(8);
    DeviceArray<float>().CopyTo(full);
    EXPECT_TRUE(full.Empty());
    DeviceArray2D<float> full2D(2, 2);
    DeviceArray2D<float>().CopyTo(full2D);
    EXPECT_TRUE(full2D.Empty());

    DeviceArray<float> a(2), b(3);
    const cl_mem aBuffer = a.Buffer();
    // Swapping exchanges the buffers and their sizes without copying data.
    a.Swap(b);
    EXPECT_EQ(b.Buffer(), aBuffer);
    EXPECT_EQ(a.Size(), 3u);
}

// A volume-sized buffer is mapped once at creation to advise its pages; the
// map must leave the buffer free and whole: every byte uploaded comes back,
// a kernel-side copy sees them, and the reference count is the container's.
TEST_F(Containers, AVolumeSizedBufferKeepsEveryByteAfterItsPagesAreAdvised)
{
    const int rows = 288 * 64, cols = 2 * 1024; // 288 slices of a 64 x 1024 volume of int16 pairs: 72 MiB
    DeviceArray2D<std::uint16_t> volume(rows, cols);
    ASSERT_NE(volume.Buffer(), nullptr);
    EXPECT_EQ(RefCount(volume.Buffer()), 1u);
    std::vector<std::uint16_t> host(size_t(rows) * size_t(cols));
    // Takes bits 7 to 22 of the product, so neighbouring values differ widely (0, then 28403) and
    // misplaced or lost bytes show up in the comparison.
    for (size_t i = 0; i < host.size(); ++i)
        host[i] = static_cast<std::uint16_t>((i * 2654435761u) >> 7);
    volume.Upload(host.data(), size_t(cols) * 2, rows, cols);
    DeviceArray2D<std::uint16_t> copy;
    volume.CopyTo(copy);
    std::vector<std::uint16_t> back(host.size(), 0), copied(host.size(), 0);
    volume.Download(back.data(), size_t(cols) * 2);
    copy.Download(copied.data(), size_t(cols) * 2);
    EXPECT_TRUE(back == host);
    EXPECT_TRUE(copied == host);
}
