// Containers put together by hand from the file layout (CBOR written byte by
// byte, signatures and randomised heads laid out by hand), zipped by
// libzip's ziptool, and read by the reader.
#include "formats/vxm/ContainerSections.h"
#include "formats/vxm/IVXMContainer.h"
#include "imageprocessing/vimagecodecs/CodecFactory.h"
#include "imageprocessing/vimagecodecs/CvCodecs.h"
#include "Sources/Utils/vstreams/MemoryStreams.h"
#include "Sources/Utils/vstreams/QtStreams.h"
#include "tests/formats/vxm/VXMTestSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace vxmtest;

namespace {

const std::string kVideoPassword = "abcdefghijklmnopqrstuvwx";
const std::string kImagesPassword = "ABCDEFGHIJKLMNOPQRSTUVWX";

struct Layout
{
    std::vector<char> key = PatternBytes(21);
    std::vector<char> video = Bytes("VIDEO-0123"); // shorter than 256: all of it randomised
    std::vector<char> jpeg;
    std::string videoFile = "00000002";
    std::string videoPassword = kVideoPassword;
    std::vector<uint8_t> colour; // CBOR of "backgroundfillcolor", none when empty
    bool brokenIndex = false;
};

std::vector<uint8_t> VideoJson(const Layout& layout)
{
    Cbor cbor;
    cbor.Map(3).Text("codec").Text("raw").Text("framesOrder").Array(3).Uint(2).Uint(0).Uint(1);
    cbor.Text("signature").Array(layout.video.size());
    for (char byte : layout.video)
        cbor.Uint(static_cast<uint8_t>(byte));
    return cbor.bytes;
}

std::vector<uint8_t> ImageIndex(const Layout& layout)
{
    if (layout.brokenIndex)
        return Cbor().Array(1).Text("no entry").bytes;
    Cbor cbor;
    cbor.Array(1).Map(7);
    cbor.Text("channelsCount").Uint(3).Text("format").Text("jpg").Text("height").Uint(16);
    cbor.Text("offset").Uint(0).Text("signature").Array(256);
    for (int i = 0; i < 256; ++i)
        cbor.Uint(static_cast<uint8_t>(layout.jpeg[i]));
    cbor.Text("size").Uint(layout.jpeg.size()).Text("width").Uint(24);
    return cbor.bytes;
}

void Descriptor(Cbor& cbor, const std::string& file, const std::string& json, const std::string& password)
{
    cbor.Map(3).Text("filename").Text(file).Text("metadataname").Text(json).Text("metadatapassword").Text(password);
}

std::vector<uint8_t> Metadata(const Layout& layout)
{
    Cbor cbor;
    cbor.Map(4);
    cbor.Text("3DView").Map(2).Text("reverse").Bool(true).Text("startViewFrame").Uint(0);
    cbor.Text("imagecontainers").Map(1).Text("preview");
    Descriptor(cbor, "00000004", "00000003", kImagesPassword);
    cbor.Text("info").Map(layout.colour.empty() ? 3 : 4);
    if (!layout.colour.empty()) {
        cbor.Text("backgroundfillcolor");
        cbor.bytes.insert(cbor.bytes.end(), layout.colour.begin(), layout.colour.end());
    }
    cbor.Text("sku").Text("A-1").Text("type").Text("3DView").Text("version").Text("1.0.2");
    cbor.Text("videos").Array(1);
    Descriptor(cbor, layout.videoFile, "00000001", layout.videoPassword);
    return cbor.bytes;
}

void Put(const std::string& folder, const std::string& name, const std::vector<char>& bytes)
{
    WriteFile(folder + "/" + name, bytes);
}

void Put(const std::string& folder, const std::string& name, const std::vector<uint8_t>& bytes)
{
    WriteFile(folder + "/" + name, std::vector<char>(bytes.begin(), bytes.end()));
}

// Entries zipped by libzip's command-line tool, in the order given: stored
// without a password, or deflated at level 9 and AES-256 encrypted.
struct ZipEntry
{
    std::string name;
    std::string password;
};

void Zip(const std::string& folder, const std::vector<ZipEntry>& entries)
{
    std::vector<std::string> arguments = {"-n", "archive.zip"};
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::string index = std::to_string(i);
        arguments.insert(arguments.end(), {"add_file", entries[i].name, entries[i].name, "0", "0"});
        if (entries[i].password.empty())
            arguments.insert(arguments.end(), {"set_file_compression", index, "store", "0"});
        else
            arguments.insert(arguments.end(), {"set_file_encryption", index, "AES-256", entries[i].password,
                                               "set_file_compression", index, "deflate", "9"});
    }
    const auto result = RunTool("ziptool", arguments, folder);
    ASSERT_EQ(result.exitCode, 0) << result.output;
}

