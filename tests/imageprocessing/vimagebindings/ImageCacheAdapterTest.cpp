/*
 * Checks how two adapters present an ImageCache as a numbered list of images: in display order, in
 * capture order, or in reversed capture order. Fill stores frames whose pixel value is their
 * capture index, and FrameOf reads that value back, so a test can tell which frame an index led
 * to. The adapters work on a pointer to the cache, and later changes to the cache, such as closing
 * it, show through them.
 */
#include "imageprocessing/vimagebindings/ImageCacheAdapter.h"
#include "imageprocessing/VexaImgProc/ImageCache.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

using revidovuz::bindings::ImageCacheAdapter;
using revidovuz::bindings::ImageCacheAdapterOriginalIndices;

namespace {

// Ten raw frames whose pixels carry their capture index.
void Fill(VexaImgProc::ImageCache& cache, int count)
{
    // A failed ASSERT leaves this helper but not the test that called it. The helper has to return
    // void for ASSERT to compile.
    ASSERT_TRUE(cache.OpenInMemory());
    for (int i = 0; i < count; ++i)
        ASSERT_TRUE(cache.AppendRaw(cv::Mat(2, 3, CV_8UC3, cv::Scalar::all(i)), -1));
}

int FrameOf(const std::shared_ptr<vimage::IImage>& image)
{
    // No pixel byte can be -1, so a missing image is not mistaken for frame 0.
    if (!image)
        return -1;
    uint8_t value = 0;
    image->GetData(&value, 1);
    return value;
}

} // namespace

TEST(ImageCacheAdapterTest, DisplayOrderAndCaptureOrder)
{
    VexaImgProc::ImageCache cache;
    Fill(cache, 4);
    // Display position 0 now leads to frame 3, while the capture-order adapter ignores the new
    // order.
    cache.SetOrder({3, 2, 1, 0});
    ImageCacheAdapter display(&cache, false);
    ImageCacheAdapter original(&cache, true);
    EXPECT_EQ(display.Count(), 4u);
    EXPECT_EQ(FrameOf(display.GetImage(0)), 3);
    EXPECT_EQ(FrameOf(original.GetImage(0)), 0);
    const auto image = display.GetImage(1);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Format(), vimage::PixelFormat::BGR);
    EXPECT_EQ(image->Width(), 3);
    EXPECT_EQ(image->Height(), 2);
    EXPECT_FALSE(display.GetImage(4));
    EXPECT_FALSE(original.GetImage(4));
    // Cut down to 32 bits this index would become 0 and wrongly return the first image.
    EXPECT_FALSE(display.GetImage(size_t(1) << 40)) << "an index past int must not wrap";

    ImageCacheAdapter none(nullptr, false);
    EXPECT_EQ(none.Count(), 0u);
    EXPECT_FALSE(none.GetImage(0));
}

TEST(ImageCacheAdapterTest, ReversedOriginalIndices)
{
    VexaImgProc::ImageCache cache;
    Fill(cache, 10);
    ImageCacheAdapterOriginalIndices adapter(&cache);
    EXPECT_EQ(adapter.Count(), 10u);
    EXPECT_EQ(FrameOf(adapter.GetImage(0)), 0);
    adapter.SetReversed(true);
    EXPECT_EQ(FrameOf(adapter.GetImage(0)), 9);
    EXPECT_EQ(FrameOf(adapter.GetImage(9)), 0);
    EXPECT_FALSE(adapter.GetImage(10)) << "index 10 maps to -1";
    EXPECT_FALSE(adapter.GetImage(size_t(-1)));
}

TEST(ImageCacheAdapterTest, ClosedCacheGivesNothing)
{
    VexaImgProc::ImageCache cache;
    Fill(cache, 2);
    ImageCacheAdapter adapter(&cache, false);
    cache.Close();
    EXPECT_FALSE(adapter.GetImage(0));
}
