/*
 * Runs the image container from end to end: a builder encodes images one behind the other into a
 * stream, scrambles the head of each stored image and keeps the true head as the signature in its
 * entry. Finish turns the entries so far into a container, which reads images back by putting the
 * signatures over the stored bytes. The index travels apart from the data, as bytes or text, so a
 * container can be reopened from a stream and its index. Fake encoders and streams fix lengths and
 * force short writes, and the last test covers the wrapper that gathers masks in a temporary file.
 */
#include "imageprocessing/vimagecontainer/AlphaImportWrapper.h"
#include "imageprocessing/vimagecontainer/ContainerIndex.h"
#include "imageprocessing/vimagecontainer/ImageContainer.h"

#include "imageprocessing/vimage/CvImage.h"
#include "imageprocessing/vimagecodecs/CvCodecs.h"
#include "imageprocessing/vimagecodecs/RawCodec.h"
#include "Sources/Utils/vstreams/FileUtils.h"
#include "Sources/Utils/vstreams/MemoryStreams.h"
#include "Sources/Utils/vstreams/OpenMode.h"
#include "Sources/Utils/vstreams/QtStreams.h"
#include "Sources/Utils/vstreams/StreamUtils.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>

using vimage::IImage;
using vimage::PixelFormat;

namespace {

// Writes `length` bytes 0, 1, 2, ... (mod 251) whatever the image, so the
// stored length is exact.
class PatternEncoder : public vimage::EncoderWithEmptyParams
{
public:
    // The extension ends up as the format of the entry. Just the pointer is kept, so the text has
    // to outlive the encoder; the tests pass literals.
    explicit PatternEncoder(size_t length, const char* extension = "png") : m_length(length), m_extension(extension) {}
    size_t Encode(const IImage&, std::shared_ptr<vstreams::IStream> stream) override
    {
        // Reports the encoded length, or 0 as failure when the stream took fewer bytes than
        // offered.
        return stream->Write(Pattern(m_length).data(), static_cast<int64_t>(m_length)) == static_cast<int64_t>(m_length)
            ? m_length
            : 0;
    }
    const char* Extension() const override { return m_extension; }
    // Since 251 is not a divisor of 256, the pattern is out of step with the 256-byte head: byte 0
    // is 0 but byte 256 is 5. A signature taken from the wrong place would therefore not match.
    static std::vector<char> Pattern(size_t length)
    {
        std::vector<char> bytes(length);
        for (size_t i = 0; i < length; ++i)
            bytes[i] = static_cast<char>(i % 251);
        return bytes;
    }

    size_t m_length;
    const char* m_extension;
};

// Takes at most `capacity` bytes in all.
class ShortStream : public vstreams::IStream
{
public:
    explicit ShortStream(int64_t capacity) : m_capacity(capacity) {}
    bool Open() override { return true; }
    bool IsOpen() override { return true; }
    void Close() override {}
    int64_t Write(const char*, int64_t count) override
    {
        // Takes what still fits and reports that count, like a disk running full: with a capacity
        // of 250, a third write of 100 bytes returns 50, and any later one returns 0.
        const int64_t n = std::min(count, m_capacity - m_size);
        m_size += n;
        return n;
    }
    // Reading fails and seeking works just to the current end, so a builder gets by on this stream
    // by appending alone.
    int64_t Read(char*, int64_t) override { return -1; }
    int64_t Position() override { return m_size; }
    int64_t Seek(int64_t position) override { return position == m_size ? position : -1; }
    int64_t Size() override { return m_size; }

private:
    int64_t m_capacity;
    int64_t m_size = 0;
};

// Byte i of the pixels is seed + 7 * i modulo 256, for example 10, 17, 24 for seed 10.
// Neighbouring bytes differ and so do images with different seeds, so swapped channels or mixed-up
// images are noticed.
std::shared_ptr<IImage> Filled(int width, int height, PixelFormat format, uint8_t seed)
{
    auto image = vimage::opencv::CreateImage(width, height, format);
    std::vector<uint8_t> pixels(image->DataSize());
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint8_t>(seed + i * 7);
    image->SetData(pixels);
    return image;
}

// A missing image gives an empty vector, so a comparison with real pixels fails as an expectation
// instead of crashing on null.
std::vector<uint8_t> PixelsOf(const std::shared_ptr<IImage>& image)
{
    std::vector<uint8_t> pixels;
    if (image)
        image->GetData(pixels);
    return pixels;
}

} // namespace

