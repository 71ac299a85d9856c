/*
 * Builds the JSON bodies of the model queries with nlohmann::json and reads the replies with Qt's
 * JSON classes. A reader starts at Root, which unpacks and parses the body, then steps down
 * through Object and Text, so a missing level comes out as a default and not as an error. A
 * builder converts its texts with Utf8 and ends in Compact. Access is one number in the settings
 * (0 public, 1 direct only, 2 private) but two flags on the wire, split between MakeUpdateDocument
 * and MakeAccessDocument.
 */
#include "Module/Cloud/Common/UploadService/ModelQueryDocuments.h"

#include "Module/Cloud/Common/ReplyInflater.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <nlohmann/json.hpp>

#include <cmath>

namespace modelqueries {
namespace {

using nlohmann::json;

std::string Utf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

QByteArray Compact(const json& document)
{
    // Indent -1 keeps the text on one line. With the replace handler, bytes that are not valid
    // UTF-8 become U+FFFD; the default handler would throw from dump.
    const std::string text = document.dump(-1, ' ', false, json::error_handler_t::replace);
    return QByteArray(text.data(), static_cast<int>(text.size()));
}

QJsonObject Root(const QByteArray& body)
{
    // A body that does not parse gives a null document, whose object is empty: callers cannot tell
    // it from a reply without the keys.
    return QJsonDocument::fromJson(cloud::UncompressReply(body)).object();
}

QJsonObject Object(const QJsonObject& parent, const char* key)
{
    return parent.value(QLatin1String(key)).toObject();
}

QString Text(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key)).toString();
}

// Only the text "1" and true count: the number 1 does not.
bool IsSet(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isBool() ? value.toBool() : value.toString() == QLatin1String("1");
}

// Element by element; a NaN on either side makes the lists differ.
bool SameControls(const QList<float>& before, const QList<float>& after)
{
    if (before.size() != after.size())
        return false;
    for (int i = 0; i < before.size(); ++i) {
        if (!(before.at(i) == after.at(i)))
            return false;
    }
    return true;
}

} // namespace

QString MakeSearchFilter(const QString& searchText)
{
    if (searchText.isEmpty())
        return QString();
    // The service's multi-field search operator; a query member, not a text shown to anyone.
    static const std::string multiFieldSearch = std::string(1, '#') + "multi";
    // Pairs that start with a string make a JSON object here. The text "car" gives
    // {"#multi":{"fields":["name","alias"],"match":"car"}}.
    const json filter{{multiFieldSearch, json{{"fields", json::array({"name", "alias"})}, {"match", Utf8(searchText)}}}};
    return QString::fromUtf8(Compact(filter));
}

std::vector<SharedCloudModelData> ReadModelList(const QByteArray& body, const QString& userId,
                                                const QString& userName)
{
    std::vector<SharedCloudModelData> models;
    const QJsonArray entries = Root(body).value(QLatin1String("data")).toArray();
    for (const QJsonValue& entry : entries) {
        const QJsonObject element = entry.toObject();
        const QJsonObject attributes = Object(element, "attributes");
        const QString owner = Text(attributes, "owner");
        if (owner != userId && owner != userName)
            continue;
        auto model = std::make_shared<CloudModelData>(Text(element, "id"), QString(), owner);
        model->Name = Text(attributes, "name");
        model->Alias = Text(attributes, "alias");
        model->BackgroundColor = Text(attributes, "backgroundColor");
        model->Version = Text(attributes, "c_ver");
        model->UploadedAt = attributes.value(QLatin1String("uploadedAt")).toDouble();
        // Without a "public" flag the model counts as private.
        model->IsPrivate = !IsSet(attributes, "public");
        model->IsDirect = IsSet(attributes, "direct");
        model->HasAR = attributes.value(QLatin1String("capabilities"))
                           .toArray()
                           .contains(QJsonValue(QStringLiteral("ar_3dview")));
        // Letter case is ignored, and a missing or unknown type gives 1.
        model->UploadKind = Text(attributes, "uploadType").toLower() == QLatin1String("simple") ? 0 : 1;
        models.push_back(std::move(model));
    }
    return models;
}

qint64 ReadPageCount(const QByteArray& body)
{
    // With one model to a page, the number of pages is the number of models.
    const double pages = Object(Root(body), "meta").value(QLatin1String("pages")).toDouble();
    // Also refuses NaN and counts no qint64 can hold.
    if (!(pages >= 1.0) || pages >= 9.2e18)
        return 0;
    // The fraction is cut off: 2.7 gives 2. The bound above matters because converting a double
    // outside qint64's range is undefined.
    return static_cast<qint64>(pages);
}

