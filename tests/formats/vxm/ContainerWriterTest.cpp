/*
 * Checks what the maker puts on disk, below the level of the container reader: entry names and
 * their order, metadata, random parts and leftover files. A maker stages sections one by one,
 * gives them entry numbers as it goes, and writes the archive once in Save. FullContainer produces
 * the reference input for the layout tests. The results are read with unzip and 7z, or with the
 * archive functions, so that a mistake shared by maker and reader would not go unnoticed.
 */
#include "formats/vxm/ContainerSections.h"
#include "formats/vxm/IVXMContainer.h"
#include "formats/vxm/IVXMContainerMaker.h"
#include "formats/vxmutils/FormatHelpers.h"
#include "Sources/Utils/vstreams/QtStreams.h"
#include "Sources/Utils/vzip/IZipArchive.h"
#include "tests/formats/vxm/VXMTestSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace vxmtest;
using Json = nlohmann::json;

namespace {

// A container with every section, in a known order.
struct FullContainer
{
    std::vector<char> video = PatternBytes(1000);
    std::shared_ptr<vimage::IImageContainer> preview = MakeJpegContainer(5, 1);
    std::shared_ptr<vimage::IImageContainer> compressed = MakeJpegContainer(5, 2);
    // Values are appended over all calls of Write on this object, so the last one belongs to the
    // latest save.
    std::vector<double> progress;