TEST(ImageContainerTest, HeadsAreScrambledAndKeptAsSignatures)
{
    // 200 bytes: all of them scrambled; 1000 bytes: the first 256.
    std::vector<char> data;
    // The stream works on the vector itself, which lets the test look at the stored bytes
    // directly; the vector has to outlive the stream.
    auto stream = vstreams::MakeVectorStream(&data);
    auto image = Filled(4, 4, PixelFormat::BGR, 1);
    auto small = vimage::CreateImageContainerBuilder(std::make_shared<PatternEncoder>(200), stream);
    ASSERT_TRUE(small && small->Add(image));
    // A second builder on the same stream starts where the first one stopped, so its entry has
    // offset 200 and not 0.
    auto large = vimage::CreateImageContainerBuilder(std::make_shared<PatternEncoder>(1000), stream);
    ASSERT_TRUE(large && large->Add(image));
    ASSERT_EQ(data.size(), 1200u);

    // Both builders finish after all writing is done. Each knows the entries of its own images and
    // nothing of the other's.
    const auto first = small->Finish()->GetEntries();
    const auto second = large->Finish()->GetEntries();
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(first[0].offset, 0);
    EXPECT_EQ(first[0].size, 200);
    EXPECT_EQ(second[0].offset, 200); // back to back
    EXPECT_EQ(second[0].size, 1000);
    EXPECT_EQ((std::vector<int>{first[0].width, first[0].height, first[0].channelsCount}), (std::vector<int>{4, 4, 3}));
    EXPECT_EQ(first[0].format, "png");

    const auto pattern200 = PatternEncoder::Pattern(200);
    const auto pattern1000 = PatternEncoder::Pattern(1000);
    EXPECT_EQ(first[0].signature, std::vector<uint8_t>(pattern200.begin(), pattern200.end()));
    // The signature stops at 256 bytes however long the image is, while the 200-byte image above
    // is covered completely.
    EXPECT_EQ(second[0].signature, std::vector<uint8_t>(pattern1000.begin(), pattern1000.begin() + 256));
    EXPECT_NE(std::vector<char>(data.begin(), data.begin() + 200), pattern200);
    // The scrambled head of the second image lies at 200 to 456 (200 + 256).
    EXPECT_NE(std::vector<char>(data.begin() + 200, data.begin() + 456),
              std::vector<char>(pattern1000.begin(), pattern1000.begin() + 256));
    // The remaining 744 bytes are stored as the encoder wrote them.
    EXPECT_EQ(std::vector<char>(data.begin() + 456, data.end()),
              std::vector<char>(pattern1000.begin() + 256, pattern1000.end()));

    // The restored stream shows the true bytes of both.
    auto restored = vimage::OpenRestoredStream(stream, vimage::ContainerIndexToText({first[0], second[0]}));
    ASSERT_TRUE(restored);
    // The stream was last used for writing at its end, so the start is set explicitly before
    // everything is read.
    ASSERT_EQ(restored->Seek(0), 0);
    auto all = vstreams::ReadAll(restored);
    std::vector<char> expected = pattern200;
    expected.insert(expected.end(), pattern1000.begin(), pattern1000.end());
    EXPECT_EQ(all, expected);
    // Without entries there is nothing to restore, and no stream is returned.
    EXPECT_FALSE(vimage::OpenRestoredStream(stream, "[]"));
}

