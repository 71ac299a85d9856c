/*
 * Covers the OpenCV-backed image as a block of bytes: which layouts it accepts, how raw data moves
 * in and out, when pixels are shared with a cv::Mat, and how its lock behaves. Most tests fill an
 * image with a known byte run, perform one operation and read the block back as a vector. Sharing
 * is told from copying by writing on one side and looking at the other. The last test needs a
 * second thread, because the lock's effect can be seen only from there.
 */
#include "imageprocessing/vimage/CvImage.h"
#include "imageprocessing/vimage/ImageBufferView.h"
#include "imageprocessing/vimage/MemoryImage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <thread>

using vimage::IImage;
using vimage::ImageBufferView;
using vimage::PixelFormat;
using vimage::opencv::CopyToMat;
using vimage::opencv::CreateImage;
using vimage::opencv::MakeImage;
using vimage::opencv::ToMat;

namespace {

// The vector starts empty and GetData sizes it to the block, so comparing results also compares
// lengths.
std::vector<uint8_t> BytesOf(const IImage& image)
{
    std::vector<uint8_t> bytes;
    image.GetData(bytes);
    return bytes;
}

// Starting at 1 keeps the first copied bytes distinct from the zeros of a new image.
std::vector<uint8_t> Sequence(size_t count, uint8_t first = 1)
{
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<uint8_t>(first + i);
    return bytes;
}

} // namespace

TEST(CvImageTest, CreateRefusesImpossibleLayouts)
{
    EXPECT_FALSE(CreateImage(0, 5, PixelFormat::BGR));
    EXPECT_FALSE(CreateImage(5, -1, PixelFormat::BGR));
    EXPECT_FALSE(CreateImage(5, 5, PixelFormat::None));
    // Two bytes per pixel match none of the formats.
    EXPECT_FALSE(vimage::CreateMemoryImage(5, 5, 2));
    EXPECT_FALSE(vimage::CreateMemoryImage(0, 5, 3));
}

TEST(CvImageTest, LayoutOfEachFormat)
{
    struct Case { PixelFormat format; int bytesPerPixel; bool alpha; };
    for (const Case& c : {Case{PixelFormat::Gray, 1, false}, Case{PixelFormat::BGR, 3, false},
                          Case{PixelFormat::BGRA, 4, true}}) {
        SCOPED_TRACE(static_cast<int>(c.format));
        const auto image = CreateImage(3, 2, c.format);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->Format(), c.format);
        EXPECT_EQ(image->Width(), 3);
        EXPECT_EQ(image->Height(), 2);
        EXPECT_EQ(image->Size().width, 3);
        EXPECT_EQ(image->Size().height, 2);
        EXPECT_EQ(image->Rect().x, 0);
        EXPECT_EQ(image->Rect().y, 0);
        EXPECT_EQ(image->Rect().width, 3);
        EXPECT_EQ(image->Rect().height, 2);
        EXPECT_EQ(image->BytesPerPixel(), c.bytesPerPixel);
        // Rows carry no padding: three BGR pixels take 9 bytes and two such rows 18.
        EXPECT_EQ(image->RowBytes(), 3 * c.bytesPerPixel);
        EXPECT_EQ(image->DataSize(), size_t(6 * c.bytesPerPixel));
        EXPECT_EQ(image->HasAlpha(), c.alpha);
        EXPECT_EQ(BytesOf(*image), std::vector<uint8_t>(image->DataSize(), 0));
        // The bytes-per-pixel form gives the same layout.
        EXPECT_TRUE(vimage::CreateMemoryImage(3, 2, c.bytesPerPixel)->IsSameLayout(image.get()));
    }
}

