/*
 * Tests two array wrappers, one that runs an action on the images it reads and one that remembers
 * an image, separately and then stacked. The source records the indices it is asked for and the
 * action counts its runs, so the tests can tell a cached answer from a fresh one even when the
 * pixels are equal. The stacked case is read from several threads at once.
 */
#include "imageprocessing/vimage/CacheableImageArray.h"
#include "imageprocessing/vimage/CvImage.h"
#include "imageprocessing/vimage/ImageActionArray.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using vimage::IImage;
using vimage::PixelFormat;

namespace {

// Gray 1x1 images whose pixel is the index; indices in `failing` give none.
class CountingArray : public vimage::IImageArray
{
public:
    explicit CountingArray(size_t count, std::vector<size_t> failing = {})
        : m_count(count), m_failing(std::move(failing)) {}

    size_t Count() override { return m_count; }
    std::shared_ptr<IImage> GetImage(size_t index) override
    {
        // Recorded before the checks below, so failed and out-of-range requests appear in the list
        // too.
        reads.push_back(index);
        if (index >= m_count)
            return {};
        for (size_t f : m_failing)
            if (f == index)
                return {};
        auto image = vimage::opencv::CreateImage(1, 1, PixelFormat::Gray);
        image->SetData(std::vector<uint8_t>{static_cast<uint8_t>(index)});
        return image;
    }

    std::vector<size_t> reads;

private:
    size_t m_count;
    std::vector<size_t> m_failing;
};

// Adds 100 to the pixel and counts its calls.
class AddHundred : public vimage::IImageAction
{
public:
    std::shared_ptr<IImage> Apply(const IImage* image) override
    {
        ++calls;
        // The input is const and belongs to the caller, so the change is made on a clone.
        auto result = image->Clone();
        uint8_t* data = result->LockData();
        data[0] = static_cast<uint8_t>(data[0] + 100);
        result->UnlockData();
        return result;
    }
    // Atomic because the concurrent test may reach Apply from several threads.
    std::atomic<int> calls{0};
};

uint8_t PixelOf(const std::shared_ptr<IImage>& image)
{
    std::vector<uint8_t> bytes;
    image->GetData(bytes);
    // at() throws on an empty image where plain indexing would read out of bounds.
    return bytes.at(0);
}

} // namespace

TEST(ImageActionArrayTest, RefusesMissingParts)
{
    EXPECT_FALSE(vimage::CreateImageActionArray(nullptr, std::make_shared<AddHundred>()));
    EXPECT_FALSE(vimage::CreateImageActionArray(std::make_shared<CountingArray>(3), nullptr));
    EXPECT_FALSE(vimage::CreateCacheableImageArray(nullptr));
}

TEST(ImageActionArrayTest, AppliesOnEveryReadAndSkipsMissingImages)
{
    auto source = std::make_shared<CountingArray>(3, std::vector<size_t>{1});
    auto action = std::make_shared<AddHundred>();
    const auto array = vimage::CreateImageActionArray(source, action);
    ASSERT_TRUE(array);
    EXPECT_EQ(array->Count(), 3u);
    EXPECT_EQ(PixelOf(array->GetImage(2)), 102);
    EXPECT_EQ(PixelOf(array->GetImage(2)), 102);
    EXPECT_EQ(action->calls, 2) << "the action array must not cache";
    // Index 1 is within range but fails in the source, and index 7 is past the end; neither may
    // reach the action, which has no image to clone.
    EXPECT_FALSE(array->GetImage(1));
    EXPECT_FALSE(array->GetImage(7));
    EXPECT_EQ(action->calls, 2) << "the action ran on a missing image";
}

TEST(CacheableImageArrayTest, ReadsTheSourceOnlyOnAMiss)
{
    auto source = std::make_shared<CountingArray>(10, std::vector<size_t>{8});
    const auto array = vimage::CreateCacheableImageArray(source);
    ASSERT_TRUE(array);
    EXPECT_EQ(array->Count(), 10u);
    // The second 5 comes from the cache, 6 takes its place, and the last 5 has to be read again.
    // The source therefore sees 5, 6, 5: one image is held at a time.
    for (size_t index : {5, 5, 6, 5})
        EXPECT_EQ(PixelOf(array->GetImage(index)), index);
    EXPECT_EQ(source->reads, (std::vector<size_t>{5, 6, 5}));

    // Forgets the earlier reads so that the list below holds the failed ones alone.
    source->reads.clear();
    EXPECT_FALSE(array->GetImage(8));
    EXPECT_FALSE(array->GetImage(8));
    EXPECT_EQ(source->reads, (std::vector<size_t>{8, 8})) << "a failed read was served from the cache";
}

TEST(CacheableImageArrayTest, ServesTheSameImageToConcurrentReaders)
{
    auto action = std::make_shared<AddHundred>();
    const auto array = vimage::CreateCacheableImageArray(
        vimage::CreateImageActionArray(std::make_shared<CountingArray>(4), action));
    std::vector<std::thread> threads;
    // Threads add to a counter and the test checks it once after they have ended.
    std::atomic<int> wrong{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 50; ++i)
                if (PixelOf(array->GetImage(3)) != 103)
                    ++wrong;
        });
    // The threads hold references to local variables, so they must end before the test returns and
    // before the totals are read.
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(wrong, 0);
    // The 4 x 50 = 200 reads share one run of the action. This also rules out two threads missing
    // at the same moment and both computing the image.
    EXPECT_EQ(action->calls, 1);
}