TEST(ImageContainerTest, PngImagesReadBackThroughEveryFactory)
{
    // Declared first and so destroyed last, after the streams on files below it.
    velmoratest::TempDir dir;
    // One stream serves both sides: the builder writes to it and the containers read from it
    // later.
    auto stream = vstreams::OpenFileStream(dir.File("data.bin"), vstreams::OpenMode::Read | vstreams::OpenMode::Write
                                                                     | vstreams::OpenMode::Truncate);
    ASSERT_TRUE(stream);
    auto builder = vimage::CreateImageContainerBuilder(vimage::opencv::CreatePngEncoder(1), stream);
    ASSERT_TRUE(builder);
    // Covers 3, 4 and 1 channels with sizes that all differ, so an entry paired with the wrong
    // image would show. PNG is lossless, which allows an exact comparison of the pixels.
    const std::vector<std::shared_ptr<IImage>> images = {Filled(5, 3, PixelFormat::BGR, 10),
                                                         Filled(2, 7, PixelFormat::BGRA, 20),
                                                         Filled(6, 1, PixelFormat::Gray, 30)};
    for (const auto& image : images)
        ASSERT_TRUE(builder->Add(image));
    auto container = builder->Finish();
    ASSERT_TRUE(container);
    const auto entries = container->GetEntries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[1].channelsCount, 4);
    EXPECT_EQ(entries[2].channelsCount, 1);
    // The file ends with the last image. The index is not stored behind it, so whoever reopens the
    // container has to bring the index along.
    EXPECT_EQ(stream->Size(), entries[2].offset + entries[2].size);

    // The container straight from the builder, one rebuilt from the CBOR index and one from the
    // JSON text must give the same images.
    const std::vector<std::shared_ptr<vimage::IImageContainer>> reopened = {
        container, vimage::CreateImageContainer(stream, container->GetIndexBytes()),
        vimage::CreateImageContainerFromText(stream, vimage::ContainerIndexToText(entries))};
    for (const auto& each : reopened) {
        ASSERT_TRUE(each);
        auto array = each->GetImages();
        ASSERT_TRUE(array);
        ASSERT_EQ(array->Count(), 3u);
        for (size_t i = 0; i < images.size(); ++i) {
            auto image = array->GetImage(i);
            ASSERT_TRUE(image) << i;
            EXPECT_EQ(image->Format(), images[i]->Format());
            EXPECT_EQ(PixelsOf(image), PixelsOf(images[i])) << i;
        }
    }

    // The builder goes on: a later Finish holds one more entry, the earlier
    // container keeps its snapshot.
    ASSERT_TRUE(builder->Add(images[0]));
    EXPECT_EQ(builder->Finish()->GetEntries().size(), 4u);
    EXPECT_EQ(container->GetEntries().size(), 3u);

    // The file form of the restored stream keeps the path.
    auto restored = vimage::OpenRestoredFileStream(stream, vimage::ContainerIndexToText(entries));
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->Path(), dir.File("data.bin"));
    const auto head = vstreams::ReadAt(restored, entries[1].offset, 8);
    // The eight bytes with which a PNG begins. They lie in the scrambled head of the second image,
    // so seeing them here shows that the signature was applied at that entry's offset and not just
    // at the start of the file.
    EXPECT_EQ(head, std::vector<char>({'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'}));
}

TEST(ImageContainerTest, RefusedImagesAndBuilders)
{
    std::vector<char> data;
    auto stream = vstreams::MakeVectorStream(&data);
    auto builder = vimage::CreateImageContainerBuilder(vimage::opencv::CreatePngEncoder(1), stream);
    ASSERT_TRUE(builder);
    EXPECT_FALSE(builder->Finish()); // nothing added yet
    EXPECT_FALSE(builder->Add(nullptr));
    // Two channels match none of the Gray, BGR and BGRA formats, so the builder refuses the image.
    EXPECT_FALSE(builder->Add(vimage::opencv::MakeImage(cv::Mat(2, 2, CV_8UC2, cv::Scalar(1, 2)))));
    EXPECT_FALSE(builder->Finish());
    // A refused image must not leave bytes behind, or the next entry would start at the wrong
    // place.
    EXPECT_TRUE(data.empty());

    EXPECT_FALSE(vimage::CreateImageContainerBuilder(nullptr, stream));
    EXPECT_FALSE(vimage::CreateImageContainerBuilder(vimage::opencv::CreatePngEncoder(1), nullptr));
    // An encoder for raw pixels is refused when the builder is created.
    EXPECT_FALSE(vimage::CreateImageContainerBuilder(vimage::CreateRawEncoder(), stream));
    auto closed = vstreams::MakeVectorStream(&data);
    closed->Close();
    EXPECT_FALSE(vimage::CreateImageContainerBuilder(vimage::opencv::CreatePngEncoder(1), closed));
    // An encoder with an empty extension still gets a builder; it is Add that fails, as the entry
    // would have no format.
    EXPECT_FALSE(vimage::CreateImageContainerBuilder(std::make_shared<PatternEncoder>(10, ""), stream)->Add(
        Filled(1, 1, PixelFormat::Gray, 0)));

    // Factories want an open stream with data and at least one entry.
    std::vector<char> empty;
    // Just the size is set, and the single byte 'x' is no image. The factory accepts the entry all
    // the same: it does not decode, so a bad entry shows up when its image is read.
    vimage::ImageContainerEntry entry;
    entry.size = 1;
    EXPECT_FALSE(vimage::CreateImageContainerFromEntries(vstreams::MakeVectorStream(&empty), {entry}));
    std::vector<char> one(1, 'x');
    EXPECT_TRUE(vimage::CreateImageContainerFromEntries(vstreams::MakeVectorStream(&one), {entry}));
    EXPECT_FALSE(vimage::CreateImageContainerFromEntries(vstreams::MakeVectorStream(&one), {}));
    int error = -1;
    // A refused index passes its error number on through the factory: 305 for an element that is a
    // number, 302 for null.
    EXPECT_FALSE(vimage::CreateImageContainerFromText(vstreams::MakeVectorStream(&one), "[1]", &error));
    EXPECT_EQ(error, 305);
    EXPECT_FALSE(vimage::CreateImageContainer(vstreams::MakeVectorStream(&one), {0x81, 0xF6}, &error)); // [null]
    EXPECT_EQ(error, 302);
}

