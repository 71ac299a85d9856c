/*
 * Reads and writes the sections of a zip container: JSON parts kept as CBOR, and the video or
 * image payloads that belong to them. A key entry gives the password for the metadata, while a
 * section descriptor names the section's entries and carries the password of its JSON part.
 * Payloads are staged with random bytes over their signature ranges, and the true bytes are kept
 * in the JSON, so a reader has to decode the JSON before it can use the payload. Failures come
 * back as an empty vector, discarded JSON, null or false.
 */
#include "formats/vxm/ContainerSections.h"

#include "formats/vxmutils/FormatHelpers.h"
#include "formats/vxmutils/JsonBounded.h"
#include "imageprocessing/vimagecodecs/CodecFactory.h"
#include "imageprocessing/vimagecontainer/ContainerIndex.h"
#include "imageprocessing/vimagecontainer/ImageContainer.h"
#include "Sources/Utils/Hashing/MD5Text.h"
#include "Sources/Utils/vstreams/PatchStreams.h"
#include "Sources/Utils/vstreams/QtStreams.h"
#include "Sources/Utils/vstreams/StreamUtils.h"

#include <algorithm>
#include <cstdio>

namespace vexaformat {

namespace {

using Json = nlohmann::json;

// A function despite its constant-like name, because the password differs from entry to entry.
// Only JSON parts use these options; payloads are staged with the defaults.
const vzip::EntryOptions kJsonEntryOptions(const std::string& password)
{
    vzip::EntryOptions options;
    options.compress = true;
    options.level = 9;
    options.password = password;
    return options;
}

bool ReadString(const Json& object, const char* key, std::string& out)
{
    if (!object.is_object())
        return false;
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string())
        return false;
    out = found->get<std::string>();
    // An empty string counts as missing, so a descriptor with a blank name or password is
    // rejected.
    return !out.empty();
}

// The signature bytes of a JSON array of numbers 0..255, at most 256.
bool SignatureFromJson(const Json& value, std::vector<char>& bytes)
{
    // An empty array passes and gives no bytes; a caller that needs a signature has to check for
    // that, as ReadVideoSection does.
    if (!value.is_array() || value.size() > static_cast<size_t>(kSignatureLength))
        return false;
    bytes.clear();
    for (const auto& element : value) {
        if (!element.is_number_integer())
            return false;
        const int64_t number = element.get<int64_t>();
        if (number < 0 || number > 255)
            return false;
        // Where char is signed, values above 127 turn negative, 255 becoming -1. SignatureToJson
        // reverses this when writing.
        bytes.push_back(static_cast<char>(number));
    }
    return true;
}

// A freshly opened entry read front to back: deflated and encrypted entries
// cannot seek.
std::vector<char> ReadOpenedEntry(const std::shared_ptr<vzip::IZipFileStream>& stream, int64_t limit)
{
    if (!stream)
        return {};
    const int64_t size = stream->Size();
    // Checked before the buffer is allocated, so an entry over the limit is refused without
    // reserving memory for it.
    if (size <= 0 || size > limit)
        return {};
    std::vector<char> bytes(static_cast<size_t>(size));
    int64_t done = 0;
    // A read may return fewer bytes than asked for, so the loop goes on from where it stopped. An
    // early end or an error drops what was read: callers get the whole entry or nothing.
    while (done < size) {
        const int64_t got = stream->Read(bytes.data() + done, size - done);
        if (got <= 0)
            return {};
        done += got;
    }
    return bytes;
}

} // namespace

std::string EntryName(int32_t number)
{
    char text[16];
    // Pads to eight digits, so 42 gives "00000042". Longer numbers are not cut: the longest
    // int32_t text has 11 characters with its sign and fits the buffer.
    std::snprintf(text, sizeof(text), "%08d", number);
    return text;
}

std::string MD5Base64(const std::vector<char>& bytes)
{
    return vhash::MD5ToBase64(bytes.data(), bytes.size());
}

std::vector<char> MakeRandomBytes(size_t count)
{
    std::vector<char> bytes(count);
    vstreams::FillRandomBytes(bytes.data(), bytes.data() + bytes.size());
    return bytes;
}

std::string MakeSectionPassword()
{
    // Hashing and encoding turn the random bytes into plain text, which the descriptor can carry
    // as a JSON string; raw bytes might not be valid there.
    return MD5Base64(MakeRandomBytes(kKeyLength));
}

Json ToJson(const SectionDescriptor& descriptor)
{
    Json value = {{"metadataname", descriptor.metadataName}, {"metadatapassword", descriptor.password}};
    // A section without a payload gets no "filename" at all. Read such a descriptor with withFile
    // false, or it is refused.
    if (!descriptor.fileName.empty())
        value["filename"] = descriptor.fileName;
    return value;
}