TEST(CvImageTest, MatricesWithoutAnImageLayout)
{
    // A default cv::Mat has type CV_8UC1, which is why the format is Gray and not None. The result
    // is still an image object, only with no pixels.
    const auto empty = MakeImage(cv::Mat());
    EXPECT_EQ(empty->Width(), 0);
    EXPECT_EQ(empty->Height(), 0);
    EXPECT_EQ(empty->Format(), PixelFormat::Gray);
    EXPECT_EQ(empty->DataSize(), 0u);

    // These types miss a layout by depth, by channel count, and by depth again with a usable
    // channel count.
    for (int type : {CV_16UC1, CV_8UC2, CV_32FC3}) {
        const cv::Mat matrix(4, 4, type, cv::Scalar::all(7));
        // The wrapped image may share the matrix's pixels, so a separate clone is needed to notice
        // a stray write.
        const cv::Mat before = matrix.clone();
        const auto image = MakeImage(matrix);
        EXPECT_EQ(image->Format(), PixelFormat::None);
        EXPECT_EQ(image->BytesPerPixel(), 0);
        EXPECT_EQ(image->DataSize(), 0u);
        const std::vector<uint8_t> bytes(64, 9);
        image->SetData(bytes);
        std::vector<uint8_t> out;
        image->GetData(out);
        EXPECT_TRUE(out.empty());
        EXPECT_EQ(std::memcmp(matrix.data, before.data, matrix.total() * matrix.elemSize()), 0)
            << "SetData changed a format-None image";
    }
}

TEST(CvImageTest, SetAndGetCopyAtMostTheBlock)
{
    const auto image = CreateImage(3, 2, PixelFormat::BGRA);
    // The temporary vector lives until the end of the full expression, so its pointer stays valid
    // during the call.
    image->SetData(Sequence(5).data(), 5);
    std::vector<uint8_t> expected(24, 0);
    for (int i = 0; i < 5; ++i)
        expected[i] = static_cast<uint8_t>(i + 1);
    // Five bytes were given for a block of 3 x 2 x 4 = 24; the other 19 must remain zero.
    EXPECT_EQ(BytesOf(*image), expected);

    // Of the 100 bytes offered, the first 24 are taken and the rest ignored.
    image->SetData(Sequence(100));
    EXPECT_EQ(BytesOf(*image), Sequence(24));

    // The value differs from the image's first byte, 1, so even a one-byte write would be noticed.
    uint8_t sentinel = 0xAB;
    image->GetData(&sentinel, 0);
    EXPECT_EQ(sentinel, 0xAB);
    std::vector<uint8_t> partial(4, 0);
    image->GetData(partial.data(), partial.size());
    EXPECT_EQ(partial, Sequence(4));
}

TEST(CvImageTest, CopyFromAndToTakeTheSmallerBlockAndIgnoreNullOrSelf)
{
    const auto source = CreateImage(2, 2, PixelFormat::BGR);
    source->SetData(Sequence(12));
    const auto larger = CreateImage(3, 2, PixelFormat::BGR);
    // The copy is by bytes and knows nothing of rows: the 12 source bytes fill the 9-byte first
    // row of the larger image and run 3 bytes into the second.
    larger->CopyFrom(source.get());
    std::vector<uint8_t> expected = Sequence(12);
    expected.resize(18, 0);
    EXPECT_EQ(BytesOf(*larger), expected);

    // No colour conversion takes place; the single gray byte receives the first byte of the
    // source.
    const auto smaller = CreateImage(1, 1, PixelFormat::Gray);
    source->CopyTo(smaller.get());
    EXPECT_EQ(BytesOf(*smaller), std::vector<uint8_t>{1});

    source->CopyFrom(nullptr);
    source->CopyFrom(source.get());
    source->CopyTo(nullptr);
    source->CopyTo(source.get());
    EXPECT_EQ(BytesOf(*source), Sequence(12));
}

TEST(CvImageTest, SameLayout)
{
    const auto bgr = CreateImage(4, 4, PixelFormat::BGR);
    EXPECT_TRUE(bgr->IsSameLayout(bgr.get()));
    EXPECT_FALSE(bgr->IsSameLayout(nullptr));
    EXPECT_TRUE(bgr->IsSameLayout(CreateImage(4, 4, PixelFormat::BGR).get()));
    EXPECT_FALSE(bgr->IsSameLayout(CreateImage(4, 4, PixelFormat::BGRA).get()));
    EXPECT_FALSE(bgr->IsSameLayout(CreateImage(4, 5, PixelFormat::BGR).get()));
}

