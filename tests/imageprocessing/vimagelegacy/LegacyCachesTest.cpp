/*
 * Exercises caches and wrapper arrays from the legacy factories: a cache with one file per image,
 * a cache that keeps its images in a single stream file, an array that passes images through an
 * action, and an array over listed files. Images are 2x2 grey squares made by Gray, and ValueOf
 * turns one back into a number, so order and identity are checked with plain integers. The cache
 * tests watch the disk as well as the return values: files appear on Append and must be gone after
 * Clear and once the cache is destroyed.
 */
#include "imageprocessing/vimagelegacy/ImageStreamFiller.h"
#include "imageprocessing/vimagelegacy/LegacyArrays.h"
#include "imageprocessing/vimagelegacy/LegacyCaches.h"

#include "imageprocessing/vimage/CvImage.h"
#include "imageprocessing/vimagecodecs/CodecFactory.h"
#include "imageprocessing/vimagecodecs/CvCodecs.h"
#include "imageprocessing/vimagecodecs/RawCodec.h"
#include "Sources/Utils/vstreams/FileUtils.h"
#include "Sources/Utils/vstreams/OpenMode.h"
#include "Sources/Utils/vstreams/QtStreams.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

using vimage::IImage;
using vimage::PixelFormat;
namespace legacy = vimage::legacy;

namespace {

std::shared_ptr<IImage> Gray(uint8_t value)
{
    auto image = vimage::opencv::CreateImage(2, 2, PixelFormat::Gray);
    image->SetData(std::vector<uint8_t>(4, value));
    return image;
}

// A missing image gives -1, which no 8-bit pixel can equal, so a null image fails the comparison
// instead of crashing the test.
int ValueOf(const std::shared_ptr<IImage>& image)
{
    if (!image)
        return -1;
    std::vector<uint8_t> pixels;
    image->GetData(pixels);
    return pixels.at(0);
}

void Touch(const std::string& path)
{
    std::ofstream(path) << "old";
}

// Adds 1 to the bytes of a copy, so an image that went through the action differs from its source
// by value. The sum wraps: 255 becomes 0.
class CountingAction : public vimage::IImageAction
{
public:
    std::shared_ptr<IImage> Apply(const IImage* image) override
    {
        ++calls;
        // The input is const, so the new bytes go to a clone and not to the image passed in.
        auto copy = image->Clone();
        std::vector<uint8_t> pixels;
        copy->GetData(pixels);
        for (auto& p : pixels)
            p = static_cast<uint8_t>(p + 1);
        copy->SetData(pixels);
        return copy;
    }
    int calls = 0;
};

// A legacy array whose odd positions have no image.
class HoleyArray : public legacy::ImageArray
{
public:
    size_t Count() override { return 4; }
    // Stores nothing and returns true, since the counter is above 0 after the increment. Count
    // stays 4 whatever is appended.
    bool Append(std::shared_ptr<IImage>) override { return ++appends > 0; }
    std::shared_ptr<IImage> GetImage(size_t position) override
    {
        return position % 2 == 0 ? Gray(static_cast<uint8_t>(position)) : nullptr;
    }
    bool IsReadOnly() override { return false; }
    int appends = 0;
};

} // namespace

