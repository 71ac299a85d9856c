/*
 * Opens a container file and holds its decoded sections for the getters. A full open runs
 * OpenMetadata, then reads the text sections, videos, image containers, frame order and fill
 * colour from the metadata document. A light open stops after the info text and the thumbnail, if
 * there is one. The steps share m_archive, which must be open before a section is read, and the
 * frame order needs the image containers loaded first. The getters return what the open stored and
 * do not go back to the metadata. The free functions at the end wrap the two kinds of open and
 * classify payload streams by their runtime type.
 */
#include "formats/vxm/VXMContainer.h"

#include "formats/vxm/ContainerSections.h"
#include "formats/vxmutils/JsonBounded.h"
#include "Sources/Utils/vstreams/OpenMode.h"
#include "Sources/Utils/vstreams/QtStreams.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

namespace vexaformat {

namespace {

using Json = nlohmann::json;

// Accepts signed and unsigned JSON integers only. A float such as 3.0 is refused rather than
// rounded, and checking the type first keeps get from throwing on a string or null.
bool ReadInt64Value(const Json& value, int64_t& out)
{
    if (!value.is_number_integer())
        return false;
    out = value.get<int64_t>();
    return true;
}

// Frame info from a video JSON; false for a value of the wrong type.
bool ReadFrameInfo(const Json& video, VideoFrameInfo& info)
{
    // Resets the output first, so a video without framesOrder succeeds with default info. In that
    // case a stored firstFrameIndex is not looked at either.
    info = VideoFrameInfo();
    if (!video.is_object() || !video.contains("framesOrder"))
        return true;
    const auto& order = video["framesOrder"];
    if (!order.is_array())
        return false;
    for (const auto& element : order) {
        int64_t index = 0;
        if (!ReadInt64Value(element, index))
            return false;
        info.framesOrder.push_back(index);
    }
    // An explicit range is all or nothing: once firstFrameIndex is present, lastFrameIndex and
    // clockwise must be there with the right types. The contains test has to come before the
    // lookup, because operator[] on a const document is undefined for a missing key.
    if (video.contains("firstFrameIndex")) {
        const auto clockwise = video.find("clockwise");
        if (!ReadInt64Value(video["firstFrameIndex"], info.firstFrameIndex) || !video.contains("lastFrameIndex")
            || !ReadInt64Value(video["lastFrameIndex"], info.lastFrameIndex) || clockwise == video.end()
            || !clockwise->is_boolean())
            return false;
        info.clockwise = clockwise->get<bool>();
    } else if (!info.framesOrder.empty()) {
        // Without a stored range the bounds come from the order itself: framesOrder 5, 3, 4 gives
        // first 3 and last 5. The clockwise flag keeps its default.
        const auto range = std::minmax_element(info.framesOrder.begin(), info.framesOrder.end());
        info.firstFrameIndex = *range.first;
        info.lastFrameIndex = *range.second;
    }
    return true;
}

// One byte of the fill colour: the low 8 bits, floats truncated first.
bool ColourByte(const Json& value, uint32_t& out)
{
    if (value.is_number_integer()) {
        out = static_cast<uint32_t>(value.get<int64_t>()) & 0xFF;
        return true;
    }
    if (value.is_number_float()) {
        // Truncates toward zero, so 255.9 becomes 255. The range check must precede the cast,
        // since converting NaN, infinity or a value outside the 64-bit range to an integer is
        // undefined.
        const double number = std::trunc(value.get<double>());
        if (!std::isfinite(number) || std::fabs(number) >= 9.2e18)
            return false;
        out = static_cast<uint32_t>(static_cast<int64_t>(number)) & 0xFF;
        return true;
    }
    return false;
}

} // namespace

bool IsVXMContainerFile(const std::string& path)
{
    auto stream = vstreams::OpenFileStream(path, vstreams::OpenMode::Read);
    if (!stream)
        return false;
    char magic[4] = {};
    // A file shorter than four bytes fails on the read count. The buffer has no terminating zero,
    // hence memcmp rather than a string compare.
    return stream->Read(magic, 4) == 4 && std::memcmp(magic, kContainerMagic, 4) == 0;
}

bool VXMContainerImp::OpenMetadata(const std::string& path, Json& metadata)
{
    // This check has to come first: the maker uses the same OpenArchiveWithMagic call on a path
    // with no file to begin a new archive, so a missing or foreign file must be turned away before
    // it.
    if (!IsVXMContainerFile(path))
        return false;
    m_archive = vzip::OpenArchiveWithMagic(path, kContainerMagic);
    if (!m_archive || m_archive->EntryCount() < 1)
        return false;
    m_version.clear();
    metadata = ReadMetadata(*m_archive);
    if (!metadata.is_object() || !metadata.contains("info"))
        return false;
    const auto& info = metadata["info"];
    m_info = DumpCompact(info);
    return true;
}

// Fails on missing metadata, a version that is not a string, or a mistyped 3D view. Broken videos
// or image containers are dropped instead, and the open goes on as long as one video or one image
// container remains.
bool VXMContainerImp::Open(const std::string& path)
{
    Json metadata;
    if (!OpenMetadata(path, metadata))
        return false;
    const auto& info = metadata["info"];
    if (!info.is_object() || !info.contains("version") || !info["version"].is_string())
        return false;
    m_version = info["version"].get<std::string>();
    m_parameters = SectionText(metadata, "parameters");
    m_canvas = SectionText(metadata, "canvas");
    ReadVideos(metadata);
    ReadImageContainers(metadata);
    // The thumbnail is not kept in m_containers, so a file holding nothing but a thumbnail fails
    // here, although OpenLight accepts it.
    if (m_videos.empty() && m_containers.empty())
        return false;
    if (!ReadFrameOrder(metadata))
        return false;
    m_arAttributes = SectionText(metadata, "armodelattributes");
    ReadBackgroundFillColor(metadata);
    m_path = path;
    return true;
}

bool VXMContainerImp::OpenLight(const std::string& path)
{
    Json metadata;
    if (!OpenMetadata(path, metadata))
        return false;
    m_path = path;
    const auto containers = metadata.find("imagecontainers");
    if (containers != metadata.end() && containers->is_object() && !containers->empty()) {
        const auto thumbnail = containers->find("thumbnail");
        // A thumbnail that is listed but cannot be loaded fails the whole light open, so the info
        // text is not returned either. A file with no thumbnail entry still succeeds.
        if (thumbnail != containers->end() && !thumbnail->empty())
            return LoadThumbnail(metadata);
    }
    return true;
}

std::string VXMContainerImp::SectionText(const Json& metadata, const char* key)
{
    const auto found = metadata.find(key);
    if (found == metadata.end())
        return {};
    return DumpCompact(ReadJsonSection(*m_archive, *found));
}

bool VXMContainerImp::ReadVideos(const Json& metadata)
{
    m_videos.clear();
    m_frameInfos.clear();
    const auto videos = metadata.find("videos");
    if (videos == metadata.end() || !videos->is_array() || videos->empty())
        return true;
    for (const auto& item : *videos) {
        Json videoJson;
        std::shared_ptr<vzip::IZipFileStream> stream;
        VideoFrameInfo info;
        // One unreadable video discards those already read, so callers see the full list or none.
        // Both vectors are cleared together to keep their indexes paired.
        if (!ReadVideoSection(*m_archive, item, videoJson, stream) || !ReadFrameInfo(videoJson, info)) {
            m_videos.clear();
            m_frameInfos.clear();
            return false;
        }
        m_videos.push_back(stream);
        m_frameInfos.push_back(info);
    }
    return true;
}

bool VXMContainerImp::LoadThumbnail(const Json& metadata)
{
    m_thumbnail.reset();
    if (!metadata.contains("imagecontainers") || !metadata["imagecontainers"].is_object())
        return false;
    const auto& containers = metadata["imagecontainers"];
    const auto found = containers.find("thumbnail");
    if (found == containers.end())
        return false;
    auto container = ReadImageContainerSection(*m_archive, *found);
    auto images = container ? container->GetImages() : nullptr;
    // Exactly one image is required, which lets GetThumbnail ask for index 0 without checking the
    // count.
    if (!images || images->Count() != 1)
        return false;
    m_thumbnail = images;
    return true;
}

void VXMContainerImp::ReadImageContainers(const Json& metadata)
{
    const auto containers = metadata.find("imagecontainers");
    if (containers == metadata.end() || !containers->is_object() || containers->empty())
        return;
    // The thumbnail goes to its own member and so never appears among the container names. Any
    // other container that cannot be read is skipped without failing the open.
    for (const auto& item : containers->items()) {
        if (item.key() == "thumbnail") {
            LoadThumbnail(metadata);
            continue;
        }
        if (auto container = ReadImageContainerSection(*m_archive, item.value()))
            m_containers[item.key()] = container;
    }
}

// Builds the viewing order for the images of the first container by name. With 5 images and start
// 2 the result is 2 3 4 0 1, or 2 1 0 4 3 when reversed. A missing view, no container or a start
// past the last image leaves the order empty and still returns true; only a value of the wrong
// type returns false.
bool VXMContainerImp::ReadFrameOrder(const Json& metadata)
{
    m_frameOrder.clear();
    const auto view = metadata.find("3DView");
    if (view == metadata.end() || !view->is_object() || !view->contains("reverse")
        || !view->contains("startViewFrame"))
        return true;
    const auto& reverseValue = (*view)["reverse"];
    int64_t start = 0;
    if (!reverseValue.is_boolean() || !ReadInt64Value((*view)["startViewFrame"], start))
        return false;
    if (m_containers.empty())
        return true;
    auto images = m_containers.begin()->second->GetImages();
    if (!images)
        return true;
    const auto count = static_cast<int64_t>(images->Count());
    if (start >= count)
        return true;
    m_frameOrder.resize(static_cast<size_t>(count));
    std::iota(m_frameOrder.begin(), m_frameOrder.end(), 0);
    if (reverseValue.get<bool>())
        std::reverse(m_frameOrder.begin(), m_frameOrder.end());
    // The reversal comes before the rotation, so the start frame ends up in front in both
    // directions. A negative start is not found, and rotating at the end leaves the order as it
    // was.
    const auto at = std::find(m_frameOrder.begin(), m_frameOrder.end(), start);
    std::rotate(m_frameOrder.begin(), at, m_frameOrder.end());
    return true;
}

void VXMContainerImp::ReadBackgroundFillColor(const Json& metadata)
{
    // This value stands whenever the colour is absent, too short or holds a non-numeric byte; a
    // partly read colour is not stored.
    m_backgroundFillColor = 0xFFFFFFFF;
    const auto& info = metadata["info"];
    if (!info.is_object() || !info.contains("backgroundfillcolor"))
        return;
    const auto& bytes = info["backgroundfillcolor"];
    if (!bytes.is_array() || bytes.size() < 4)
        return;
    uint32_t colour = 0;
    for (size_t i = 0; i < 4; ++i) {
        uint32_t byte = 0;
        if (!ColourByte(bytes[i], byte))
            return;
        // The first array element is the lowest byte: 17, 34, 51, 68 gives 0x44332211. This
        // mirrors the order in which the maker splits the colour.
        colour |= byte << (8 * i);
    }
    m_backgroundFillColor = colour;
}

std::shared_ptr<vimage::IImage> VXMContainerImp::GetThumbnail()
{
    return m_thumbnail ? m_thumbnail->GetImage(0) : nullptr;
}

std::string VXMContainerImp::GetInfo()
{
    return m_info;
}

std::string VXMContainerImp::GetPath()
{
    return m_path;
}

bool VXMContainerImp::IsType(const std::string& type)
{
    if (!m_archive)
        return false;
    // The type is not kept as a field, so each call parses the info text again.
    const auto info = ParseJsonText(m_info);
    std::string stored;
    if (info.is_object() && info.contains("type") && info["type"].is_string())
        stored = info["type"].get<std::string>();
    return stored == type;
}

std::string VXMContainerImp::GetParameters()
{
    return m_parameters;
}

std::string VXMContainerImp::GetCanvas()
{
    return m_canvas;
}

size_t VXMContainerImp::GetVideoCount()
{
    return m_videos.size();
}

std::shared_ptr<vzip::IZipFileStream> VXMContainerImp::GetVideo(size_t index)
{
    // Repeated calls with one index return the same stream object, so callers share its read
    // position. An index past the end gives null.
    return index < m_videos.size() ? m_videos[index] : nullptr;
}

VideoFrameInfo VXMContainerImp::GetVideoFrameInfo(size_t index)
{
    return index < m_frameInfos.size() ? m_frameInfos[index] : VideoFrameInfo();
}

std::vector<std::string> VXMContainerImp::GetImageContainerNames()
{
    std::vector<std::string> names;
    for (const auto& item : m_containers)
        names.push_back(item.first);
    return names;
}

std::shared_ptr<vimage::IImageContainer> VXMContainerImp::GetImageContainer(const std::string& name)
{
    const auto found = m_containers.find(name);
    return found == m_containers.end() ? nullptr : found->second;
}

std::shared_ptr<vimage::IImageArray> VXMContainerImp::GetImages(const std::string& name)
{
    auto container = GetImageContainer(name);
    return container ? container->GetImages() : nullptr;
}

std::string VXMContainerImp::GetArModelAttributes()
{
    return m_arAttributes;
}

uint32_t VXMContainerImp::GetBackgroundFillColor()
{
    return m_backgroundFillColor;
}

std::vector<int64_t> VXMContainerImp::GetFrameOrder()
{
    return m_frameOrder;
}

std::shared_ptr<IVXMContainer> OpenVXMContainer(const std::string& path)
{
    if (path.empty())
        return {};
    // Opens into a fresh object and hands it out only after success, so a half-filled container
    // does not reach the caller.
    auto container = std::make_shared<VXMContainerImp>();
    if (!container->Open(path))
        return {};
    return container;
}

std::string ReadVXMContainerInfo(const std::string& path)
{
    if (path.empty())
        return {};
    VXMContainerImp container;
    return container.OpenLight(path) ? container.GetInfo() : std::string();
}

std::shared_ptr<vimage::IImage> ReadVXMContainerThumbnail(const std::string& path)
{
    if (path.empty())
        return {};
    VXMContainerImp container;
    return container.OpenLight(path) ? container.GetThumbnail() : nullptr;
}

bool IsZipEntryStream(const std::shared_ptr<vstreams::IFileStream>& stream)
{
    return std::dynamic_pointer_cast<vzip::IZipFileStream>(stream) != nullptr;
}

bool IsContainerEntrySource(const std::shared_ptr<vimage::IImageContainer>& container)
{
    return container && std::dynamic_pointer_cast<vzip::IZipFileStream>(container->GetStream()) != nullptr;
}

std::string GetSourceFilePath(const std::shared_ptr<vimage::IImageContainer>& container)
{
    if (!container)
        return {};
    auto file = std::dynamic_pointer_cast<vstreams::IFileStream>(container->GetStream());
    return file ? file->Path() : std::string();
}

} // namespace vexaformat