TEST(CvImageTest, ToMatSharesWhileCloneAndCopyToMatDoNot)
{
    const auto image = CreateImage(2, 2, PixelFormat::Gray);
    const auto clone = image->Clone();
    // The clone and the copy are made before the write below, so they must still show the old 0
    // afterwards.
    const cv::Mat copy = CopyToMat(image.get());
    cv::Mat shared = ToMat(image.get());
    const cv::Mat sharedToo = ToMat(image.get());
    shared.at<uchar>(1, 1) = 200;

    // Pixel (1, 1) of a 2 x 2 gray image is byte 1 x 2 + 1 = 3.
    EXPECT_EQ(BytesOf(*image)[3], 200);
    EXPECT_EQ(sharedToo.at<uchar>(1, 1), 200);
    EXPECT_EQ(BytesOf(*clone)[3], 0);
    EXPECT_EQ(copy.at<uchar>(1, 1), 0);
    EXPECT_NE(clone.get(), image.get());
    EXPECT_TRUE(ToMat(nullptr).empty());
    EXPECT_TRUE(CopyToMat(nullptr).empty());
}

TEST(CvImageTest, MakeImageSharesPixelsAndClonesRegions)
{
    cv::Mat matrix(4, 4, CV_8UC3, cv::Scalar(1, 2, 3));
    const auto shared = MakeImage(matrix);
    // Writing after the wrap proves that the pixels are shared and were not copied at that moment.
    matrix.at<cv::Vec3b>(0, 0) = cv::Vec3b(9, 9, 9);
    EXPECT_EQ(BytesOf(*shared)[0], 9);

    // A region is not one run of rows; wrapping it must give its own
    // continuous block with the region's pixels.
    const auto region = MakeImage(matrix(cv::Rect(1, 1, 2, 2)));
    EXPECT_EQ(region->Width(), 2);
    EXPECT_EQ(region->DataSize(), 12u);
    // The region begins at (1, 1), so the pixel changed above lies outside it.
    EXPECT_EQ(BytesOf(*region), (std::vector<uint8_t>{1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3}));
}

TEST(CvImageTest, BufferViewOverNothingIsZero)
{
    ImageBufferView view(nullptr);
    EXPECT_EQ(view.data, nullptr);
    EXPECT_EQ(view.dataSize, 0u);
    EXPECT_EQ(view.width, 0);
    EXPECT_EQ(view.bytesPerPixel, 0);
    EXPECT_EQ(view.image, nullptr);
}

TEST(CvImageTest, BufferViewHoldsTheLockUntilItEnds)
{
    const auto image = CreateImage(4, 3, PixelFormat::BGRA);
    std::atomic<bool> written{false};
    // Declared outside the block on purpose. The destructor of a std::async future waits for its
    // task; inside the block it would run before the view's, and wait for a thread that is itself
    // waiting for the view's lock.
    std::future<void> writer;
    {
        ImageBufferView view(image);
        EXPECT_EQ(view.width, 4);
        EXPECT_EQ(view.height, 3);
        EXPECT_EQ(view.rowBytes, 16);
        EXPECT_EQ(view.dataSize, 48u);
        EXPECT_EQ(view.format, PixelFormat::BGRA);
        EXPECT_EQ(view.image, image.get());
        writer = std::async(std::launch::async, [&] {
            image->SetData(std::vector<uint8_t>(48, 5));
            written = true;
        });
        // Gives the writer time to start and reach the lock. With the lock held it cannot finish,
        // however long the pause is.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_FALSE(written) << "SetData ran while the view held the lock";
        // The writer later replaces this 1 with 5, so the final check shows that its write came
        // after the view's.
        view.data[0] = 1;
    }
    // Must come after the block: waiting while the view still holds the lock would never end.
    writer.get();
    EXPECT_TRUE(written);
    EXPECT_EQ(BytesOf(*image)[0], 5);
}