bool ReadDescriptor(const Json& value, bool withFile, SectionDescriptor& descriptor)
{
    // Stops at the first field that is missing, so after a false answer the descriptor may be
    // partly filled and should not be used.
    return ReadString(value, "metadataname", descriptor.metadataName)
        && ReadString(value, "metadatapassword", descriptor.password)
        && (!withFile || ReadString(value, "filename", descriptor.fileName));
}

std::string DeriveMetadataPassword(vzip::IZipArchive& archive)
{
    // The key is 21 bytes; anything far longer is no key of ours.
    const auto key = ReadOpenedEntry(archive.OpenEntry(kKeyEntryName, ""), 4096);
    // An empty key could be hashed too and would look like a real password, so it is passed on as
    // an empty string, which ReadMetadata treats as a failure.
    return key.empty() ? std::string() : MD5Base64(key);
}

std::vector<char> ReadEntryBytes(vzip::IZipArchive& archive, const std::string& name, const std::string& password)
{
    return ReadOpenedEntry(archive.OpenEntry(name, password), kMaxSectionBytes);
}

Json ReadMetadata(vzip::IZipArchive& archive)
{
    const std::string password = DeriveMetadataPassword(archive);
    if (password.empty())
        return Json(Json::value_t::discarded);
    return DecodeCbor(ReadEntryBytes(archive, kMetadataEntryName, password));
}

Json ReadJsonSection(vzip::IZipArchive& archive, const Json& descriptor)
{
    SectionDescriptor names;
    // Only the JSON part is wanted, so a descriptor that also names a payload file is accepted and
    // the file name ignored.
    if (!ReadDescriptor(descriptor, false, names))
        return Json(Json::value_t::discarded);
    return DecodeCbor(ReadEntryBytes(archive, names.metadataName, names.password));
}

bool ReadVideoSection(vzip::IZipArchive& archive, const Json& descriptor, Json& videoJson,
                      std::shared_ptr<vzip::IZipFileStream>& stream)
{
    SectionDescriptor names;
    if (!ReadDescriptor(descriptor, true, names))
        return false;
    videoJson = DecodeCbor(ReadEntryBytes(archive, names.metadataName, names.password));
    // Discarded JSON is not an object either, so this test also stops a failed decode before the
    // signature is looked up.
    if (!videoJson.is_object() || !videoJson.contains("signature"))
        return false;
    vstreams::BytePatch restore;
    if (!SignatureFromJson(videoJson["signature"], restore.bytes) || restore.bytes.empty())
        return false;
    auto payload = archive.OpenEntry(names.fileName, "");
    if (!payload)
        return false;
    // The stored payload has random bytes in its signature range, so callers must read through
    // this stream and not through the raw entry.
    stream = vstreams::MakeReadPatchZipFileStream(payload, {restore});
    return stream != nullptr;
}

std::shared_ptr<vimage::IImageContainer> ReadImageContainerSection(vzip::IZipArchive& archive, const Json& descriptor)
{
    SectionDescriptor names;
    if (!ReadDescriptor(descriptor, true, names))
        return {};
    const auto index = DecodeCbor(ReadEntryBytes(archive, names.metadataName, names.password));
    if (index.is_discarded())
        return {};
    auto entries = vimage::ContainerIndexFromJson(index);
    if (entries.empty())
        return {};
    auto payload = archive.OpenEntry(names.fileName, "");
    if (!payload)
        return {};
    std::vector<vstreams::BytePatch> restore;
    for (const auto& entry : entries) {
        // Images without a signature are read as they are stored. If none has one, the payload
        // stream is used without a patching layer.
        if (!entry.signature.empty())
            restore.push_back({entry.offset, std::vector<char>(entry.signature.begin(), entry.signature.end())});
    }
    std::shared_ptr<vstreams::IStream> stream = payload;
    if (!restore.empty())
        stream = vstreams::MakeReadPatchZipFileStream(payload, std::move(restore));
    // The index is moved away here, so the patches had to be collected from it first.
    auto container = vimage::CreateImageContainerFromEntries(stream, std::move(entries));
    if (!container)
        return {};
    auto images = container->GetImages();
    // Getting the first image tests that the index, the payload and the restored bytes fit
    // together. The other images are not tried, so a container can pass with a later one
    // unreadable.
    if (!images || images->Count() == 0 || !images->GetImage(0))
        return {};
    return container;
}

