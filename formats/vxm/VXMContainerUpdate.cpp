// In-place updates of an opened container. Every step first checks and
// prepares; entry changes are staged as they go, and an update that fails
// before its commit drops everything it staged, so a later commit never
// writes sections without the metadata that names them.
#include "formats/vxm/ContainerSections.h"
#include "formats/vxm/VXMContainer.h"
#include "formats/vxmutils/FormatHelpers.h"
#include "formats/vxmutils/JsonBounded.h"
#include "formats/vxmutils/Parameters.h"
#include "imageprocessing/vimagecontainer/ContainerIndex.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace vexaformat {

namespace {

using Json = nlohmann::json;

// Accepts plain decimal digits only: a sign, a space or an empty name fails, while leading zeros
// pass. The limit of ten characters keeps the value within 64 bits, so strtoll cannot overflow,
// and the last check narrows it to 32 bits. For example 2147483647 is accepted and 2147483648 is
// not, though number has been written by then.
bool ParseEntryNumber(const std::string& name, int64_t& number)
{
    if (name.empty() || name.size() > 10)
        return false;
    for (char c : name) {
        if (c < '0' || c > '9')
            return false;
    }
    number = std::strtoll(name.c_str(), nullptr, 10);
    return number <= INT32_MAX;
}

} // namespace

// Finds where the numbering of new entries has to continue. With sections 3, 4 and 9 the result is
// 9 and the next new entry becomes 10; gaps are not filled. One foreign name makes the whole
// result -1, as does an archive with no numbered entry, and the callers refuse to update when the
// result is 2 or less.
int32_t VXMContainerImp::LargestSectionNumber()
{
    int64_t largest = -1;
    for (const auto& name : m_archive->EntryNames()) {
        if (name == kKeyEntryName)
            continue;
        int64_t number = 0;
        if (!ParseEntryNumber(name, number))
            return -1;
        largest = std::max(largest, number);
    }
    return static_cast<int32_t>(largest);
}

void VXMContainerImp::DiscardStaged()
{
    // The ZIP layer keeps staged changes until a commit; a fresh archive
    // over the unchanged file has none. Streams handed out keep the old one.
    if (auto reopened = vzip::OpenArchiveWithMagic(m_path, kContainerMagic))
        m_archive = reopened;
}

// Last step of an update: the metadata goes in after the sections it describes, and both reach the
// file in the same archive commit. Either failure drops the staged changes here, so callers just
// return false and need not discard again.
bool VXMContainerImp::Commit(const Json& metadata, const std::function<void(double)>& progress)
{
    const std::string password = DeriveMetadataPassword(*m_archive);
    if (password.empty()
        || !StageJsonEntry(*m_archive, kMetadataEntryName, EncodeCbor(metadata), password, true)) {
        DiscardStaged();
        return false;
    }
    if (!m_archive->Commit(progress ? progress : std::function<void(double)>())) {
        DiscardStaged();
        return false;
    }
    return true;
}

// Overwrites the index and the payload under the names and password the descriptor already has.
// The descriptor in the metadata therefore stays valid and needs no change. A failure may leave
// the index staged without its payload, which the caller has to discard.
bool VXMContainerImp::ReplaceImageSection(const SectionDescriptor& descriptor,
                                          const std::shared_ptr<vstreams::IStream>& payload,
                                          std::vector<vimage::ImageContainerEntry> entries)
{
    if (!PrepareImageIndex(payload, entries))
        return false;
    std::vector<int64_t> offsets;
    for (const auto& entry : entries)
        offsets.push_back(entry.offset);
    return StageJsonEntry(*m_archive, descriptor.metadataName, vimage::WriteContainerIndex(entries),
                          descriptor.password, true)
        && StagePayloadEntry(*m_archive, descriptor.fileName, payload, offsets, true);
}