TEST(ImageContainerTest, ShortWriteRecordsNothingAndTheNextImageFollowsWhatWasTaken)
{
    // Room for two images of 100 bytes and half of a third.
    auto stream = std::make_shared<ShortStream>(250);
    auto builder = vimage::CreateImageContainerBuilder(std::make_shared<PatternEncoder>(100), stream);
    auto image = Filled(1, 1, PixelFormat::Gray, 0);
    EXPECT_TRUE(builder->Add(image));
    EXPECT_TRUE(builder->Add(image));
    EXPECT_FALSE(builder->Add(image)); // 50 of 100 bytes taken
    // The failed image leaves no entry, and the two before it can still be finished into a
    // container.
    EXPECT_EQ(builder->Finish()->GetEntries().size(), 2u);
}

TEST(ImageContainerTest, AlphaImportWrapperCollectsMasksInATemporaryFile)
{
    EXPECT_FALSE(vimage::CreateAlphaImportWrapper(nullptr));

    velmoratest::TempDir dir;
    auto folder = vstreams::MakeTempFolder(dir.File("scratch"));
    ASSERT_TRUE(folder);
    auto wrapper = vimage::CreateAlphaImportWrapper(folder);
    ASSERT_TRUE(wrapper);
    const auto mask = Filled(3, 3, PixelFormat::Gray, 5);
    wrapper->Add(mask);
    // A missing mask is skipped and takes no place, so the BGRA image added next gets index 1.
    wrapper->Add(nullptr);
    wrapper->Add(Filled(4, 2, PixelFormat::BGRA, 9));
    auto container = wrapper->Finish();
    ASSERT_TRUE(container);
    // The images lie in a file and not in memory, which the concrete type of the stream shows.
    ASSERT_TRUE(std::dynamic_pointer_cast<vstreams::IFileStream>(container->GetStream()));
    auto images = container->GetImages();
    ASSERT_EQ(images->Count(), 2u);
    EXPECT_EQ(PixelsOf(images->GetImage(0)), PixelsOf(mask));
    EXPECT_EQ(container->GetEntries()[0].format, "png");

    // Without a usable folder nothing is collected and nothing breaks.
    auto gone = vstreams::MakeTempFolder(dir.File("gone"));
    // The folder is removed before the wrapper is created, so there is no place for its file. The
    // wrapper is still returned, Add has no effect and Finish gives null; a caller has to check
    // the result of Finish.
    ASSERT_TRUE(vstreams::RemoveDirectory(dir.File("gone")));
    auto idle = vimage::CreateAlphaImportWrapper(gone);
    ASSERT_TRUE(idle);
    idle->Add(mask);
    EXPECT_FALSE(idle->Finish());
}
