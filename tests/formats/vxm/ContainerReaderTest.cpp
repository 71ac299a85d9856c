/*
 * Checks that containers written by the maker come back through the reader with the same content,
 * and that in-place updates either commit or leave the bytes on disk alone. WriteContainer stages
 * one known set of sections and saves it; tests then open that path and compare with the inputs
 * kept in Written. After a successful update the main tests look twice, at the object that made it
 * and at a second one opened from the same path, because only the second proves that the change
 * reached the disk. The light readers, which take a path instead of an open container, are checked
 * beside the full open.
 */
#include "formats/vxm/ContainerSections.h"
#include "formats/vxm/IVXMContainer.h"
#include "formats/vxm/IVXMContainerMaker.h"
#include "formats/vxmutils/FormatHelpers.h"
#include "formats/vxmutils/Parameters.h"
#include "Sources/Utils/vstreams/QtStreams.h"
#include "Sources/Utils/vzip/IZipArchive.h"
#include "tests/formats/vxm/VXMTestSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

using namespace vxmtest;
using Json = nlohmann::json;

namespace {

// Rewinds before reading, so a stream that was already read can be passed again. The stream must
// not be null.
std::vector<char> ReadAll(const std::shared_ptr<vstreams::IStream>& stream)
{
    std::vector<char> bytes(static_cast<size_t>(stream->Size()));
    stream->Seek(0);
    int64_t done = 0;
    while (done < stream->Size()) {
        // Read may deliver less than asked, so the loop asks for the rest from where it stopped.
        const auto got = stream->Read(bytes.data() + done, stream->Size() - done);
        // End or error stops the loop instead of spinning for ever. The vector keeps its full size
        // with zeros in the unread tail, so a short read shows up as a content mismatch.
        if (got <= 0)
            break;
        done += got;
    }
    return bytes;
}

// Compares decoded pixels, not encoded bytes. A failed ASSERT here leaves only this helper; the
// calling test goes on.
void ExpectSameImages(const std::shared_ptr<vimage::IImageArray>& actual,
                      const std::shared_ptr<vimage::IImageArray>& expected)
{
    ASSERT_TRUE(actual && expected);
    ASSERT_EQ(actual->Count(), expected->Count());
    for (size_t i = 0; i < expected->Count(); ++i)
        EXPECT_EQ(Pixels(actual->GetImage(i)), Pixels(expected->GetImage(i))) << i;
}

// The inputs of one container, kept so that a test can compare them after the write. Each instance
// builds its own stream bytes and images.
struct Written
{
    std::vector<char> video = PatternBytes(700);
    std::shared_ptr<vimage::IImageContainer> preview = MakeJpegContainer(5, 1);
};

// A container with a thumbnail, a five-image preview, a video and settings.
std::string WriteContainer(const velmoratest::TempDir& dir, Written& written, const std::vector<int32_t>& view,
                           const std::string& name = "c.vxm")
{
    const std::string path = dir.File(name);
    // Entries are numbered in the order of the calls below: thumbnail 1 and 2, preview 3 and 4,
    // video 5 and 6, parameters 7, canvas 8. Moving a call changes the names that the tests
    // expect.
    auto maker = vexaformat::CreateVXMContainerMaker(path);
    vexaformat::VideoFrameInfo info;
    info.firstFrameIndex = 0;
    info.lastFrameIndex = 4;
    info.framesOrder = {0, 1, 2, 3, 4};
    // EXPECT is used because ASSERT needs a function that returns void. A failed step is reported,
    // and the path is still returned.
    EXPECT_TRUE(maker->SetThumbnail(MakeImage(30, 20, 5)));
    EXPECT_TRUE(maker->AddContainer("preview", written.preview));
    EXPECT_TRUE(maker->AddVideoRange(vexaformat::MakeStreamFromBytes(written.video), "h264", info));
    EXPECT_TRUE(maker->SetParametersText(R"({"filter": {"tint": 0.5}})"));
    EXPECT_TRUE(maker->SetCanvas(R"({"size": 3})"));
    // Only the first frame and the direction of the view are stored; the reader works out the full
    // order later from the number of images.
    EXPECT_TRUE(maker->Set3DView(view));
    // Four different bytes, so that swapped colour channels would be noticed.
    maker->SetBackgroundFillColor(0x04030201);
    maker->SetSku("S1");
    EXPECT_TRUE(maker->Save({}));
    return path;
}

TEST(ContainerReaderTest, ReturnsWhatWasWritten)
{
    velmoratest::TempDir dir;
    Written written;
    auto container = vexaformat::OpenVXMContainer(WriteContainer(dir, written, {2, 1, 0}));
    ASSERT_TRUE(container);
    ASSERT_EQ(container->GetVideoCount(), 1u);
    EXPECT_EQ(ReadAll(container->GetVideo(0)), written.video);
    // An index past the last video gives null, not an error.
    EXPECT_FALSE(container->GetVideo(1));
    const auto info = container->GetVideoFrameInfo(0);
    EXPECT_EQ(info.framesOrder, (std::vector<int64_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(info.lastFrameIndex, 4);
    // The frame info of a video that does not exist comes back with -1 as its first frame.
    EXPECT_EQ(container->GetVideoFrameInfo(3).firstFrameIndex, -1);

    ExpectSameImages(container->GetImages("preview"), written.preview->GetImages());
    // An image container read from the archive is told apart from one built in memory, even though
    // both hold the same pixels.
    EXPECT_TRUE(vexaformat::IsContainerEntrySource(container->GetImageContainer("preview")));
    EXPECT_FALSE(vexaformat::IsContainerEntrySource(written.preview));
    // The preview is the second section staged, after the thumbnail's entries 1 and 2. Entry 3
    // holds its metadata and entry 4 its images, so 4 is the source name.
    EXPECT_EQ(vexaformat::GetSourceFilePath(container->GetImageContainer("preview")), "00000004");
    auto thumbnail = container->GetThumbnail();
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail->Width(), 30);
    // The thumbnail is stored as an image container too, but it is left out of this list.
    EXPECT_EQ(container->GetImageContainerNames(), std::vector<std::string>{"preview"});

    const Json parameters = Json::parse(container->GetParameters());
    EXPECT_EQ(parameters["filter"]["tint"], 0.5);
    // Sharpness was never written. It comes from the default parameters, into which the stored
    // ones are merged.
    EXPECT_EQ(parameters["filter"]["sharpness"], 0.1);
    // The canvas was written with a space after the colon and comes back without it: the JSON is
    // serialised anew, not kept as text.
    EXPECT_EQ(container->GetCanvas(), R"({"size":3})");
    EXPECT_EQ(container->GetBackgroundFillColor(), 0x04030201u);
    // Start 2 in reverse over five images counts down to 0, then wraps to 4 and 3.
    EXPECT_EQ(container->GetFrameOrder(), (std::vector<int64_t>{2, 1, 0, 4, 3}));
    EXPECT_EQ(Json::parse(container->GetInfo())["sku"], "S1");
}

TEST(ContainerReaderTest, FrameOrderFromStartAndDirection)
{
    // The left side is the view given to the maker, the right side the order read back for five
    // images. In {0, 4, 3} the first step goes up by four but is a wrap below zero, so the
    // direction is reverse and the rest follows as 2, 1.
    const std::pair<std::vector<int32_t>, std::vector<int64_t>> cases[] = {
        {{2, 1, 0}, {2, 1, 0, 4, 3}}, // start 2, reverse
        {{2, 3, 4}, {2, 3, 4, 0, 1}}, // start 2, forward
        {{0, 1, 2}, {0, 1, 2, 3, 4}},
        {{0, 4, 3}, {0, 4, 3, 2, 1}},
        {{5, 4, 3}, {}}, // start beyond the five images
    };
    velmoratest::TempDir dir;
    for (const auto& c : cases) {
        Written written;
        // Every round writes to the same path. The container of the previous round has gone out of
        // scope by then.
        auto container = vexaformat::OpenVXMContainer(WriteContainer(dir, written, c.first));
        ASSERT_TRUE(container);
        // The view is printed on failure because all cases share this line.
        EXPECT_EQ(container->GetFrameOrder(), c.second) << ::testing::PrintToString(c.first);
    }
}

TEST(ContainerReaderTest, ContainersWithoutContent)
{
    velmoratest::TempDir dir;
    {
        // Only a thumbnail: the full open refuses it, the light open reads it.
        auto maker = vexaformat::CreateVXMContainerMaker(dir.File("thumb.vxm"));
        // No image container besides the thumbnail and no video is added, which is what makes the
        // full open refuse the result.
        ASSERT_TRUE(maker->SetThumbnail(MakeImage(8, 8, 1)));
        maker->SetSku("T");
        ASSERT_TRUE(maker->Save({}));
        EXPECT_FALSE(vexaformat::OpenVXMContainer(dir.File("thumb.vxm")));
        EXPECT_EQ(Json::parse(vexaformat::ReadVXMContainerInfo(dir.File("thumb.vxm")))["sku"], "T");
        auto thumbnail = vexaformat::ReadVXMContainerThumbnail(dir.File("thumb.vxm"));
        ASSERT_TRUE(thumbnail);
        EXPECT_EQ(thumbnail->Width(), 8);
    }
    {
        // A "thumbnail" of two images is no thumbnail.
        auto maker = vexaformat::CreateVXMContainerMaker(dir.File("two.vxm"));
        ASSERT_TRUE(maker->AddContainer("thumbnail", MakeJpegContainer(2, 0)));
        // The preview gives the full open some content, so the refusal of the thumbnail can be
        // seen by itself.
        ASSERT_TRUE(maker->AddContainer("preview", MakeJpegContainer(1, 0)));
        ASSERT_TRUE(maker->Save({}));
        auto container = vexaformat::OpenVXMContainer(dir.File("two.vxm"));
        ASSERT_TRUE(container);
        EXPECT_FALSE(container->GetThumbnail());
        EXPECT_TRUE(vexaformat::ReadVXMContainerInfo(dir.File("two.vxm")).empty());
    }
    {
        auto maker = vexaformat::CreateVXMContainerMaker(dir.File("sku.vxm"));
        maker->SetSku("only");
        ASSERT_TRUE(maker->Save({}));
        auto archive = vzip::OpenArchiveWithMagic(dir.File("sku.vxm"), "ORBQ");
        // A SKU takes no numbered entry, since it lives in the metadata. What remains is the key
        // entry and the metadata entry 00000000.
        EXPECT_EQ(archive->EntryNames(), (std::vector<std::string>{"vxm", "00000000"}));
        EXPECT_FALSE(vexaformat::OpenVXMContainer(dir.File("sku.vxm")));
        EXPECT_FALSE(vexaformat::ReadVXMContainerInfo(dir.File("sku.vxm")).empty());
    }
}

// A lone preview takes entries 1 and 2, so 2 is the largest number in the archive. Both content
// updates refuse such a container, while a change of SKU still goes through.
TEST(ContainerReaderTest, LargestEntryNumberTwoRefusesUpdates)
{
    velmoratest::TempDir dir;
    const std::string path = dir.File("small.vxm");
    auto maker = vexaformat::CreateVXMContainerMaker(path);
    ASSERT_TRUE(maker->AddContainer("preview", MakeJpegContainer(2, 0)));
    ASSERT_TRUE(maker->Save({}));
    // The whole file is kept to show that the refused calls do not change a single byte.
    const auto before = ReadFile(path);
    auto container = vexaformat::OpenVXMContainer(path);
    ASSERT_TRUE(container);
    vexaformat::VXMContainerContent content;
    content.parameters = "{}";
    content.canvas = "{}";
    EXPECT_FALSE(container->Update(content, {}));
    // These parameters are not empty, so the refusal cannot come from the rule against empty
    // parameters.
    EXPECT_FALSE(container->UpdateThumbnailAndSettings(nullptr, "{\"a\":1}", "{}", {}));
    EXPECT_EQ(ReadFile(path), before);
    // The same open object must still be able to commit after two refusals.
    EXPECT_TRUE(container->UpdateSku("new", {}));
    EXPECT_EQ(Json::parse(vexaformat::ReadVXMContainerInfo(path))["sku"], "new");
}

TEST(ContainerReaderTest, UpdateRewritesTheSessionInPlace)
{
    velmoratest::TempDir dir;
    Written written;
    const std::string path = WriteContainer(dir, written, {0, 1, 2});
    auto container = vexaformat::OpenVXMContainer(path);
    ASSERT_TRUE(container);

    vexaformat::VXMContainerContent content;
    content.thumbnail = MakeImage(12, 10, 7);
    vexaformat::VideoFrameInfo info;
    info.framesOrder = {4, 3, 2};
    // One frame info for the one stored video; a list of two would be refused, as
    // FailedUpdateDropsWhatItStaged shows.
    content.videoFrameInfos = {info};
    content.parameters = R"({"transform": {"flip": "mirror"}})";
    content.canvas = R"({"size": 4})";
    content.sku = "S2";
    // The attributes go in as CBOR and are read back as JSON text.
    content.arModelAttributes = Json::to_cbor(Json::parse(R"({"scale": 3})"));
    auto masks = MakeJpegContainer(5, 4);
    content.userMasks = masks;
    // Start 1 in reverse gives {1, 0} over two images, but would give {1, 0, 4, 3, 2} over five.
    // The check of the frame order below thus shows which container was counted.
    content.startViewFrame = 1;
    content.reverse = true;
    auto compressed = MakeJpegContainer(2, 6);
    content.compressed = compressed;
    std::vector<double> progress;
    ASSERT_TRUE(container->Update(content, [&](double f) { progress.push_back(f); }));
    ASSERT_FALSE(progress.empty());
    // The object that made the update must show the new values without being opened again.
    EXPECT_EQ(Json::parse(container->GetParameters())["transform"]["flip"], "mirror");
    EXPECT_EQ(container->GetCanvas(), R"({"size":4})");
    EXPECT_EQ(container->GetArModelAttributes(), R"({"scale":3})");
    EXPECT_EQ(container->GetThumbnail()->Width(), 12);
    ExpectSameImages(container->GetImages("usermask"), masks->GetImages());
    EXPECT_EQ(ReadAll(container->GetVideo(0)), written.video); // still readable after the commit

    auto reopened = vexaformat::OpenVXMContainer(path);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(Json::parse(reopened->GetParameters())["transform"]["flip"], "mirror");
    // Tint was 0.5 before the update. The new parameters replace the old ones as a whole, so a
    // value they omit falls back to its default.
    EXPECT_EQ(Json::parse(reopened->GetParameters())["filter"]["tint"], 0.0); // merged into the defaults again
    EXPECT_EQ(Json::parse(reopened->GetInfo())["sku"], "S2");
    EXPECT_EQ(reopened->GetThumbnail()->Width(), 12);
    EXPECT_EQ(reopened->GetVideoFrameInfo(0).framesOrder, (std::vector<int64_t>{4, 3, 2}));
    // The update set only framesOrder, yet the first frame reads back as 2, in line with the new
    // order, and not as the 0 stored earlier.
    EXPECT_EQ(reopened->GetVideoFrameInfo(0).firstFrameIndex, 2);
    EXPECT_EQ(ReadAll(reopened->GetVideo(0)), written.video);
    // Names come back in alphabetical order, not in the order in which they were added.
    EXPECT_EQ(reopened->GetImageContainerNames(),
              (std::vector<std::string>{"compressed", "preview", "usermask"}));
    ExpectSameImages(reopened->GetImages("compressed"), compressed->GetImages());
    ExpectSameImages(reopened->GetImages("preview"), written.preview->GetImages());
    // Counted over the first container in name order, of two images.
    EXPECT_EQ(reopened->GetFrameOrder(), (std::vector<int64_t>{1, 0}));
    // The update did not set the colour, so the stored one has to survive.
    EXPECT_EQ(reopened->GetBackgroundFillColor(), 0x04030201u);

    // No mask container now removes the one stored.
    content = {};
    content.parameters = R"({"filter": {"tint": 1}})";
    content.canvas = R"({"size": 4})"; // unchanged: no canvas entry written
    ASSERT_TRUE(reopened->Update(content, {}));
    auto third = vexaformat::OpenVXMContainer(path);
    ASSERT_TRUE(third);
    // A null mask container deletes the stored masks, but a null compressed container leaves the
    // stored one in place.
    EXPECT_EQ(third->GetImageContainerNames(), (std::vector<std::string>{"compressed", "preview"}));
    // The canvas is still readable because the entry from the update before stays in use.
    EXPECT_EQ(third->GetCanvas(), R"({"size":4})");
}

TEST(ContainerReaderTest, ThumbnailAndSettingsUpdate)
{
    velmoratest::TempDir dir;
    Written written;
    const std::string path = WriteContainer(dir, written, {0, 1, 2});
    auto container = vexaformat::OpenVXMContainer(path);
    ASSERT_TRUE(container);
    // Both an empty text and an empty object count as missing parameters, and the call is refused
    // before anything is committed.
    EXPECT_FALSE(container->UpdateThumbnailAndSettings(nullptr, "", "{}", {}));
    EXPECT_FALSE(container->UpdateThumbnailAndSettings(nullptr, "{}", "{}", {})); // empty parameters
    ASSERT_TRUE(container->UpdateThumbnailAndSettings(MakeImage(16, 9, 2), R"({"filter": {"tint": 1}})",
                                                      R"({"size": 9})", {}));
    EXPECT_EQ(container->GetThumbnail()->Width(), 16);
    auto reopened = vexaformat::OpenVXMContainer(path);
    EXPECT_EQ(Json::parse(reopened->GetParameters())["filter"]["tint"], 1);
    EXPECT_EQ(reopened->GetCanvas(), R"({"size":9})");
    // The light reader goes to the path directly, so it sees the new thumbnail only if the commit
    // reached the disk.
    EXPECT_EQ(vexaformat::ReadVXMContainerThumbnail(path)->Width(), 16);
}

TEST(ContainerReaderTest, FailedUpdateDropsWhatItStaged)
{
    velmoratest::TempDir dir;
    Written written;
    const std::string path = WriteContainer(dir, written, {0, 1, 2});
    const auto before = ReadFile(path);
    auto container = vexaformat::OpenVXMContainer(path);
    ASSERT_TRUE(container);
    vexaformat::VXMContainerContent content;
    // The order matters: the thumbnail has to be staged before the refusal, or there would be
    // nothing to drop.
    content.thumbnail = MakeImage(50, 50, 1); // staged first ...
    content.videoFrameInfos.resize(2);        // ... then refused: one video only
    content.parameters = "{\"a\": 1}";
    content.canvas = "{}";
    EXPECT_FALSE(container->Update(content, {}));
    EXPECT_EQ(ReadFile(path), before);
    // The next commit carries only its own change.
    ASSERT_TRUE(container->UpdateSku("after", {}));
    EXPECT_EQ(vexaformat::ReadVXMContainerThumbnail(path)->Width(), 30);
    EXPECT_EQ(Json::parse(vexaformat::ReadVXMContainerInfo(path))["sku"], "after");
}

} // namespace
