// Container files of arbitrary bytes, and arbitrary metadata inside an
// otherwise sound container: opening never throws or crashes, and an opened
// container answers and takes an update.
//
// The first byte picks the form: 0 the rest is the whole file; 1 the rest is
// the metadata entry of a container whose sections 1..4 are a video and a
// one-image "preview" (passwords kSectionPassword), so that the metadata can
// name real sections.
#include "formats/vxm/ContainerSections.h"
#include "formats/vxm/IVXMContainer.h"
#include "formats/vxmutils/FormatHelpers.h"
#include "formats/vxmutils/JsonBounded.h"
#include "imageprocessing/vimage/CvImage.h"
#include "imageprocessing/vimagecodecs/CodecFactory.h"
#include "imageprocessing/vimagecontainer/ImageContainer.h"
#include "Sources/Utils/vstreams/FileUtils.h"
#include "Sources/Utils/vstreams/QtStreams.h"
#include "Sources/Utils/vzip/IZipArchive.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// Sections 1 and 3 are locked with this fixed value, so metadata bytes that spell it out can open
// them; sections 2 and 4 are staged without a password.
const std::string kSectionPassword = "fuzzfuzzfuzzfuzzfuzzfuz=";
// Stored as a plain entry, and its MD5 in Base64 is the password of the metadata entry, so both
// have to come from these same bytes.
const std::vector<char> kKey(21, 'k');

std::string TempPath()
{
    // The process id keeps parallel runs apart and the counter keeps calls within one process
    // apart: process 4321 gets /tmp/vxm-fuzz-4321-0.vxm, then /tmp/vxm-fuzz-4321-1.vxm.
    static int counter = 0;
    return "/tmp/vxm-fuzz-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".vxm";
}

bool StageStored(vzip::IZipArchive& archive, const std::string& name, const std::vector<char>& bytes)
{
    auto stream = vexaformat::MakeStreamFromBytes(bytes);
    return stream && archive.AddEntry(name, stream, vzip::EntryOptions());
}

bool WriteTemplate(const std::string& path, const std::vector<uint8_t>& metadata)
{
    auto archive = vzip::OpenArchiveWithMagic(path, vexaformat::kContainerMagic);
    if (!archive)
        return false;
    // The signature below covers the first 256 bytes, so the video must be at least that long; 300
    // leaves 44 bytes outside it.
    const std::vector<char> video(300, 'v');
    const nlohmann::json videoJson = {{"codec", "raw"},
                                      {"signature", vexaformat::SignatureToJson({video.begin(), video.begin() + 256})},
                                      {"framesOrder", {0, 1}}};
    // A real encoder and builder make the image section, so its index (section 3) and its payload
    // (section 4) agree with each other. Finish has to come before either is read.
    auto builder = vimage::CreateImageContainerBuilder(vimage::CreateEncoder("png", {}), vstreams::MakeMemoryStream());
    builder->Add(vimage::opencv::CreateImage(2, 2, vimage::PixelFormat::Gray));
    auto images = builder->Finish();
    const auto payload = vexaformat::ReadWholeStream(images->GetStream());
    StageStored(*archive, vexaformat::kKeyEntryName, kKey);
    vexaformat::StageJsonEntry(*archive, "00000001", vexaformat::EncodeCbor(videoJson), kSectionPassword, false);
    StageStored(*archive, "00000002", video);
    vexaformat::StageJsonEntry(*archive, "00000003", images->GetIndexBytes(), kSectionPassword, false);
    StageStored(*archive, "00000004", payload);
    // An input of the single byte 1 has no metadata bytes; the entry is then left out, which gives
    // a container with a key and sections but no metadata.
    if (!metadata.empty())
        vexaformat::StageJsonEntry(*archive, vexaformat::kMetadataEntryName, metadata, vexaformat::MD5Base64(kKey),
                                   false);
    return archive->Commit({});
}

void Exercise(const std::string& path)
{
    // These two readers take the path and run before the container is opened, so they also meet
    // files that OpenVXMContainer turns down with null.
    vexaformat::ReadVXMContainerInfo(path);
    vexaformat::ReadVXMContainerThumbnail(path);
    auto container = vexaformat::OpenVXMContainer(path);
    if (!container)
        return;
    container->GetInfo();
    container->IsType("3DView");
    container->GetFrameOrder();
    container->GetBackgroundFillColor();
    // The count may come from fuzzed metadata, so the cap of four bounds the time spent on one
    // input. A seek that does not return 0 skips the read.
    for (size_t i = 0; i < container->GetVideoCount() && i < 4; ++i) {
        auto video = container->GetVideo(i);
        char buffer[512];
        if (video && video->Seek(0) == 0)
            video->Read(buffer, sizeof(buffer));
    }
    for (const auto& name : container->GetImageContainerNames()) {
        if (auto images = container->GetImages(name))
            images->GetImage(0);
    }
    // The new content is well formed, so what gets exercised is an update on top of whatever the
    // fuzzed file held. UpdateSku then works on the container as Update left it.
    vexaformat::VXMContainerContent content;
    content.parameters = R"({"filter": {"tint": 1}})";
    content.canvas = "{}";
    content.sku = "fuzz";
    container->Update(content, {});
    container->UpdateSku("fuzz", {});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const std::string path = TempPath();
    // Any first byte other than 0 takes the template branch, not just 1.
    if (data[0] == 0) {
        // The stream is a temporary that is destroyed at the end of this statement, so the bytes
        // are flushed and the file closed before Exercise opens it. An input of one byte writes an
        // empty file.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data + 1),
                                                    static_cast<std::streamsize>(size - 1));
        Exercise(path);
    } else if (WriteTemplate(path, std::vector<uint8_t>(data + 1, data + size))) {
        Exercise(path);
    }
    // Exercise has returned by now and its container is destroyed; the removal also covers a
    // template that could not be written.
    vstreams::RemoveFile(path);
    return 0;
}