TEST(LegacyCachesTest, ListCacheNamesFilesAndOwnsThem)
{
    velmoratest::TempDir dir;
    // The folder string needs its own closing slash: folder, prefix, number and suffix together
    // make names such as f0.png.
    auto cache = legacy::CreateImageTempFileListCache(dir.Path() + "/", "f", ".png",
                                                      vimage::opencv::CreatePngEncoder(1),
                                                      vimage::opencv::CreatePngDecoder());
    ASSERT_TRUE(cache);
    for (uint8_t value : {10, 20, 30})
        ASSERT_TRUE(cache->Append(Gray(value)));
    EXPECT_EQ(cache->Count(), 3u);
    for (const char* name : {"f0.png", "f1.png", "f2.png"})
        EXPECT_TRUE(vstreams::FileExists(dir.File(name))) << name;
    EXPECT_EQ(ValueOf(vimage::opencv::LoadImage(dir.File("f1.png"))), 20); // a real PNG
    // Reverse turns 10, 20, 30 into 30, 20, 10. Rotate(2) then brings position 2, the 10, to the
    // front; a rotation in the other direction would put 20 there.
    cache->Reverse();
    EXPECT_EQ(ValueOf(cache->GetImage(0)), 30);
    EXPECT_TRUE(cache->Rotate(2));
    EXPECT_EQ(ValueOf(cache->GetImage(0)), 10);
    EXPECT_FALSE(cache->GetImage(3));
    EXPECT_FALSE(cache->IsReadOnly());

    // Cleared: the files go and the names start again from 0.
    cache->Clear();
    EXPECT_FALSE(vstreams::FileExists(dir.File("f2.png")));
    EXPECT_EQ(cache->Count(), 0u);
    ASSERT_TRUE(cache->Append(Gray(40)));
    EXPECT_EQ(cache->Count(), 1u);
    EXPECT_EQ(ValueOf(cache->GetImage(0)), 40);
    EXPECT_TRUE(vstreams::FileExists(dir.File("f0.png")));
    // The cache owns the file written after Clear as well, so destroying it must remove that one
    // too.
    cache.reset();
    EXPECT_FALSE(vstreams::FileExists(dir.File("f0.png")));

    // Both calls must give null: the first has an empty folder, the second an empty suffix, and
    // neither passes codecs.
    EXPECT_FALSE(legacy::CreateImageTempFileListCache("", "f", ".png", nullptr, nullptr));
    EXPECT_FALSE(legacy::CreateImageTempFileListCache(dir.Path() + "/", "f", "", nullptr, nullptr));
}

TEST(LegacyCachesTest, ListCacheOverGivenFilesTakesExactlyThatMany)
{
    velmoratest::TempDir dir;
    const std::vector<std::string> files = {dir.File("a.raw"), dir.File("b.raw")};
    Touch(files[1]); // there before the cache
    auto cache = legacy::CreateImageTempFileListCache(files, vimage::CreateRawEncoder(), vimage::CreateRawDecoder());
    ASSERT_TRUE(cache);
    // Count is the number of given names from the start, not of images written, so it is 2 while
    // position 0 still has no image.
    EXPECT_EQ(cache->Count(), 2u);
    EXPECT_FALSE(cache->GetImage(0)); // not written yet
    // A refused null uses up no slot: two images still fit after it, and the third is refused
    // because both names are taken.
    EXPECT_FALSE(cache->Append(nullptr));
    EXPECT_TRUE(cache->Append(Gray(1)));
    EXPECT_TRUE(cache->Append(Gray(2)));
    EXPECT_FALSE(cache->Append(Gray(3)));
    EXPECT_EQ(ValueOf(cache->GetImage(1)), 2);
    cache->Clear(); // the same files are filled again from the first
    EXPECT_EQ(cache->Count(), 2u);
    EXPECT_FALSE(vstreams::FileExists(files[0]));
    EXPECT_TRUE(cache->Append(Gray(4)));
    EXPECT_EQ(ValueOf(cache->GetImage(0)), 4);
    // The second file is written here from outside the cache, with just one image appended since
    // Clear. It must still be deleted, so ownership follows the list of names and not the images
    // written.
    Touch(files[1]);
    cache.reset();
    EXPECT_FALSE(vstreams::FileExists(files[0]));
    EXPECT_FALSE(vstreams::FileExists(files[1]));

    // An empty list is refused, and so is a list in which one name is empty.
    EXPECT_FALSE(legacy::CreateImageTempFileListCache(std::vector<std::string>{}, nullptr, nullptr));
    EXPECT_FALSE(legacy::CreateImageTempFileListCache(std::vector<std::string>{files[0], ""}, nullptr, nullptr));
}

