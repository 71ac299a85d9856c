/*
 * Checks the text that the Log dump functions send to a sink. Captured supplies the sink and keeps
 * each piece it is given, and the tests compare the joined text with strings built from the same
 * dashes and numbers. The streams are vectors in memory, except for one real file that gives the
 * path-only variant a path to work with. FixedArray and FixedContainer hand back what the test put
 * into them, so the outline of a container can be checked without reading a real archive.
 */
#include "Sources/Utils/DebugDump/DebugDump.h"
#include "Sources/Utils/vstreams/MemoryStreams.h"
#include "Sources/Utils/vstreams/OpenMode.h"
#include "Sources/Utils/vstreams/QtStreams.h"
#include "imageprocessing/vimage/MemoryImage.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// The pieces are stored one by one and joined only in Text(), so a test can check the whole output
// and also where one call ends and the next begins.
struct Captured
{
    std::vector<std::string> calls;
    // The sink holds a pointer to this object, not a copy, so the object must outlive the sink and
    // stay in place while the sink is in use.
    Log::DebugSink Sink()
    {
        return [this](const char* text) { calls.emplace_back(text); };
    }
    std::string Text() const
    {
        std::string all;
        for (const auto& call : calls)
            all += call;
        return all;
    }
};

// A full rule is 71 characters wide. Titles are padded to the same width: "Image [0]:" has 10
// characters and gets 61 dashes, and "array->Get( 0 ):" has 16 and gets 55.
const std::string kDashes(71, '-');

class FixedArray : public vimage::IImageArray
{
public:
    explicit FixedArray(std::vector<std::shared_ptr<vimage::IImage>> images) : m_images(std::move(images)) {}
    size_t Count() override { return m_images.size(); }
    std::shared_ptr<vimage::IImage> GetImage(size_t index) override
    {
        // Null comes back for an index past the end and also for a null stored in the array. The
        // second case is how the outline test makes an image that cannot be had.
        return index < m_images.size() ? m_images[index] : nullptr;
    }

private:
    std::vector<std::shared_ptr<vimage::IImage>> m_images;
};

class FixedContainer : public vimage::IImageContainer
{
public:
    FixedContainer(std::shared_ptr<vstreams::IStream> stream, std::shared_ptr<vimage::IImageArray> array)
        : m_stream(std::move(stream)), m_array(std::move(array))
    {
    }
    std::shared_ptr<vstreams::IStream> GetStream() override { return m_stream; }
    std::vector<vimage::ImageContainerEntry> GetEntries() override { return {}; }
    // The outline is built from the stream and the images, so entries and index bytes can stay
    // empty here.
    std::vector<uint8_t> GetIndexBytes() override { return {}; }
    std::shared_ptr<vimage::IImageArray> GetImages() override { return m_array; }

private:
    std::shared_ptr<vstreams::IStream> m_stream;
    std::shared_ptr<vimage::IImageArray> m_array;
};

} // namespace

TEST(DebugDumpTest, SignatureShowsNumbersAndTextUpToTheFirstZero)
{
    // Offset 1 with length 3 skips the 'x' and covers 65, 0, 66. The number part shows all three,
    // while the text part stops at the zero and shows just "A".
    std::vector<char> bytes = {'x', 65, 0, 66};
    auto stream = vstreams::MakeVectorStream(&bytes);
    // Moved away from the start and from the dumped offset, so that the position check at the end
    // would notice a dump that forgets to go back.
    stream->Seek(2);
    Captured out;
    Log::LogStreamSignature(stream, 1, 3, out.Sink());
    EXPECT_EQ(out.Text(), "Log::LogStreamSignature(): offset == 1, signature ==\n" + kDashes + "\n|65, 0, 66, |\n"
                              + kDashes + "\n|A\n" + kDashes + "\n\n");
    EXPECT_EQ(out.calls[0], "Log::LogStreamSignature(): offset == ");
    EXPECT_EQ(stream->Position(), 2); // the stream is left where it was
}

TEST(DebugDumpTest, NothingForRangesOutsideTheStream)
{
    std::vector<char> bytes(100, 'a');
    auto stream = vstreams::MakeVectorStream(&bytes);
    Captured out;
    // The stream has 100 bytes: offset 100 is already the end, 99 + 10 would run to 109, a length
    // of zero asks for nothing, and the last stream is null. None of these may send even a
    // heading.
    Log::LogStreamSignature(stream, 100, 4, out.Sink());
    Log::LogStreamSignature(stream, 99, 10, out.Sink());
    Log::LogStreamSignature(stream, 0, 0, out.Sink());
    Log::LogStreamSignature(nullptr, 0, 4, out.Sink());
    EXPECT_TRUE(out.calls.empty());

    // The path-only variant ignores streams without a path.
    Log::LogFileStreamSignature(stream, 0, 4, out.Sink());
    EXPECT_TRUE(out.calls.empty());
    velmoratest::TempDir dir;
    auto file = vstreams::OpenFileStream(dir.File("f"), vstreams::OpenMode::Read | vstreams::OpenMode::Write);
    ASSERT_EQ(file->Write("PK\x03\x04", 4), 4);
    Log::LogFileStreamSignature(file, 0, 4, out.Sink());
    EXPECT_NE(out.Text().find("|80, 75, 3, 4, |"), std::string::npos);
}

TEST(DebugDumpTest, ImageContainerOutline)
{
    // The container's first 256 bytes are dumped (a shorter stream shows none).
    std::vector<char> bytes = {'P', 'K', 3, 4};
    bytes.resize(256, 'a');
    std::string numbers = "|80, 75, 3, 4, ";
    // 97 is the code of 'a'. Indices 4 to 255 give 252 numbers, matching the 252 letters in the
    // text part below.
    for (int i = 4; i < 256; ++i)
        numbers += "97, ";
    numbers += "|";
    auto image = vimage::CreateMemoryImage(7, 5, 4);
    auto container = std::make_shared<FixedContainer>(vstreams::MakeVectorStream(&bytes),
                                                      std::make_shared<FixedArray>(std::vector<std::shared_ptr<vimage::IImage>>{image}));
    Captured out;
    Log::LogImageContainer(container, out.Sink());
    const std::string imageTitle = "Image [0]:" + std::string(61, '-');
    const std::string expected = "Log::LogImageContainer(): dump imageContainer->GetBinaryStream( ):\n" + kDashes + "\n"
        + "Log::LogStreamSignature(): offset == 0, signature ==\n" + kDashes + "\n" + numbers + "\n" + kDashes
        + "\n|PK\x03\x04" + std::string(252, 'a') + "|\n" + kDashes + "\n\n" + kDashes + "\n" + "array->Get( 0 ):" + std::string(55, '-') + "\n"
        + imageTitle + "\nwidth   ==7\nheight  ==5\nbpp     ==4\nhasAlpha==1\n" + imageTitle + "\n" + kDashes + "\n";
    EXPECT_EQ(out.Text(), expected);

    Captured missing;
    // The array still counts one image, but that image is null, so the outline has to write an
    // error title, again 71 wide (24 + 47), instead of going on to read its size.
    auto broken = std::make_shared<FixedContainer>(vstreams::MakeVectorStream(&bytes),
                                                   std::make_shared<FixedArray>(std::vector<std::shared_ptr<vimage::IImage>>{nullptr}));
    Log::LogImageContainer(broken, missing.Sink());
    EXPECT_NE(missing.Text().find("! Error array->Get( 0 ):" + std::string(47, '-') + "\n"), std::string::npos);

    Captured none;
    Log::LogImageContainer(nullptr, none.Sink());
    EXPECT_TRUE(none.calls.empty());
}