bool StageJsonEntry(vzip::IZipArchive& archive, const std::string& name, const std::vector<uint8_t>& cbor,
                    const std::string& password, bool replace)
{
    auto stream = MakeStreamFromBytes(cbor);
    if (!stream)
        return false;
    const auto options = kJsonEntryOptions(password);
    return replace ? archive.ReplaceEntry(name, stream, options) : archive.AddEntry(name, stream, options);
}

bool StagePayloadEntry(vzip::IZipArchive& archive, const std::string& name,
                       const std::shared_ptr<vstreams::IStream>& payload, const std::vector<int64_t>& offsets,
                       bool replace)
{
    // Seek answers the new position, so anything other than 0 means the payload could not be
    // rewound and part of it would be left out.
    if (!vstreams::StreamHasData(payload) || payload->Seek(0) != 0)
        return false;
    // Each offset gets a random patch of kSignatureLength bytes. The stored entry no longer shows
    // the true bytes there, so they must be in the section's JSON or the payload cannot be
    // restored.
    auto randomised = vstreams::MakeReadPatchStream(payload, vstreams::MakeRandomPatches(offsets, kSignatureLength));
    if (!randomised)
        return false;
    // No password is set for payloads, which matches the readers opening them with an empty one.
    const vzip::EntryOptions stored;
    return replace ? archive.ReplaceEntry(name, randomised, stored) : archive.AddEntry(name, randomised, stored);
}

Json SignatureToJson(const std::vector<char>& bytes)
{
    Json array = Json::array();
    // The cast through unsigned char matters where char is signed: byte 0xFF must become 255.
    // Converted directly it would be 4294967295, which SignatureFromJson refuses.
    for (char byte : bytes)
        array.push_back(static_cast<unsigned>(static_cast<unsigned char>(byte)));
    return array;
}

Json MakeVideoJson(const std::string& codec, const std::vector<char>& signature, const VideoFrameInfo& info)
{
    Json value = {{"codec", codec}, {"signature", SignatureToJson(signature)}, {"framesOrder", info.framesOrder}};
    // A negative first index leaves out all three range fields together, so whoever reads this
    // JSON must treat them as optional.
    if (info.firstFrameIndex >= 0) {
        value["firstFrameIndex"] = info.firstFrameIndex;
        value["lastFrameIndex"] = info.lastFrameIndex;
        value["clockwise"] = info.clockwise;
    }
    return value;
}

bool PrepareImageIndex(const std::shared_ptr<vstreams::IStream>& payload,
                       std::vector<vimage::ImageContainerEntry>& entries)
{
    if (!vstreams::StreamHasData(payload) || entries.empty())
        return false;
    // Only the first entry is looked at, and a signature there ends the work. The entries must
    // therefore be either all signed or all unsigned on the way in.
    if (!entries.front().signature.empty())
        return true;
    const int64_t position = payload->Position();
    for (auto& entry : entries) {
        const auto bytes = vstreams::ReadRange(payload, kSignatureLength, entry.offset);
        if (bytes.empty())
            return false;
        entry.signature.assign(bytes.begin(), bytes.end());
    }
    // The payload is left where the caller had it. If the starting position was unknown or cannot
    // be restored, the answer is false although the signatures are already filled in.
    return position >= 0 && payload->Seek(position) == position;
}

bool EncodeThumbnail(const std::shared_ptr<vimage::IImage>& image, std::shared_ptr<vstreams::IStream>& payload,
                     std::vector<vimage::ImageContainerEntry>& entries)
{
    if (!image)
        return false;
    auto encoder = vimage::CreateEncoder("jpg", {{"quality", kJpegThumbnailQuality}});
    payload = vstreams::MakeMemoryStream();
    if (!encoder || !payload || !payload->IsOpen())
        return false;
    const size_t written = encoder->Encode(*image, payload);
    if (written == 0)
        return false;
    vimage::ImageContainerEntry entry;
    // The stream was made just above and holds this one image, so the entry starts at 0 and its
    // size is the count of bytes written.
    entry.offset = 0;
    entry.size = static_cast<int64_t>(written);
    entry.width = image->Width();
    entry.height = image->Height();
    entry.channelsCount = 3;
    entry.format = "jpg";
    // Taken while the true bytes are at hand, so PrepareImageIndex finds the entry already signed
    // and returns at once.
    const auto signature = vstreams::ReadRange(payload, kSignatureLength, 0);
    if (signature.empty())
        return false;
    entry.signature.assign(signature.begin(), signature.end());
    entries = {entry};
    // Rewound so that the next reader starts at the first byte; a failed rewind fails the whole
    // call.
    return payload->Seek(0) == 0;
}

} // namespace vexaformat
