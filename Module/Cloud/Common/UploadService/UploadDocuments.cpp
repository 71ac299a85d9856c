/*
 * Builds the JSON bodies that announce uploads and ask for exports. An upload builder collects its
 * meta keys, has MakeFiles turn the item list into file records through addFileAttribute, and
 * wraps the result in the data envelope with Serialise. The first item without bytes ends the
 * build with an empty array, which callers must test before sending. Records keep the order of the
 * list, and UploadService::InitUpload depends on that when it pairs the returned links with the
 * items by index. Nothing is kept between calls.
 */
#include "Module/Cloud/Common/UploadService/UploadDocuments.h"

#include "Sources/Utils/Hashing/Digest.h"
#include "Sources/Utils/LogHub/LogHub.h"

namespace uploaddocs {
namespace {

using nlohmann::json;

// The gzip flag only decides whether the record announces a content encoding; no bytes are
// compressed here, so they must already be in that form.
struct ContentKind
{
    const char* type;
    const char* contentType;
    bool gzip;
};

// Indexed by the numeric value of UploadContent::ContentType, so the rows must stay in the enum's
// order: Texture is 2 and picks "c-texture". A new kind needs its row at the matching index.
const ContentKind kKinds[] = {
    {"c-bin", "application/octet-stream", true},
    {"c-preview", "image/jpeg", false},
    {"c-texture", "image/jpeg", false},
    {"c-archive", "application/orbiquant-archive", false},
    {"background", "image/jpeg", false},
    // The one arbitrary file the studio stores is the presets' ZIP archive:
    // announced as what it is, so that no storage serves it back as gzip.
    {"arbitrary", "application/zip", false},
};

// A value outside the table gives null, which makes addFileAttribute refuse the item and
// ContentTypeName return "".
const ContentKind* KindOf(UploadContent::ContentType type)
{
    const int index = static_cast<int>(type);
    if (index < 0 || index >= static_cast<int>(std::size(kKinds)))
        return nullptr;
    return &kKinds[index];
}

std::string Utf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

QByteArray Serialise(const json& attributes, const char* type = "upload")
{
    json document;
    document["data"] = json{{"type", type}, {"attributes", attributes}};
    const std::string text = document.dump(-1, ' ', false, json::error_handler_t::replace);
    return QByteArray(text.data(), static_cast<int>(text.size()));
}

// The records of all items; false at the first item without bytes.
bool MakeFiles(const UploadContentList& list, json& files)
{
    // Starting from an array makes an empty list serialise as [] and not as null. After a false
    // return the array still holds the records made before the failing item, so callers drop it.
    files = json::array();
    for (const UploadContentItem& item : list) {
        if (!addFileAttribute(item, files))
            return false;
    }
    return true;
}

} // namespace

QString ContentErrorText()
{
    return QStringLiteral("Uploading init: content error (buffer is empty)");
}

const char* ContentTypeName(UploadContent::ContentType type)
{
    const ContentKind* kind = KindOf(type);
    return kind ? kind->type : "";
}

QString ExportFormatText(int format)
{
    // PickExportUrl builds the suffix it looks for from the same text: format 0 gives "stl" here
    // and "stl.zip" there. A change here therefore affects both the request and the search for its
    // result.
    switch (format) {
    case 0:
        return QStringLiteral("stl");
    case 1:
        return QStringLiteral("wrl");
    case 2:
        return QStringLiteral("obj");
    default:
        return QString();
    }
}

bool addFileAttribute(const UploadContentItem& item, json& files)
{
    const UploadContent::ContentData& content = item.second;
    const ContentKind* kind = KindOf(item.first);
    // All checks come before the record is built, so a refused item leaves the array as it was.
    if (!kind || !content.data || content.data->isEmpty())
        return false;
    const std::string bytes = content.data->toStdString();
    json record;
    record["type"] = kind->type;
    // The length and the MD5 below both describe the bytes as they are sent. For a Bin of 1000
    // bytes compressed to 400, contentLength is 400, and the 1000 comes separately from the item's
    // decompressedLength.
    record["contentLength"] = static_cast<int64_t>(bytes.size());
    record["contentType"] = kind->contentType;
    if (kind->gzip)
        record["contentEncoding"] = "gzip";
    if (item.first == UploadContent::Bin) {
        record["decompressedLength"] = content.decompressedLength;
        if (content.sourceSha && !content.sourceSha->isEmpty()) {
            record["source-sha256"] = content.sourceSha->toStdString();
            LogHub::Log(QStringLiteral("sha: ") + QString::fromUtf8(*content.sourceSha), false);
        } else {
            // Without a volume hash the digest is taken over the compressed bytes, so a Bin record
            // carries this key either way, but then the value does not identify the source volume.
            std::string failure;
            record["source-sha256"] = Digest::Sha3_256Hex(bytes, failure);
            LogHub::LogCString("addFileAttribute | Warning | source-sha hash is faked (cause volume hash is empty)",
                               false);
        }
    }
    std::string failure;
    record["md5Hash"] = Digest::Md5Hex(bytes, failure);
    files.push_back(std::move(record));
    return true;
}

void AddModelType(int modelType, json& meta)
{
    // Kinds 0 and 1 share "object". A number outside 0 to 4 writes no key at all.
    static const char* const kTypes[] = {"object", "object", "human", "dslr", "default"};
    if (modelType >= 0 && modelType < static_cast<int>(std::size(kTypes)))
        meta["type"] = kTypes[modelType];
}

QByteArray MakeModelUploadDocument(const UploadContentList& list, const CloudModelParams& params)
{
    json meta;
    meta["c_ver"] = "1.0.0";
    AddModelType(params.modelType, meta);
    if (!params.name.isEmpty())
        meta["name"] = Utf8(params.name);
    if (!params.description.isEmpty())
        meta["description"] = Utf8(params.description);
    // Both sides must be positive; a size with only one of them set is left out whole.
    if (params.previewSize.width() > 0 && params.previewSize.height() > 0) {
        meta["pWidth"] = params.previewSize.width();
        meta["pHeight"] = params.previewSize.height();
    }
    if (!params.tags.isEmpty()) {
        json tags = json::array();
        for (const QString& tag : params.tags) {
            // Empty tags are skipped one by one, so a list of nothing but empty tags still sends
            // "tags" as an empty array.
            if (!tag.isEmpty())
                tags.push_back(Utf8(tag));
        }
        meta["tags"] = std::move(tags);
    }
    if (!params.controlsData.isEmpty()) {
        json controls = json::array();
        for (float value : params.controlsData)
            controls.push_back(static_cast<double>(value));
        meta["controlsData"] = std::move(controls);
        LogHub::Log(QStringLiteral("Uploading | Adding controlsData | size = %1").arg(params.controlsData.size()),
                    false);
    } else {
        LogHub::LogCString("Uploading | controlsdata is empty ", false);
    }
    if (!params.backgroundColor.isEmpty())
        meta["backgroundColor"] = Utf8(params.backgroundColor);
    // Written even when empty, unlike the optional keys above.
    meta["backgroundImage"] = Utf8(params.backgroundImage);

    json files;
    if (!MakeFiles(list, files))
        return QByteArray();
    json attributes;
    attributes["meta"] = std::move(meta);
    attributes["files"] = std::move(files);
    // The single access number is split over two keys: 0 gives setPublic true and directOnly
    // false, 1 gives true and true, 2 gives false and false.
    attributes["access"] = json{{"setPublic", params.access != 2}};
    // The alias is not part of meta; it travels as an update in postAction, also when it is empty.
    attributes["postAction"] = json{{"update", json{{"alias", Utf8(params.alias)}}}};
    attributes["directOnly"] = params.access == 1;
    return Serialise(attributes);
}

QByteArray MakeExportUploadDocument(const UploadContentList& list, int format, const QString& name)
{
    json meta = json::object();
    if (!name.isEmpty())
        meta["name"] = Utf8(name);
    meta["export"] = json{{"format", Utf8(ExportFormatText(format))}, {"compression", "zip"}};
    json files;
    if (!MakeFiles(list, files))
        return QByteArray();
    json attributes;
    attributes["meta"] = std::move(meta);
    attributes["temp"] = true;
    attributes["files"] = std::move(files);
    return Serialise(attributes);
}

QByteArray MakePreviewUploadDocument(const UploadContentList& list)
{
    json files;
    if (!MakeFiles(list, files))
        return QByteArray();
    json attributes;
    attributes["meta"] = json{{"name", "Preview"}};
    attributes["unlisted"] = true;
    attributes["access"] = json{{"setPublic", true}};
    attributes["files"] = std::move(files);
    return Serialise(attributes);
}

QByteArray MakeFileUploadDocument(UploadContent::ContentType type, const QByteArray* data, const QString& name)
{
    // A list of one item sends the data through the same checks as the other builders, so null or
    // empty bytes end in an empty document. The list only borrows the pointer for the length of
    // this call.
    UploadContentList list;
    UploadContent::ContentData content;
    content.data = data;
    list.emplace_back(type, content);
    json files;
    if (!MakeFiles(list, files))
        return QByteArray();
    // An explicit object makes an upload without a name send "meta" as {} and not as null.
    json meta = json::object();
    if (!name.isEmpty())
        meta["name"] = Utf8(name);
    json attributes;
    attributes["meta"] = std::move(meta);
    attributes["unlisted"] = true;
    attributes["resumable"] = false;
    attributes["access"] = json{{"setPublic", true}};
    attributes["files"] = std::move(files);
    return Serialise(attributes);
}

QByteArray MakeExportRequestBody(const QString& modelId, int format)
{
    json document;
    // Built without Serialise because the data object needs the model's id beside its type and
    // attributes.
    document["data"] = json{
        {"type", "file"},
        {"id", Utf8(modelId)},
        {"attributes", json{{"export", json{{"format", Utf8(ExportFormatText(format))}, {"compression", "zip"}}}}}};
    const std::string text = document.dump(-1, ' ', false, json::error_handler_t::replace);
    return QByteArray(text.data(), static_cast<int>(text.size()));
}

} // namespace uploaddocs