// Writes the container and returns its path.
std::string BuildContainer(const velmoratest::TempDir& dir, Layout& layout)
{
    layout.jpeg = [&] {
        auto stream = vstreams::MakeMemoryStream();
        vimage::CreateEncoder("jpg", {{"quality", 90}})->Encode(*MakeImage(24, 16, 3), stream);
        stream->Seek(0);
        std::vector<char> bytes(static_cast<size_t>(stream->Size()));
        stream->Read(bytes.data(), static_cast<int64_t>(bytes.size()));
        return bytes;
    }();
    const std::string folder = dir.Path();
    auto randomVideo = layout.video;
    for (auto& byte : randomVideo)
        byte = static_cast<char>(~byte);
    auto randomJpeg = layout.jpeg;
    std::fill(randomJpeg.begin(), randomJpeg.begin() + 256, '\xAA');
    Put(folder, "vxm", layout.key);
    Put(folder, "00000002", randomVideo);
    Put(folder, "00000004", randomJpeg);
    Put(folder, "00000001", VideoJson(layout));
    Put(folder, "00000003", ImageIndex(layout));
    Put(folder, "00000000", Metadata(layout));
    Zip(folder, {{"vxm", ""},
                 {"00000001", kVideoPassword},
                 {"00000002", ""},
                 {"00000003", kImagesPassword},
                 {"00000004", ""},
                 {"00000000", vexaformat::MD5Base64(layout.key)}});
    auto bytes = ReadFile(folder + "/archive.zip");
    EXPECT_EQ(std::string(bytes.data(), 4), std::string("PK\x03\x04", 4));
    std::copy_n("ORBQ", 4, bytes.begin());
    const std::string path = folder + "/hand.vxm";
    WriteFile(path, bytes);
    return path;
}

std::vector<char> ReadAll(const std::shared_ptr<vstreams::IStream>& stream)
{
    std::vector<char> bytes(static_cast<size_t>(stream->Size()));
    stream->Seek(0);
    stream->Read(bytes.data(), static_cast<int64_t>(bytes.size()));
    return bytes;
}

TEST(ContainerFileTest, PasswordIsBase64OfMd5)
{
    EXPECT_EQ(vexaformat::MD5Base64({}), "1B2M2Y8AsgTpgAmY7PhCfg==");
    EXPECT_EQ(vexaformat::MD5Base64(Bytes("abc")), "kAFQmDzST7DWlj99KOF/cg==");
    EXPECT_EQ(vexaformat::EntryName(1), "00000001");
    EXPECT_EQ(vexaformat::EntryName(12345678), "12345678");
}

TEST(ContainerFileTest, HandMadeContainerReadsBack)
{
    velmoratest::TempDir dir;
    Layout layout;
    const std::string path = BuildContainer(dir, layout);
    EXPECT_TRUE(vexaformat::IsVXMContainerFile(path));
    auto container = vexaformat::OpenVXMContainer(path);
    ASSERT_TRUE(container);

    ASSERT_EQ(container->GetVideoCount(), 1u);
    EXPECT_EQ(ReadAll(container->GetVideo(0)), layout.video);
    const auto info = container->GetVideoFrameInfo(0);
    EXPECT_EQ(info.framesOrder, (std::vector<int64_t>{2, 0, 1}));
    EXPECT_EQ(info.firstFrameIndex, 0); // smallest and largest of the order
    EXPECT_EQ(info.lastFrameIndex, 2);
    EXPECT_TRUE(info.clockwise);

    EXPECT_EQ(container->GetImageContainerNames(), std::vector<std::string>{"preview"});
    auto images = container->GetImages("preview");
    ASSERT_TRUE(images);
    ASSERT_EQ(images->Count(), 1u);
    auto expected = vimage::opencv::DecodeImage(vstreams::MakeVectorStream(&layout.jpeg), layout.jpeg.size());
    EXPECT_EQ(Pixels(images->GetImage(0)), Pixels(expected));

    EXPECT_EQ(container->GetFrameOrder(), std::vector<int64_t>{0});
    EXPECT_EQ(container->GetBackgroundFillColor(), 0xFFFFFFFFu);
    EXPECT_TRUE(container->IsType("3DView"));
    EXPECT_FALSE(container->IsType("3dview"));
    EXPECT_EQ(container->GetInfo(), R"({"sku":"A-1","type":"3DView","version":"1.0.2"})");
    EXPECT_TRUE(container->GetParameters().empty());
    EXPECT_FALSE(container->GetThumbnail());
}

