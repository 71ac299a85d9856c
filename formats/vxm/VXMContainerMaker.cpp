/*
 * Builds a new container in a work file and moves it to its final path on Save. Start must run
 * first: it opens the archive and stores the random key. Each section then takes the next entry
 * numbers from m_counter, stages its entries under a fresh password and records their names and
 * password in m_metadata. Save stages that metadata under a password derived from the key,
 * commits, renames the file and syncs the folder. It also releases the archive, after which the
 * setters that stage entries return false.
 */
#include "formats/vxm/VXMContainerMaker.h"

#include "formats/vxm/ContainerSections.h"
#include "formats/vxmutils/FormatHelpers.h"
#include "formats/vxmutils/JsonBounded.h"
#include "formats/vxmutils/Parameters.h"
#include "formats/vxmutils/VXMVersion.h"
#include "imageprocessing/vimagecontainer/ContainerIndex.h"
#include "Sources/Utils/vstreams/FileUtils.h"
#include "Sources/Utils/vstreams/StreamUtils.h"

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace vexaformat {

namespace {

using Json = nlohmann::json;

// Adds a random tag to the full path: bytes 0a ff 00 1c turn "a" into "a.0aff001c.part". The work
// file is thus in the target's folder, which lets rename replace the target without copying
// between file systems.
std::string MakeWorkPath(const std::string& path)
{
    const auto tag = MakeRandomBytes(4);
    char text[32];
    // The casts matter where char is signed: without them the byte ff would be widened to a
    // negative int and print as ffffffff.
    std::snprintf(text, sizeof(text), ".%02x%02x%02x%02x.part", static_cast<unsigned char>(tag[0]),
                  static_cast<unsigned char>(tag[1]), static_cast<unsigned char>(tag[2]),
                  static_cast<unsigned char>(tag[3]));
    return path + text;
}

// The rename makes the saved file visible; only a synced folder keeps the
// rename through a power cut (the archive's own bytes are synced by its
// commit).
bool SyncFolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    // "/a/b" gives "/a", "/b" gives "/", and a bare "b" gives the current folder.
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const int fd = ::open(folder.c_str(), O_RDONLY | O_CLOEXEC | O_DIRECTORY);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    // close stands on the left so that the descriptor is released even when the sync failed.
    return ::close(fd) == 0 && synced;
}

} // namespace

VXMContainerMakerImp::VXMContainerMakerImp(std::string path, std::string workPath)
    : m_version(VXMVersion().ToString())
    , m_path(std::move(path))
    , m_workPath(std::move(workPath))
{
}

VXMContainerMakerImp::~VXMContainerMakerImp()
{
    // The archive is let go before its file is removed. After a successful Save the work file has
    // already been renamed, so there is nothing to delete.
    m_archive.reset();
    if (!m_saved)
        vstreams::RemoveFile(m_workPath);
}

bool VXMContainerMakerImp::Start()
{
    // The archive must begin empty, so an existing file of that name is refused rather than opened
    // and added to.
    if (vstreams::FileExists(m_workPath))
        return false;
    m_archive = vzip::OpenArchiveWithMagic(m_workPath, kContainerMagic);
    if (!m_archive)
        return false;
    // The key is kept in memory as well as staged, because Save hashes it to get the metadata
    // password.
    m_key = MakeRandomBytes(kKeyLength);
    auto stream = MakeStreamFromBytes(m_key);
    return stream && m_archive->AddEntry(kKeyEntryName, stream, vzip::EntryOptions());
}

bool VXMContainerMakerImp::WriteJsonSection(const char* key, const std::vector<uint8_t>& cbor)
{
    if (!m_archive || cbor.empty())
        return false;
    SectionDescriptor descriptor;
    descriptor.metadataName = EntryName(++m_counter);
    descriptor.password = MakeSectionPassword();
    if (!StageJsonEntry(*m_archive, descriptor.metadataName, cbor, descriptor.password, false)) {
        // Gives the number back, so the next section uses it and the metadata does not mention the
        // failed one.
        --m_counter;
        return false;
    }
    m_metadata[key] = ToJson(descriptor);
    return true;
}