// Stores a container under two new entry names and registers it in the metadata. The caller's
// counter moves on by two: from 9, the index becomes entry 10 and the payload entry 11, and the
// next section starts at 12. The counter does not go back on failure, which does no harm because
// the whole update is then dropped.
bool VXMContainerImp::AddImageSection(Json& metadata, const std::string& name,
                                      const std::shared_ptr<vimage::IImageContainer>& container, int32_t& counter)
{
    if (!container)
        return false;
    auto payload = container->GetStream();
    auto entries = container->GetEntries();
    if (!PrepareImageIndex(payload, entries))
        return false;
    std::vector<int64_t> offsets;
    for (const auto& entry : entries)
        offsets.push_back(entry.offset);
    SectionDescriptor descriptor;
    descriptor.metadataName = EntryName(++counter);
    descriptor.fileName = EntryName(++counter);
    descriptor.password = MakeSectionPassword();
    if (!StageJsonEntry(*m_archive, descriptor.metadataName, vimage::WriteContainerIndex(entries),
                        descriptor.password, false)
        || !StagePayloadEntry(*m_archive, descriptor.fileName, payload, offsets, false))
        return false;
    // Indexing creates a null value when the key is missing, and the type check then turns that,
    // or another value that is not an object, into an empty object.
    auto& containers = metadata["imagecontainers"];
    if (!containers.is_object())
        containers = Json::object();
    // Registered only once both entries are staged. An existing descriptor of this name would be
    // overwritten and its entries left without a reference, so callers check first that the name
    // is absent.
    containers[name] = ToJson(descriptor);
    return true;
}

// Works only on a container that already has a thumbnail; it does not add one. The path is checked
// before indexing, because operator[] on a mutable JSON object would insert the missing keys.
bool VXMContainerImp::ReplaceThumbnail(Json& metadata, const std::shared_ptr<vimage::IImage>& image)
{
    SectionDescriptor descriptor;
    if (!HasKeyPath(metadata, "imagecontainers", "thumbnail")
        || !ReadDescriptor(metadata["imagecontainers"]["thumbnail"], true, descriptor))
        return false;
    std::shared_ptr<vstreams::IStream> payload;
    std::vector<vimage::ImageContainerEntry> entries;
    return EncodeThumbnail(image, payload, entries) && ReplaceImageSection(descriptor, payload, entries);
}

// Matches infos to stored videos by position, so the two counts must be equal: three infos for two
// videos fail before anything is staged. The metadata itself stays as it is, since the sections
// keep their names and passwords.
bool VXMContainerImp::RewriteFrameInfos(Json& metadata, const std::vector<VideoFrameInfo>& infos)
{
    const auto videos = metadata.find("videos");
    if (videos == metadata.end() || !IsNonEmptyArray(*videos) || videos->size() != infos.size())
        return false;
    for (size_t i = 0; i < infos.size(); ++i) {
        const auto& item = (*videos)[i];
        SectionDescriptor descriptor;
        if (!ReadDescriptor(item, false, descriptor))
            return false;
        const auto old = ReadJsonSection(*m_archive, item);
        if (!old.is_object() || !old.contains("codec") || !old["codec"].is_string() || !old.contains("signature"))
            return false;
        // The section is built anew rather than patched. Codec and signature are carried over
        // because the info does not have them, and other old keys disappear, including a frame
        // range that is no longer known. The JSON library makes an object of this list because
        // each item is a pair that starts with a string.
        Json video = {{"codec", old["codec"]}, {"signature", old["signature"]}, {"framesOrder", infos[i].framesOrder}};
        // An unknown first index leaves out all three range keys, so -1 is not written as a first
        // frame.
        if (infos[i].firstFrameIndex >= 0) {
            video["firstFrameIndex"] = infos[i].firstFrameIndex;
            video["lastFrameIndex"] = infos[i].lastFrameIndex;
            video["clockwise"] = infos[i].clockwise;
        }
        if (!StageJsonEntry(*m_archive, descriptor.metadataName, EncodeCbor(video), descriptor.password, true))
            return false;
    }
    return true;
}

// Replaces the section when the metadata names it and adds it otherwise. Replacing keeps the entry
// name and password; adding takes one number from the counter, not two, as there is no payload
// entry. Empty bytes are refused, so a merge or encoding that yields nothing stops the update
// instead of blanking the section.
bool VXMContainerImp::UpdateJsonSection(Json& metadata, const char* key, const std::vector<uint8_t>& cbor,
                                        int32_t& counter)
{
    if (cbor.empty())
        return false;
    const auto found = metadata.find(key);
    if (found != metadata.end()) {
        SectionDescriptor descriptor;
        // A descriptor that is present but unreadable fails the update; it is not taken as a
        // missing section, which would leave the old entry orphaned.
        return ReadDescriptor(*found, false, descriptor)
            && StageJsonEntry(*m_archive, descriptor.metadataName, cbor, descriptor.password, true);
    }
    SectionDescriptor descriptor;
    descriptor.metadataName = EntryName(++counter);
    descriptor.password = MakeSectionPassword();
    if (!StageJsonEntry(*m_archive, descriptor.metadataName, cbor, descriptor.password, false))
        return false;
    metadata[key] = ToJson(descriptor);
    return true;
}