// Overwrites the text fields but adds to the tags, so params that already hold tags keep them.
// Controls and model type are left as they were.
void ReadModelSettings(const QByteArray& body, CloudModelParams& params)
{
    const QJsonObject attributes = Object(Object(Root(body), "data"), "attributes");
    params.description = Text(attributes, "description");
    params.name = Text(attributes, "name");
    params.alias = Text(attributes, "alias");
    params.backgroundColor = Text(attributes, "backgroundColor");
    params.backgroundImage = Text(attributes, "backgroundImage");
    for (const QJsonValue& tag : attributes.value(QLatin1String("tags")).toArray()) {
        if (tag.isString())
            params.tags.append(tag.toString());
    }
    // "direct" counts only beside "public": both set give 1, "public" alone 0, and "direct" alone
    // still 2.
    params.access = IsSet(attributes, "public") ? (IsSet(attributes, "direct") ? 1 : 0) : 2;
    params.noUploadType = Text(attributes, "uploadType").isEmpty();
}

QString ReadModelId(const QByteArray& body)
{
    const QJsonValue id = Object(Root(body), "data").value(QLatin1String("id"));
    // 17 significant digits keep a numeric id whole: 1234567 stays "1234567", where the default
    // six would give "1.23457e+06".
    return id.isDouble() ? QString::number(id.toDouble(), 'g', 17) : id.toString();
}

QStringList ReadDownloadUrls(const QByteArray& body)
{
    QStringList urls;
    const QJsonArray values = Object(Object(Root(body), "data"), "attributes").value(QLatin1String("urls")).toArray();
    for (const QJsonValue& value : values)
        urls << value.toString();
    return urls;
}

// False does not promise an update document: a name cleared from "Chair" to "" differs here, yet
// MakeUpdateDocument sends nothing for it.
bool SameSettings(const CloudModelParams& before, const CloudModelParams& after)
{
    return before.modelType == after.modelType && before.name == after.name && before.alias == after.alias &&
           before.description == after.description && before.tags == after.tags && before.access == after.access &&
           SameControls(before.controlsData, after.controlsData) && before.backgroundImage == after.backgroundImage &&
           before.backgroundColor == after.backgroundColor;
}

QByteArray MakeUpdateDocument(const QString& modelId, const CloudModelParams& before, const CloudModelParams& after)
{
    // Collects only changed fields. An emptied name, description or background colour is left out,
    // while an emptied alias or background image is sent as "".
    json meta = json::object();
    if (after.name != before.name && !after.name.isEmpty())
        meta["name"] = Utf8(after.name);
    if (after.alias != before.alias)
        meta["alias"] = Utf8(after.alias);
    if (after.description != before.description && !after.description.isEmpty())
        meta["description"] = Utf8(after.description);
    if (after.tags != before.tags) {
        // The whole new list is sent, not the difference: "a", "", "b" gives ["a","b"], and a
        // cleared list gives [].
        json tags = json::array();
        for (const QString& tag : after.tags) {
            if (!tag.isEmpty())
                tags.push_back(Utf8(tag));
        }
        meta["tags"] = std::move(tags);
    }
    if (!SameControls(before.controlsData, after.controlsData)) {
        if (!after.controlsData.isEmpty()) {
            json controls = json::array();
            // Widening shows the float's exact value: 0.1f is written as 0.10000000149011612.
            for (float value : after.controlsData)
                controls.push_back(static_cast<double>(value));
            meta["controlsData"] = std::move(controls);
            LogHub::Log(QStringLiteral("Uploading | Adding controlsData | size = %1").arg(after.controlsData.size()),
                        false);
        } else {
            LogHub::LogCString("Uploading | controlsdata is empty ", false);
        }
    }
    if (after.backgroundImage != before.backgroundImage)
        meta["backgroundImage"] = Utf8(after.backgroundImage);
    if (after.backgroundColor != before.backgroundColor && !after.backgroundColor.isEmpty())
        meta["backgroundColor"] = Utf8(after.backgroundColor);
    if (meta.empty() && after.access == before.access)
        return QByteArray();

    // "directOnly" goes into every update, even one that changes just the alias, so the caller
    // must pass the model's real access in both records.
    json attributes{{"directOnly", after.access == 1}};
    if (!meta.empty())
        attributes["meta"] = std::move(meta);
    return Compact(json{{"data", json{{"type", "file"}, {"id", Utf8(modelId)}, {"attributes", attributes}}}});
}

QByteArray MakeAccessDocument(const QString& modelId, int access)
{
    // Access 0 and 1 both give "public": true; what tells them apart is "directOnly" in the update
    // document.
    return Compact(json{
        {"data", json{{"type", "file"}, {"id", Utf8(modelId)}, {"attributes", json{{"public", access != 2}}}}}});
}

} // namespace modelqueries