bool VXMContainerMakerImp::SetParametersText(const std::string& text)
{
    if (text.empty())
        return false;
    const std::string base = LoadBaseParameters();
    if (base.empty())
        return false;
    // The base parameters supply what the text leaves out. An empty merge result is refused by
    // SetParameters.
    return SetParameters(MergeParameters(base, text));
}

bool VXMContainerMakerImp::SetParameters(const std::vector<uint8_t>& cbor)
{
    if (cbor.empty() || !WriteJsonSection("parameters", cbor))
        return false;
    m_parametersBytes = cbor;
    return true;
}

bool VXMContainerMakerImp::SetCanvas(const std::string& text)
{
    m_canvasBytes = JsonTextToCbor(text);
    return !m_canvasBytes.empty() && WriteJsonSection("canvas", m_canvasBytes);
}

bool VXMContainerMakerImp::SetArModelAttributes(const std::vector<uint8_t>& bytes)
{
    return !bytes.empty() && WriteJsonSection("armodelattributes", bytes);
}

bool VXMContainerMakerImp::WriteVideo(const std::shared_ptr<vstreams::IStream>& video, const std::string& codec,
                                      const VideoFrameInfo& info)
{
    if (!m_archive || !vstreams::StreamHasData(video) || codec.empty() || video->Seek(0) != 0)
        return false;
    // The JSON carries the video's real first bytes, up to 256, because the payload entry is
    // stored with those bytes randomised. A shorter video gives a shorter signature.
    const auto signature = vstreams::ReadRange(video, kSignatureLength, 0);
    if (signature.empty())
        return false;
    const auto cbor = EncodeCbor(MakeVideoJson(codec, signature, info));
    SectionDescriptor descriptor;
    // A video takes two consecutive numbers, JSON first: with the counter at 3 they are 00000004
    // and 00000005.
    descriptor.metadataName = EntryName(++m_counter);
    descriptor.fileName = EntryName(++m_counter);
    descriptor.password = MakeSectionPassword();
    if (!StageJsonEntry(*m_archive, descriptor.metadataName, cbor, descriptor.password, false)
        || !StagePayloadEntry(*m_archive, descriptor.fileName, video, {0}, false)) {
        m_counter -= 2;
        return false;
    }
    auto& videos = m_metadata["videos"];
    // The first lookup creates a null member, which has to become an array before anything is
    // pushed. Later videos are appended, so their index follows the order of the calls.
    if (!videos.is_array())
        videos = Json::array();
    videos.push_back(ToJson(descriptor));
    return true;
}

bool VXMContainerMakerImp::AddVideoRange(std::shared_ptr<vstreams::IStream> video, const std::string& codec,
                                         const VideoFrameInfo& info)
{
    return WriteVideo(video, codec, info);
}

bool VXMContainerMakerImp::AddVideo(std::shared_ptr<vstreams::IStream> video, const std::string& codec,
                                    const std::vector<int32_t>& framesOrder)
{
    VideoFrameInfo info;
    // Only the order is stored, widened to 64 bits; on opening, the reader takes the smallest and
    // largest index as the range.
    info.framesOrder.assign(framesOrder.begin(), framesOrder.end());
    return WriteVideo(video, codec, info); // first frame -1: no range written
}

bool VXMContainerMakerImp::WriteImageSection(const std::string& name,
                                             const std::shared_ptr<vstreams::IStream>& payload,
                                             std::vector<vimage::ImageContainerEntry> entries)
{
    // The index must be prepared before it is written below, since this is where missing
    // signatures are captured from the payload.
    if (!m_archive || !PrepareImageIndex(payload, entries))
        return false;
    std::vector<int64_t> offsets;
    // Every image has its own randomised leading bytes, so the payload stage needs each start
    // offset, not just 0 as for a video.
    for (const auto& entry : entries)
        offsets.push_back(entry.offset);
    SectionDescriptor descriptor;
    descriptor.metadataName = EntryName(++m_counter);
    descriptor.fileName = EntryName(++m_counter);
    descriptor.password = MakeSectionPassword();
    if (!StageJsonEntry(*m_archive, descriptor.metadataName, vimage::WriteContainerIndex(entries),
                        descriptor.password, false)
        || !StagePayloadEntry(*m_archive, descriptor.fileName, payload, offsets, false)) {
        m_counter -= 2;
        return false;
    }
    auto& containers = m_metadata["imagecontainers"];
    if (!containers.is_object())
        containers = Json::object();
    containers[name] = ToJson(descriptor);
    return true;
}

