#pragma once

#include "formats/vxm/VXMTypes.h"
#include "imageprocessing/vimage/ImageContainerEntry.h"
#include "Sources/Utils/vstreams/IStream.h"
#include "Sources/Utils/vzip/IZipArchive.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

// The container's byte-level pieces shared by the reader and the writer: the
// magic, entry names, the key and passwords, and how JSON sections and data
// sections (a JSON entry and a payload entry with randomised leading bytes)
// are staged and read back.
//
// The key lies in clear in the archive, so the AES of the JSON sections only
// obscures them; it does not keep anyone who has the file from reading them.
namespace vexaformat {

constexpr const char* kContainerMagic = "ORBQ";
constexpr const char* kKeyEntryName = "vxm";
constexpr const char* kMetadataEntryName = "00000000";
constexpr size_t kKeyLength = 21;
constexpr int64_t kSignatureLength = 256;
// Larger sections are refused before they are read into memory.
constexpr int64_t kMaxSectionBytes = 64ll * 1024 * 1024;
constexpr int kJpegThumbnailQuality = 100;

// The entry number as 8 decimal digits with leading zeros.
std::string EntryName(int32_t number);
// Standard Base64 of the MD5 of the bytes: 24 characters.
std::string MD5Base64(const std::vector<char>& bytes);
std::vector<char> MakeRandomBytes(size_t count);
std::string MakeSectionPassword();

// A section's entry names and password, as the metadata keeps them.
struct SectionDescriptor
{
    std::string metadataName;
    std::string password;
    std::string fileName; // data sections only
};
nlohmann::json ToJson(const SectionDescriptor& descriptor);
// False when a member is missing or not a string (fileName only when asked).
bool ReadDescriptor(const nlohmann::json& value, bool withFile, SectionDescriptor& descriptor);

// The metadata password derived from the key entry; empty without a key.
std::string DeriveMetadataPassword(vzip::IZipArchive& archive);
// The whole entry, at most kMaxSectionBytes; empty on any failure.
std::vector<char> ReadEntryBytes(vzip::IZipArchive& archive, const std::string& name, const std::string& password);
// The metadata document; discarded when it cannot be read or decoded.
nlohmann::json ReadMetadata(vzip::IZipArchive& archive);
// A JSON section named by its descriptor; discarded when absent or broken.
nlohmann::json ReadJsonSection(vzip::IZipArchive& archive, const nlohmann::json& descriptor);

// A video's restored payload stream and its JSON; false when either fails
// or the JSON has no signature of bytes.
bool ReadVideoSection(vzip::IZipArchive& archive, const nlohmann::json& descriptor, nlohmann::json& videoJson,
                      std::shared_ptr<vzip::IZipFileStream>& stream);
// An image container over the restored payload; empty unless the index
// decodes, the payload opens and image 0 decodes.
std::shared_ptr<vimage::IImageContainer> ReadImageContainerSection(vzip::IZipArchive& archive,
                                                                   const nlohmann::json& descriptor);

// Staging. `replace` replaces the existing entry of that name instead of
// adding a new one.
bool StageJsonEntry(vzip::IZipArchive& archive, const std::string& name, const std::vector<uint8_t>& cbor,
                    const std::string& password, bool replace);
// The payload seen through 256 random bytes at every offset, stored.
bool StagePayloadEntry(vzip::IZipArchive& archive, const std::string& name,
                       const std::shared_ptr<vstreams::IStream>& payload, const std::vector<int64_t>& offsets,
                       bool replace);

// The video JSON: codec, signature, framesOrder and, when the info's first
// frame index is 0 or more, the range and direction.
nlohmann::json MakeVideoJson(const std::string& codec, const std::vector<char>& signature,
                             const VideoFrameInfo& info);
nlohmann::json SignatureToJson(const std::vector<char>& bytes);

// The index of an image-container payload, with every entry's signature
// captured from the payload when the first entry has none. False when the
// payload or the index are unusable.
bool PrepareImageIndex(const std::shared_ptr<vstreams::IStream>& payload,
                       std::vector<vimage::ImageContainerEntry>& entries);

// A one-image payload holding the image as JPEG of quality 100, and its
// index; false when the image does not encode.
bool EncodeThumbnail(const std::shared_ptr<vimage::IImage>& image, std::shared_ptr<vstreams::IStream>& payload,
                     std::vector<vimage::ImageContainerEntry>& entries);

} // namespace vexaformat