TEST(ContainerFileTest, BackgroundFillColourBytes)
{
    const std::pair<std::vector<uint8_t>, uint32_t> cases[] = {
        {Cbor().Array(4).Uint(1).Uint(2).Uint(3).Uint(4).bytes, 0x04030201u},
        {Cbor().Array(3).Uint(255).Uint(128).Uint(0).bytes, 0xFFFFFFFFu},
        // 263 keeps its low byte, 1.5 is truncated.
        {[] {
             Cbor cbor;
             cbor.Array(4).Uint(263).bytes.insert(cbor.bytes.end(), {0xF9, 0x3E, 0x00}); // half-float 1.5
             return cbor.Uint(0).Uint(255).bytes;
         }(),
         0xFF000107u},
        {Cbor().Array(4).Uint(1).Text("2").Uint(3).Uint(4).bytes, 0xFFFFFFFFu},
        {Cbor().Text("red").bytes, 0xFFFFFFFFu},
    };
    for (const auto& c : cases) {
        velmoratest::TempDir dir;
        Layout layout;
        layout.colour = c.first;
        auto container = vexaformat::OpenVXMContainer(BuildContainer(dir, layout));
        ASSERT_TRUE(container);
        EXPECT_EQ(container->GetBackgroundFillColor(), c.second);
    }
}

TEST(ContainerFileTest, BrokenSectionsAreOnlyAbsent)
{
    {
        // A wrong password drops the videos; the images still open it.
        velmoratest::TempDir dir;
        Layout layout;
        layout.videoPassword = kImagesPassword;
        auto container = vexaformat::OpenVXMContainer(BuildContainer(dir, layout));
        ASSERT_TRUE(container);
        EXPECT_EQ(container->GetVideoCount(), 0u);
        EXPECT_TRUE(container->GetImages("preview"));
    }
    {
        velmoratest::TempDir dir;
        Layout layout;
        layout.videoFile = "00000009"; // no such payload
        auto container = vexaformat::OpenVXMContainer(BuildContainer(dir, layout));
        ASSERT_TRUE(container);
        EXPECT_EQ(container->GetVideoCount(), 0u);
    }
    {
        // Without a usable index the video alone opens it.
        velmoratest::TempDir dir;
        Layout layout;
        layout.brokenIndex = true;
        auto container = vexaformat::OpenVXMContainer(BuildContainer(dir, layout));
        ASSERT_TRUE(container);
        EXPECT_EQ(container->GetVideoCount(), 1u);
        EXPECT_TRUE(container->GetImageContainerNames().empty());
        EXPECT_TRUE(container->GetFrameOrder().empty());
    }
}

TEST(ContainerFileTest, PlainZipAndShortFilesAreNoContainers)
{
    velmoratest::TempDir dir;
    Layout layout;
    BuildContainer(dir, layout);
    const std::string zip = dir.File("archive.zip"); // same entries, "PK" at the start
    EXPECT_FALSE(vexaformat::IsVXMContainerFile(zip));
    EXPECT_FALSE(vexaformat::OpenVXMContainer(zip));
    EXPECT_TRUE(vexaformat::ReadVXMContainerInfo(zip).empty());
    WriteFile(dir.File("short.vxm"), Bytes("ORB"));
    EXPECT_FALSE(vexaformat::IsVXMContainerFile(dir.File("short.vxm")));
    WriteFile(dir.File("magic-only.vxm"), Bytes("ORBQ"));
    EXPECT_TRUE(vexaformat::IsVXMContainerFile(dir.File("magic-only.vxm")));
    EXPECT_FALSE(vexaformat::OpenVXMContainer(dir.File("magic-only.vxm")));
    EXPECT_FALSE(vexaformat::OpenVXMContainer(""));
    EXPECT_FALSE(vexaformat::IsVXMContainerFile(dir.File("missing.vxm")));
}

} // namespace