// Skips the write when the stored canvas, dumped compactly, equals the given text. The comparison
// is by characters, so the same JSON with other spacing counts as changed and is staged again. A
// stored canvas that cannot be read fails the update and is not overwritten.
bool VXMContainerImp::UpdateCanvas(Json& metadata, const std::string& canvas, int32_t& counter)
{
    const auto parsed = ParseJsonText(canvas);
    if (parsed.is_discarded())
        return false;
    const auto found = metadata.find("canvas");
    if (found != metadata.end()) {
        const auto stored = ReadJsonSection(*m_archive, *found);
        if (stored.is_discarded())
            return false;
        if (DumpCompact(stored) == canvas)
            return true;
    }
    return UpdateJsonSection(metadata, "canvas", EncodeCbor(parsed), counter);
}

// Brings one mask in line with the container given. A container is added when the name is absent
// and replaces the old one when it is present; null removes a present mask and is a success when
// there is none. The imagecontainers object has to exist already, even for a mask that is to be
// added.
bool VXMContainerImp::UpdateMask(Json& metadata, const std::string& name,
                                 const std::shared_ptr<vimage::IImageContainer>& container, int32_t& counter)
{
    if (!metadata.contains("imagecontainers") || !metadata["imagecontainers"].is_object())
        return false;
    auto& containers = metadata["imagecontainers"];
    const bool present = containers.contains(name);
    SectionDescriptor descriptor;
    if (present && !ReadDescriptor(containers[name], true, descriptor))
        return false;
    if (container) {
        if (!present)
            return AddImageSection(metadata, name, container, counter);
        return ReplaceImageSection(descriptor, container->GetStream(), container->GetEntries());
    }
    if (!present)
        return true;
    // Both entries are given a null stream before the name is erased, so the metadata loses the
    // mask only when both steps have succeeded.
    if (!m_archive->ReplaceEntry(descriptor.metadataName, nullptr, vzip::EntryOptions())
        || !m_archive->ReplaceEntry(descriptor.fileName, nullptr, vzip::EntryOptions()))
        return false;
    containers.erase(name);
    return true;
}

// Changes the metadata alone, so nothing is staged before Commit. Other keys of info are kept, and
// the cached m_info follows only after the commit, so a failed update leaves it matching the file.
bool VXMContainerImp::UpdateSku(const std::string& sku, std::function<void(double)> progress)
{
    if (!m_archive)
        return false;
    auto metadata = ReadMetadata(*m_archive);
    if (!metadata.is_object())
        return false;
    if (!metadata["info"].is_object())
        metadata["info"] = Json::object();
    metadata["info"]["sku"] = sku;
    if (!Commit(metadata, progress))
        return false;
    m_info = DumpCompact(metadata["info"]);
    return true;
}

// A null thumbnail means that the stored one stays, while parameters and canvas are both required.
// The texts are parsed before the first entry is staged, so malformed input returns without a
// discard.
bool VXMContainerImp::UpdateThumbnailAndSettings(std::shared_ptr<vimage::IImage> thumbnail,
                                                 const std::string& parameters, const std::string& canvas,
                                                 std::function<void(double)> progress)
{
    if (!m_archive || parameters.empty() || canvas.empty())
        return false;
    const std::string base = LoadBaseParameters();
    if (base.empty())
        return false;
    auto metadata = ReadMetadata(*m_archive);
    if (!metadata.is_object() || !HasValue(ParseJsonText(parameters)) || ParseJsonText(canvas).is_discarded())
        return false;
    int32_t counter = LargestSectionNumber();
    if (counter <= 2)
        return false;
    // The chain stops at the first failure. The counter is shared by its steps, so a canvas added
    // after new parameters gets the next free number.
    const bool staged = (!thumbnail || ReplaceThumbnail(metadata, thumbnail))
        && UpdateJsonSection(metadata, "parameters", MergeParameters(base, parameters), counter)
        && UpdateCanvas(metadata, canvas, counter);
    if (!staged) {
        DiscardStaged();
        return false;
    }
    if (!Commit(metadata, progress))
        return false;
    if (thumbnail)
        LoadThumbnail(metadata);
    // The cached texts are read back from the committed archive, not copied from the arguments,
    // because the stored parameters are the merged ones. The commit is already done here, so false
    // no longer means that the file is unchanged.
    m_parameters = SectionText(metadata, "parameters");
    if (m_parameters.empty())
        return false;
    m_canvas = SectionText(metadata, "canvas");
    return true;
}