bool VXMContainerMakerImp::AddImageContainer(const std::string& name, std::shared_ptr<vstreams::IStream> payload,
                                             const std::vector<uint8_t>& indexBytes)
{
    if (!vstreams::StreamHasData(payload) || indexBytes.empty())
        return false;
    // Takes an index that is still encoded, whereas AddContainer passes entries that are already
    // decoded; both end in the same section writer.
    return WriteImageSection(name, payload, vimage::ReadContainerIndex(indexBytes));
}

bool VXMContainerMakerImp::AddContainer(const std::string& name, std::shared_ptr<vimage::IImageContainer> container)
{
    if (!container || name.empty())
        return false;
    return WriteImageSection(name, container->GetStream(), container->GetEntries());
}

bool VXMContainerMakerImp::SetThumbnail(std::shared_ptr<vimage::IImage> image)
{
    std::shared_ptr<vstreams::IStream> payload;
    std::vector<vimage::ImageContainerEntry> entries;
    // The section name and the single image are what the reader relies on to recognise and load a
    // thumbnail.
    return EncodeThumbnail(image, payload, entries) && WriteImageSection("thumbnail", payload, entries);
}

bool VXMContainerMakerImp::Set3DView(const std::vector<int32_t>& framesOrder)
{
    if (framesOrder.empty())
        return false;
    // Only the first frame and the direction are stored, not the whole list. For 2 1 0 4 3 the
    // start is 2, and with reverse set a reader with 5 images rebuilds the same sequence.
    m_metadata["3DView"]["startViewFrame"] = framesOrder.front();
    m_metadata["3DView"]["reverse"] = IsReversedOrder(framesOrder);
    return true;
}

void VXMContainerMakerImp::SetSku(const std::string& sku)
{
    m_metadata["info"]["sku"] = sku;
}

void VXMContainerMakerImp::SetStaticObject(bool isStatic)
{
    m_metadata["info"]["isstaticobject"] = isStatic;
}

void VXMContainerMakerImp::SetBackgroundFillColor(uint32_t color)
{
    // Lowest byte first: 0x44332211 is stored as 17, 34, 51, 68. The four plain numbers make a
    // JSON array.
    m_metadata["info"]["backgroundfillcolor"] = {color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF,
                                                 (color >> 24) & 0xFF};
}

// Works once: the commit attempt releases the archive, so a later call returns false whatever the
// outcome was.
bool VXMContainerMakerImp::Save(std::function<void(double)> progress)
{
    if (!m_archive || m_saved)
        return false;
    m_metadata["info"]["version"] = m_version;
    m_metadata["info"]["type"] = "3DView";
    m_metadataBytes = EncodeCbor(m_metadata);
    // The metadata goes in last because it lists the sections staged before it. Its password is
    // the Base64 MD5 of the key, so a reader can derive it from the key entry.
    if (!StageJsonEntry(*m_archive, kMetadataEntryName, m_metadataBytes, MD5Base64(m_key), false))
        return false;
    const bool committed = m_archive->Commit(progress ? progress : std::function<void(double)>());
    // The archive is done either way; only a complete one replaces the path.
    m_archive.reset();
    // The order is essential: a failed commit skips the rename and leaves the target untouched,
    // and the folder is synced only once the new name is in it.
    if (!committed || std::rename(m_workPath.c_str(), m_path.c_str()) != 0 || !SyncFolderOf(m_path))
        return false;
    m_saved = true;
    return true;
}

std::shared_ptr<IVXMContainerMaker> CreateVXMContainerMaker(const std::string& path)
{
    if (path.empty())
        return {};
    // Opening the archive can fail, which a constructor could report only by throwing, so it is
    // done in Start and the maker is handed out only if that succeeds.
    auto maker = std::make_shared<VXMContainerMakerImp>(path, MakeWorkPath(path));
    if (!maker->Start())
        return {};
    return maker;
}

} // namespace vexaformat
