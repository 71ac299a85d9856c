/*
 * Answers questions about a session from its path: category, SKU, version, preview and static
 * flag. Most probes first test for the legacy header, then read either chunks through a temporary
 * PhotoSessionFile or fields of the container's info JSON. The two branches treat missing values
 * differently, so a change to one does not carry over to the other.
 */
#include "formats/vxmlegacy/SessionProbes.h"

#include "formats/vxm/IVXMContainer.h"
#include "formats/vxmlegacy/PhotoSessionFile.h"

#include <QImage>
#include <QString>

#include <nlohmann/json.hpp>

namespace vexaformat {

namespace {

constexpr int kPhotoKind = 4;
constexpr const char* k3DViewType = "3DView";

QString ToQString(const std::string& path)
{
    return QString::fromStdString(path);
}

// The container's info document; false when it cannot be read or parsed.
bool ReadContainerInfo(const std::string& path, nlohmann::json& info)
{
    // Parsing without exceptions turns bad text into a discarded value. Requiring an object lets
    // the helpers below look up keys without checking the type again.
    info = nlohmann::json::parse(ReadVXMContainerInfo(path), nullptr, false);
    return !info.is_discarded() && info.is_object();
}

// Returns a pointer into `json`, valid only while that document lives unchanged. A missing key and
// a value that is not a string both give null.
const std::string* StringAt(const nlohmann::json& json, const char* key)
{
    const auto it = json.find(key);
    return it != json.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
}

// A missing or non-boolean flag means false here, whereas a legacy photo session without its flag
// chunk counts as static.
bool StaticFlagOf(const nlohmann::json& info)
{
    const auto it = info.find("isstaticobject");
    return it != info.end() && it->is_boolean() && it->get<bool>();
}

// Kinds 0..3 are scans, 4 the photo session, 5 an imported model. A negative
// kind names nothing: false.
bool CategoryOfKind(int kind, int& category)
{
    if (kind < 0 || kind > 5)
        return false;
    // Maps kind 4 to category 0, kind 5 to 1, and kinds 0 to 3 to 2. The numbers differ, so a kind
    // must not be used as a category.
    category = kind == kPhotoKind ? legacy::kCategory3DView
               : kind == 5        ? legacy::kCategoryImportedModel
                                  : legacy::kCategoryScan;
    return true;
}

} // namespace

bool GetContainerSessionInfo(SessionFileInfo& info)
{
    nlohmann::json document;
    if (!ReadContainerInfo(info.path, document))
        return false;
    const std::string* sku = StringAt(document, "sku");
    const std::string* type = StringAt(document, "type");
    // SKU and version are stored before the type is checked, so they can be filled in even when
    // the result is false.
    if (sku)
        info.sku = *sku;
    const auto version = document.find("version");
    info.version = version != document.end() && version->is_string() ? version->get<std::string>() : std::string();
    // Both a SKU and the 3D view type are required; GetLegacySessionInfo asks only for the type.
    if (!sku || !type || *type != k3DViewType)
        return false;
    info.category = legacy::kCategory3DView;
    info.isStaticObject = StaticFlagOf(document);
    return true;
}

namespace legacy {

bool IsLegacySessionFile(const std::string& path)
{
    return HasLegacyHeader(ToQString(path));
}

bool IsLegacyPhotoSession(const std::string& path)
{
    bool isPhoto = false;
    // The flag counts only when the header could be read.
    return ReadLegacyKindIsPhoto(ToQString(path), isPhoto) && isPhoto;
}

bool GetLegacySessionInfo(const std::string& path, int& category)
{
    // A legacy file may be of any known kind, while a container is accepted only as a 3D view.
    if (IsLegacySessionFile(path)) {
        PhotoSessionFile file;
        return file.Open(ToQString(path)) && CategoryOfKind(file.GetKind(), category);
    }
    nlohmann::json document;
    if (!ReadContainerInfo(path, document))
        return false;
    const std::string* type = StringAt(document, "type");
    if (!type || *type != k3DViewType)
        return false;
    category = kCategory3DView;
    return true;
}

bool GetSessionFileInfo(SessionFileInfo& info)
{
    // Cleared before any check, so a reused record does not show an earlier file's SKU or version.
    info.sku.clear();
    info.version.clear();
    if (!IsLegacySessionFile(info.path))
        return GetContainerSessionInfo(info);
    PhotoSessionFile file;
    if (!file.Open(ToQString(info.path)))
        return false;
    // A missing SKU is no failure; the field just stays empty.
    std::string sku;
    if (file.ReadSku(sku))
        info.sku = sku;
    if (!CategoryOfKind(file.GetKind(), info.category))
        return false;
    // A photo session without chunk 39 is a static object, as the converter
    // reads it; a flag that is present but unreadable fails the probe.
    if (info.category == kCategory3DView && file.HasChunk(kStaticObjectChunk))
        return file.ReadIsStaticObject(info.isStaticObject);
    return true;
}

bool ReadLegacyPreview(const std::string& path, QImage& image)
{
    PhotoSessionFile file;
    return file.Open(ToQString(path)) && file.ReadPreview(image);
}

bool ReadSessionSku(const std::string& path, std::string& sku)
{
    sku.clear();
    if (IsLegacySessionFile(path)) {
        PhotoSessionFile file;
        if (!file.Open(ToQString(path)))
            return false;
        // A legacy file that opens succeeds even without a SKU and gives an empty string, while a
        // container without one fails below.
        if (!file.ReadSku(sku))
            sku.clear();
        return true;
    }
    nlohmann::json document;
    if (!ReadContainerInfo(path, document))
        return false;
    const std::string* value = StringAt(document, "sku");
    if (!value)
        return false;
    sku = *value;
    return true;
}

bool ProbeIsStaticObject(const std::string& path, bool& flag)
{
    if (IsLegacySessionFile(path)) {
        PhotoSessionFile file;
        // Other legacy kinds have no answer here, so `flag` is left unchanged.
        if (!file.Open(ToQString(path)) || file.GetKind() != kPhotoKind)
            return false;
        // Absence means static, matching the default that the converter starts from.
        if (!file.HasChunk(kStaticObjectChunk)) {
            flag = true;
            return true;
        }
        return file.ReadIsStaticObject(flag);
    }
    nlohmann::json document;
    if (!ReadContainerInfo(path, document))
        return false;
    const std::string* type = StringAt(document, "type");
    if (!type || *type != k3DViewType)
        return false;
    flag = StaticFlagOf(document);
    return true;
}

} // namespace legacy
} // namespace vexaformat