// Empty fields of the content do not all mean the same. No thumbnail, no frame infos, no AR
// attributes, and no preview or compressed container leave the stored data alone, but a null user
// or source mask removes the stored mask. A caller that wants to keep a mask has to pass it in
// again.
bool VXMContainerImp::Update(VXMContainerContent& content, std::function<void(double)> progress)
{
    if (!m_archive || m_archive->EntryCount() <= 2 || content.parameters.empty() || content.canvas.empty())
        return false;
    const std::string base = LoadBaseParameters();
    if (base.empty())
        return false;
    auto metadata = ReadMetadata(*m_archive);
    if (!metadata.is_object() || !HasValue(ParseJsonText(content.parameters))
        || ParseJsonText(content.canvas).is_discarded())
        return false;
    int32_t counter = LargestSectionNumber();
    if (counter <= 2 || content.startViewFrame < 0)
        return false;

    // Having nothing to do counts as success, so the chain below goes on. A preview or compressed
    // container that is already stored is not replaced.
    auto addIfAbsent = [&](const char* name, const std::shared_ptr<vimage::IImageContainer>& container) {
        if (!container || HasKeyPath(metadata, "imagecontainers", name))
            return true;
        return AddImageSection(metadata, name, container, counter);
    };
    // New sections are numbered in this order. If the largest number is 9 and only parameters and
    // canvas exist among these sections, new AR attributes take 10, the user mask 11 and 12, the
    // source mask 13 and 14, the preview 15 and 16, and the compressed images 17 and 18.
    const bool staged = (!content.thumbnail || ReplaceThumbnail(metadata, content.thumbnail))
        && (content.videoFrameInfos.empty() || RewriteFrameInfos(metadata, content.videoFrameInfos))
        && (content.arModelAttributes.empty()
            || UpdateJsonSection(metadata, "armodelattributes", content.arModelAttributes, counter))
        && UpdateMask(metadata, "usermask", content.userMasks, counter)
        && UpdateMask(metadata, "sourcemask", content.sourceMasks, counter)
        && UpdateJsonSection(metadata, "parameters", MergeParameters(base, content.parameters), counter)
        && UpdateCanvas(metadata, content.canvas, counter) && addIfAbsent("preview", content.preview)
        && addIfAbsent("compressed", content.compressed);
    if (!staged) {
        DiscardStaged();
        return false;
    }
    // These values live in the metadata itself, not in sections of their own, so they are set
    // after staging and need no entry. The SKU is written even when it is empty.
    if (!metadata["info"].is_object())
        metadata["info"] = Json::object();
    metadata["info"]["sku"] = content.sku;
    if (!metadata["3DView"].is_object())
        metadata["3DView"] = Json::object();
    metadata["3DView"]["startViewFrame"] = content.startViewFrame;
    metadata["3DView"]["reverse"] = content.reverse;
    if (!Commit(metadata, progress))
        return false;

    if (content.thumbnail)
        LoadThumbnail(metadata);
    if (!content.arModelAttributes.empty())
        m_arAttributes = SectionText(metadata, "armodelattributes");
    // Both cached masks are dropped before reloading, so a removed mask does not linger in memory.
    // One that cannot be read back stays out of the map without failing the update.
    m_containers.erase("usermask");
    m_containers.erase("sourcemask");
    for (const char* name : {"usermask", "sourcemask"}) {
        if (HasKeyPath(metadata, "imagecontainers", name)) {
            if (auto container = ReadImageContainerSection(*m_archive, metadata["imagecontainers"][name]))
                m_containers[name] = container;
        }
    }
    m_parameters = SectionText(metadata, "parameters");
    if (m_parameters.empty())
        return false;
    m_canvas = SectionText(metadata, "canvas");
    m_info = DumpCompact(metadata["info"]);
    return true;
}

} // namespace vexaformat