    // Returns false if the maker cannot be created, a section is refused or the save fails. It can
    // be called again with another path, as the images are shared and the video stream is made
    // anew.
    bool Write(const std::string& path)
    {
        auto maker = vexaformat::CreateVXMContainerMaker(path);
        if (!maker)
            return false;
        vexaformat::VideoFrameInfo info;
        info.firstFrameIndex = 3;
        info.lastFrameIndex = 7;
        info.framesOrder = {3, 4, 5, 6, 7};
        info.clockwise = false;
        // The numbers at the right are the entries each call takes: two for a section with a
        // payload (metadata first, then payload), one for a section that is only JSON. The chain
        // stops at the first refusal. Set3DView takes no entry.
        const bool staged = maker->SetThumbnail(MakeImage(40, 30, 9))                             // 1, 2
            && maker->AddContainer("preview", preview)                                             // 3, 4
            && maker->AddContainer("compressed", compressed)                                       // 5, 6
            && maker->AddVideoRange(vexaformat::MakeStreamFromBytes(video), "h264", info)          // 7, 8
            && maker->SetParametersText(R"({"filter": {"tint": 0.25, "curves": [[0, 1]]}})")       // 9
            && maker->SetCanvas(R"({"strokes": [{"x": 1}], "size": 3})")                           // 10
            && maker->SetArModelAttributes(Json::to_cbor(Json::parse(R"({"scale": 2})")))          // 11
            && maker->Set3DView({2, 1, 0, 4, 3});
        // These three values go into the info block of the metadata and take no entry number.
        maker->SetSku("SKU-7");
        maker->SetStaticObject(true);
        maker->SetBackgroundFillColor(0xFF000000);
        // The callback holds a pointer to this object, which outlives the call to Save.
        return staged && maker->Save([this](double fraction) { progress.push_back(fraction); });
    }
};

// Picks the entry names out of the table that unzip prints. The last word of a line is kept if it
// is "vxm" or has exactly eight digits. A row ending in 00000008 is kept, while the heading, the
// rulers and the totals line ending in "files" drop out.
std::vector<std::string> ListedNames(const std::string& unzipOutput)
{
    std::vector<std::string> names;
    std::istringstream lines(unzipOutput);
    std::string line;
    while (std::getline(lines, line)) {
        const auto last = line.find_last_of(' ');
        const std::string name = last == std::string::npos ? line : line.substr(last + 1);
        if (name == "vxm" || (name.size() == 8 && name.find_first_not_of("0123456789") == std::string::npos))
            names.push_back(name);
    }
    return names;
}

TEST(ContainerWriterTest, FullContainerIsAZipWithTheMagicAndItsEntriesInOrder)
{
    velmoratest::TempDir dir;
    FullContainer full;
    const std::string path = dir.File("full.vxm");
    ASSERT_TRUE(full.Write(path));
    ASSERT_FALSE(full.progress.empty());
    EXPECT_DOUBLE_EQ(full.progress.back(), 1.0);

    auto bytes = ReadFile(path);
    ASSERT_GT(bytes.size(), 4u);
    // The container differs from a plain zip in its first four bytes. Putting the usual zip
    // signature there in a copy lets ordinary tools open it.
    EXPECT_EQ(std::string(bytes.data(), 4), "ORBQ");
    std::copy_n("PK\x03\x04", 4, bytes.begin());
    WriteFile(dir.File("copy.zip"), bytes);
    const auto listing = RunTool("unzip", {"-l", dir.File("copy.zip")});
    ASSERT_EQ(listing.exitCode, 0) << listing.output;
    // The key comes first and the metadata entry 00000000 last, after the numbered entries it
    // refers to.
    EXPECT_EQ(ListedNames(listing.output),
              (std::vector<std::string>{"vxm", "00000001", "00000002", "00000003", "00000004", "00000005",
                                        "00000006", "00000007", "00000008", "00000009", "00000010", "00000011",
                                        "00000000"}));
    // Stored key and payloads, deflated and encrypted JSON.
    const auto verbose = RunTool("unzip", {"-v", dir.File("copy.zip")});
    EXPECT_NE(verbose.output.find("Stored"), std::string::npos);

    // This writes copy.zip in the same folder with the same four bytes changed, so the extraction
    // of the video below still finds the right data.
    const Json metadata = ExtractMetadataWith7z(path, dir.Path());
    ASSERT_TRUE(metadata.is_object()) << metadata;
    EXPECT_EQ(metadata["info"]["version"], "1.0.2");
    EXPECT_EQ(metadata["info"]["type"], "3DView");
    EXPECT_EQ(metadata["info"]["sku"], "SKU-7");
    EXPECT_EQ(metadata["info"]["isstaticobject"], true);
    // The colour 0xFF000000 is stored as a list with the lowest byte first, so 255 comes last.
    EXPECT_EQ(metadata["info"]["backgroundfillcolor"], Json::parse("[0, 0, 0, 255]"));
    // The view {2, 1, 0, 4, 3} is reduced to its first frame and a direction.
    EXPECT_EQ(metadata["3DView"], Json::parse(R"({"startViewFrame": 2, "reverse": true})"));
    EXPECT_EQ(metadata["imagecontainers"]["thumbnail"]["metadataname"], "00000001");
    EXPECT_EQ(metadata["imagecontainers"]["thumbnail"]["filename"], "00000002");
    EXPECT_EQ(metadata["videos"][0]["filename"], "00000008");
    EXPECT_EQ(metadata["parameters"]["metadataname"], "00000009");
    EXPECT_EQ(metadata["parameters"]["metadatapassword"].get<std::string>().size(), 24u);
    // Parameters have no payload entry, so only the metadata name is present.
    EXPECT_FALSE(metadata["parameters"].contains("filename"));

    // The video payload on disk starts with random bytes and then the file.
    const auto listed = RunTool("7z", {"x", "-y", "-o" + dir.File("payload"), dir.File("copy.zip"), "00000008"});
    ASSERT_EQ(listed.exitCode, 0) << listed.output;
    const auto stored = ReadFile(dir.File("payload/00000008"));
    // The length stays the same: of 1000 bytes the first 256 are replaced and the other 744 are
    // kept as they were.
    ASSERT_EQ(stored.size(), full.video.size());
    EXPECT_NE(std::vector<char>(stored.begin(), stored.begin() + 256),
              std::vector<char>(full.video.begin(), full.video.begin() + 256));
    EXPECT_EQ(std::vector<char>(stored.begin() + 256, stored.end()),
              std::vector<char>(full.video.begin() + 256, full.video.end()));
}

// Writes the same images, video and settings twice and expects the key, the section passwords and
// the start of each payload to differ. Equal values would mean that a random part is fixed or
// derived from the input.
TEST(ContainerWriterTest, TwoWritesOfOneInputDifferInEveryRandomPart)
{
    velmoratest::TempDir dir;
    FullContainer full;
    ASSERT_TRUE(full.Write(dir.File("a.vxm")));
    ASSERT_TRUE(full.Write(dir.File("b.vxm")));
    auto open = [](const std::string& path) { return vzip::OpenArchiveWithMagic(path, "ORBQ"); };
    auto a = open(dir.File("a.vxm"));
    auto b = open(dir.File("b.vxm"));
    ASSERT_TRUE(a && b);
    EXPECT_NE(vexaformat::ReadEntryBytes(*a, "vxm", ""), vexaformat::ReadEntryBytes(*b, "vxm", ""));
    const Json ma = vexaformat::ReadMetadata(*a);
    const Json mb = vexaformat::ReadMetadata(*b);
    for (const char* key : {"parameters", "canvas", "armodelattributes"})
        EXPECT_NE(ma[key]["metadatapassword"], mb[key]["metadatapassword"]) << key;
    EXPECT_NE(ma["videos"][0]["metadatapassword"], mb["videos"][0]["metadatapassword"]);
    // The even numbers from 2 to 8 are the payloads of thumbnail, preview, compressed images and
    // video.
    for (const char* payload : {"00000002", "00000004", "00000006", "00000008"}) {
        const auto pa = vexaformat::ReadEntryBytes(*a, payload, "");
        const auto pb = vexaformat::ReadEntryBytes(*b, payload, "");
        // The comparison takes the first 256 bytes of both, so a shorter payload must stop the
        // test here.
        ASSERT_GE(pa.size(), 256u);
        EXPECT_NE(std::vector<char>(pa.begin(), pa.begin() + 256), std::vector<char>(pb.begin(), pb.begin() + 256))
            << payload;
    }
}

// A refused section must not use up an entry number. After eleven refusals the first accepted
// video still gets 1 and 2, which the list of names proves.
TEST(ContainerWriterTest, FailedSectionsGiveBackTheirNumbers)
{
    velmoratest::TempDir dir;
    const std::string path = dir.File("dense.vxm");
    auto maker = vexaformat::CreateVXMContainerMaker(path);
    ASSERT_TRUE(maker);
    auto closed = vexaformat::MakeStreamFromBytes(PatternBytes(10));
    // The stream is closed before it is handed over, so the maker has to refuse it at once.
    closed->Close();
    EXPECT_FALSE(maker->AddVideo(closed, "h264", {0}));
    EXPECT_FALSE(maker->AddVideo(vexaformat::MakeStreamFromBytes(PatternBytes(10)), "", {0}));
    EXPECT_FALSE(maker->SetCanvas("{broken"));
    EXPECT_FALSE(maker->SetParameters({}));
    EXPECT_FALSE(maker->SetParametersText(""));
    EXPECT_FALSE(maker->SetParametersText("[unclosed"));
    EXPECT_FALSE(maker->SetArModelAttributes({}));
    // Read as CBOR, 0x80 is an empty array and not an object. The stream itself is readable.
    EXPECT_FALSE(maker->AddImageContainer("x", vexaformat::MakeStreamFromBytes(PatternBytes(10)), {0x80}));
    EXPECT_FALSE(maker->AddContainer("", MakeJpegContainer(1, 0)));
    EXPECT_FALSE(maker->SetThumbnail(nullptr));
    EXPECT_FALSE(maker->Set3DView({}));
    // A short video: its whole length is its signature.
    ASSERT_TRUE(maker->AddVideo(vexaformat::MakeStreamFromBytes(PatternBytes(10)), "h264", {1, 0}));
    ASSERT_TRUE(maker->SetParameters(vexaformat::JsonTextToCbor("{\"a\": 1}")));
    // Setting parameters again does not reuse the first entry. The video has 1 and 2, the first
    // parameters 3 and these 4.
    ASSERT_TRUE(maker->SetParameters(vexaformat::JsonTextToCbor("{\"a\": 2}")));
    ASSERT_TRUE(maker->Save({}));
    EXPECT_FALSE(maker->Save({})); // once only

    auto archive = vzip::OpenArchiveWithMagic(path, "ORBQ");
    ASSERT_TRUE(archive);
    // Entry 3 is still written although the metadata no longer refers to it.
    EXPECT_EQ(archive->EntryNames(),
              (std::vector<std::string>{"vxm", "00000001", "00000002", "00000003", "00000004", "00000000"}));
    const Json metadata = vexaformat::ReadMetadata(*archive);
    EXPECT_EQ(metadata["parameters"]["metadataname"], "00000004"); // the second; the first stays unnamed
    const Json video = vexaformat::ReadJsonSection(*archive, metadata["videos"][0]);
    // The video has 10 bytes, fewer than the 256 replaced in a long one, so the signature has 10
    // as well.
    EXPECT_EQ(video["signature"].size(), 10u);
    // AddVideo is given an order but no range, so no range is stored.
    EXPECT_FALSE(video.contains("firstFrameIndex"));
    EXPECT_EQ(video["framesOrder"], Json::parse("[1, 0]"));
}

// No images are added, so the maker has to find the direction from the list alone. In {0, 5, 4}
// the first step goes up by five but is a wrap, hence reverse; {3, 4} shows that two frames are
// enough.
TEST(ContainerWriterTest, Set3DViewStoresStartAndDirection)
{
    const std::pair<std::vector<int32_t>, bool> cases[] = {
        {{5, 4, 3}, true}, {{0, 5, 4}, true}, {{1, 0, 5}, true}, {{0, 1, 2}, false}, {{3, 4}, false}};
    velmoratest::TempDir dir;
    for (const auto& c : cases) {
        const std::string path = dir.File("view.vxm");
        auto maker = vexaformat::CreateVXMContainerMaker(path);
        ASSERT_TRUE(maker);
        ASSERT_TRUE(maker->Set3DView(c.first));
        ASSERT_TRUE(maker->Save({}));
        auto archive = vzip::OpenArchiveWithMagic(path, "ORBQ");
        const Json view = vexaformat::ReadMetadata(*archive)["3DView"];
        EXPECT_EQ(view["startViewFrame"], c.first.front());
        EXPECT_EQ(view["reverse"], c.second) << ::testing::PrintToString(c.first);
    }
}

TEST(ContainerWriterTest, SaveAsReplacesTheFileOnlyWhenItSucceeds)
{
    velmoratest::TempDir dir;
    const std::string path = dir.File("kept.vxm");
    // Plain text, not a container: the maker must leave it alone whatever it holds.
    const auto old = Bytes("the earlier session");
    WriteFile(path, old);
    {
        // Released unsaved: the earlier file stays, nothing is left beside it.
        auto maker = vexaformat::CreateVXMContainerMaker(path);
        ASSERT_TRUE(maker);
        // The maker is destroyed at the end of this block without a call to Save.
        maker->SetSku("x");
    }
    EXPECT_EQ(ReadFile(path), old);
    {
        // A payload that cannot be read when the archive is written.
        auto maker = vexaformat::CreateVXMContainerMaker(path);
        ASSERT_TRUE(maker);
        auto video = vexaformat::MakeStreamFromBytes(PatternBytes(300));
        ASSERT_TRUE(maker->AddVideo(video, "h264", {0}));
        // AddVideo accepted the stream while it was open, but Save still needs it. A caller has to
        // keep its streams open until Save returns.
        video->Close();
        EXPECT_FALSE(maker->Save({}));
        // A failed save uses up the maker just as a successful one does.
        EXPECT_FALSE(maker->Save({}));
    }
    EXPECT_EQ(ReadFile(path), old);
    // Any working file left by the two abandoned makers would appear in this list.
    EXPECT_EQ(QDir(QString::fromStdString(dir.Path())).entryList(QDir::Files), QStringList{"kept.vxm"});

    FullContainer full;
    ASSERT_TRUE(full.Write(path));
    EXPECT_TRUE(vexaformat::OpenVXMContainer(path));
    EXPECT_EQ(QDir(QString::fromStdString(dir.Path())).entryList(QDir::Files), QStringList{"kept.vxm"});
    EXPECT_FALSE(vexaformat::CreateVXMContainerMaker(""));
    // A folder that does not exist is noticed when the maker is created, not as late as Save.
    EXPECT_FALSE(vexaformat::CreateVXMContainerMaker(dir.File("no/such/folder/x.vxm")));
}

} // namespace