TEST(LegacyCachesTest, TempFileCacheLivesInOneLegacyStreamFile)
{
    velmoratest::TempDir dir;
    const std::string path = dir.File("cache.vcch");
    Touch(path);
    auto cache = legacy::CreateImageTempFileCache(path, vimage::CreateRawEncoder(), vimage::CreateRawDecoder());
    ASSERT_TRUE(cache);
    EXPECT_EQ(cache->Count(), 0u);
    // The 3 bytes are the "old" written by Touch: creating the cache and asking for its count
    // leave the existing file as it was.
    EXPECT_EQ(vstreams::FileSize(path), 3); // Count opens nothing
    ASSERT_TRUE(cache->Append(Gray(7)));
    ASSERT_TRUE(cache->Append(Gray(8)));
    EXPECT_EQ(cache->Count(), 2u);
    EXPECT_EQ(ValueOf(cache->GetImage(1)), 8);
    // The cache is still alive when the file is opened a second time below, so its writes must be
    // pushed out first.
    cache->Flush();
    {
        // The file is a complete legacy image stream.
        auto stream = vstreams::OpenFileStream(path, vstreams::OpenMode::Read);
        // Stream and reader live in an inner block, so they are released before Clear has to
        // delete the file.
        auto reader = legacy::OpenImageStreamFiller(stream, true);
        ASSERT_TRUE(reader);
        EXPECT_EQ(ValueOf(reader->GetImage(0)), 7);
    }
    cache->Clear();
    EXPECT_FALSE(vstreams::FileExists(path));
    ASSERT_TRUE(cache->Append(Gray(9)));
    EXPECT_EQ(cache->Count(), 1u);
    EXPECT_TRUE(vstreams::FileExists(path));
    cache.reset();
    EXPECT_FALSE(vstreams::FileExists(path));

    // One missing codec is enough for a refusal, even though the decoder is given.
    EXPECT_FALSE(legacy::CreateImageTempFileCache(path, nullptr, vimage::CreateRawDecoder()));
}

TEST(LegacyCachesTest, TempFileCacheWithoutAFileRefusesEverything)
{
    velmoratest::TempDir dir;
    // The parent folder does not exist yet. The factory still returns a cache, and the failure
    // shows in the calls that need the file.
    auto cache = legacy::CreateImageTempFileCache(dir.File("missing/cache"), vimage::CreateRawEncoder(),
                                                  vimage::CreateRawDecoder());
    ASSERT_TRUE(cache);
    EXPECT_FALSE(cache->Append(Gray(1)));
    EXPECT_FALSE(cache->GetImage(0));
    EXPECT_TRUE(cache->IsReadOnly());
    // Even a rotation by 0, which would move nothing, reports failure while there is no file.
    EXPECT_FALSE(cache->Rotate(0));
    // Reverse, Flush and Clear have no result to check here; they must simply return without a
    // file behind them.
    cache->Reverse();
    cache->Flush();
    EXPECT_EQ(cache->Count(), 0u);
    cache->Clear();
    // Once the folder exists, the next call gets ready.
    ASSERT_TRUE(vstreams::MakeDirectory(dir.File("missing"), false));
    EXPECT_TRUE(cache->Append(Gray(1)));
}

TEST(LegacyCachesTest, ActionArrayAppliesToImagesOnly)
{
    auto source = std::make_shared<HoleyArray>();
    auto action = std::make_shared<CountingAction>();
    auto array = legacy::CreateImageActionArray(source, action);
    ASSERT_TRUE(array);
    EXPECT_EQ(array->Count(), 4u);
    // Position 2 holds grey 2 and the action adds 1, hence 3.
    EXPECT_EQ(ValueOf(array->GetImage(2)), 3);
    EXPECT_FALSE(array->GetImage(1));
    // One call for two GetImage calls: the null at position 1 was returned without running the
    // action.
    EXPECT_EQ(action->calls, 1);
    EXPECT_TRUE(array->Append(Gray(0)));
    EXPECT_EQ(source->appends, 1);
    EXPECT_FALSE(array->IsReadOnly());
    EXPECT_FALSE(legacy::CreateImageActionArray(source, nullptr));
    EXPECT_FALSE(legacy::CreateImageActionArray(nullptr, action));
}

TEST(LegacyCachesTest, FileListArrayIsReadOnly)
{
    velmoratest::TempDir dir;
    ASSERT_TRUE(vimage::SaveImage(Gray(55), dir.File("a.png"), vimage::opencv::CreatePngEncoder(1)));
    auto array = legacy::CreateImageFileListArray({dir.File("a.png"), dir.File("none.png")});
    EXPECT_EQ(array->Count(), 2u);
    EXPECT_EQ(ValueOf(array->GetImage(0)), 55);
    // A listed file that does not exist still counts as a position but gives no image, the same
    // answer as position 2, which is past the end.
    EXPECT_FALSE(array->GetImage(1));
    EXPECT_FALSE(array->GetImage(2));
    EXPECT_FALSE(array->Append(Gray(1)));
    EXPECT_TRUE(array->IsReadOnly());
    // An empty list gives an empty array here, whereas the cache over given files refuses one.
    EXPECT_EQ(legacy::CreateImageFileListArray({})->Count(), 0u);
}
