/*
 * Answers count, list, information, preview and delete requests from a vector of models held in
 * memory. Handle holds the mutex for a whole request and chooses the answer by path, then by
 * method, and last by the query. It does not repeat the checks of Serves, so a target that Serves
 * refuses would end up in the count or list branch. Matching and Note rely on the lock Handle
 * already holds; locking again there would deadlock, as the mutex is not recursive. The switches
 * are atomics, so they can be set without that lock.
 */
#include "tests/support/ModelsPeer.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QUrlQuery>

namespace velmoratest {

// The flags overlap on purpose of the moduli: k = 10 is private, direct and AR at once (10 % 3 =
// 1, 10 % 4 = 2, 10 % 5 = 0), and being even it has a null background colour.
std::vector<ModelsPeer::Model> ModelsPeer::MakeModels(int count, const QString& owner)
{
    std::vector<Model> models;
    for (int k = 0; k < count; ++k) {
        Model model;
        model.id = QStringLiteral("m%1").arg(k);
        model.name = QStringLiteral("Model %1").arg(k);
        model.alias = QStringLiteral("SKU-%1").arg(k);
        model.owner = owner;
        // Falls by 60000 per index, so the vector is already in descending upload order. Handle
        // does not sort, so a list page comes out in whatever order the vector has.
        model.uploadedAt = 1.7e12 - k * 60000.0;
        model.isPublic = k % 3 != 1;
        model.direct = k % 4 == 2;
        model.ar = k % 5 == 0;
        model.backgroundColor = k % 2 ? QStringLiteral("#1A2B3C") : QString();
        models.push_back(model);
    }
    return models;
}

void ModelsPeer::SetModels(std::vector<Model> models)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_models = std::move(models);
    // Even an empty vector switches the peer on, which makes an account without models possible.
    m_on = true;
}

std::vector<ModelsPeer::Model> ModelsPeer::Models() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_models;
}

bool ModelsPeer::Serves(const Request& request) const
{
    if (!m_on)
        return false;
    const QByteArray path = request.target.split('?').front();
    if (request.method == "GET")
        return path == "/api/files" || path.startsWith("/api/files/preview/") || path.startsWith("/api/files/info/");
    // The slash count keeps deeper paths out: "/api/files/m3" has three, "/api/files/info/m3" has
    // four.
    return request.method == "DELETE" && path.startsWith("/api/files/") && path.count('/') == 3;
}

std::vector<const ModelsPeer::Model*> ModelsPeer::Matching(const QString& search) const
{
    // The pointers lead into m_models, so they hold only while the caller keeps the lock and
    // leaves the vector unchanged. The order of m_models is kept.
    std::vector<const Model*> found;
    for (const Model& model : m_models)
        if (search.isEmpty() || model.name.contains(search, Qt::CaseInsensitive) ||
            model.alias.contains(search, Qt::CaseInsensitive))
            found.push_back(&model);
    return found;
}

ModelsPeer::Response ModelsPeer::Delayed(Response response) const
{
    response.delayMs = m_latencyMs;
    return response;
}

void ModelsPeer::Note(const QString& kind, const QByteArray& target)
{
    // Needs m_mutex held by the caller. The target is stored with its query, so a test can check
    // offsets and filters too.
    m_seen.append(qMakePair(kind, QString::fromUtf8(target)));
}

QStringList ModelsPeer::Targets(const QString& kind) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    QStringList targets;
    for (const auto& seen : m_seen)
        if (seen.first == kind)
            targets << seen.second;
    return targets;
}

QByteArray ModelsPeer::PreviewJpeg()
{
    // Encoded once, on the first call; initialisation of a local static is thread-safe, and later
    // calls share the same bytes.
    static const QByteArray bytes = [] {
        QImage image(256, 192, QImage::Format_RGB32);
        image.fill(QColor(40, 120, 200));
        for (int y = 40; y < 150; ++y)
            for (int x = 80; x < 176; ++x)
                image.setPixel(x, y, qRgb(240, 200, 60));
        QByteArray out;
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG", 90);
        return out;
    }();
    return bytes;
}

namespace {

QJsonObject Attributes(const ModelsPeer::Model& model)
{
    QJsonObject attributes{{"owner", model.owner},   {"name", model.name},
                           {"alias", model.alias},   {"uploadedAt", model.uploadedAt},
                           {"uploadType", model.uploadType}, {"c_ver", model.version},
                           {"backgroundColor", model.backgroundColor}};
    // Both spellings the cloud uses for its flags.
    attributes.insert("public", model.isPublic ? QJsonValue(QStringLiteral("1")) : QJsonValue(false));
    // The two flags are spelled the opposite way round: a public model gives the string "1" and a
    // private one false, while direct gives true or the string "0". A reader that takes any
    // non-empty string as true gets the second one wrong.
    attributes.insert("direct", model.direct ? QJsonValue(true) : QJsonValue(QStringLiteral("0")));
    QJsonArray capabilities;
    if (model.ar)
        capabilities.append(QStringLiteral("ar_3dview"));
    attributes.insert("capabilities", capabilities);
    attributes.insert("status", QStringLiteral("processed"));
    // The player's template with "{{ key }}" placeholders of its parameters,
    // and the prefix the code starts with.
    const QString code = QStringLiteral("<iframe src='https://player.example/") + model.id +
                         QStringLiteral("' width='{{ width }}' height='{{ height }}' "
                                        "data-autorotatetime='{{ autorotatetime }}'></iframe>");
    attributes.insert("embed", QJsonObject{{"code", code},
                                           {"ai", QString::fromLatin1(ModelsPeer::kEmbedPrefix)},
                                           {"params", QJsonObject{{"autorotatetime", QJsonObject{{"default", 10}}},
                                                                  {"width", QJsonObject{{"default", 640}}},
                                                                  {"height", QJsonObject{{"default", 480}}}}}});
    return attributes;
}

ModelsPeer::Response JsonAnswer(int status, const QJsonObject& object)
{
    ModelsPeer::Response response;
    response.status = status;
    response.contentType = "application/vnd.api+json";
    response.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    return response;
}

} // namespace

ModelsPeer::Response ModelsPeer::Handle(const Request& request)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The target is only a path with a query, so a placeholder scheme and host turn it into a full
    // URL that QUrlQuery can read.
    const QUrl url(QString::fromUtf8("http://peer" + request.target));
    const QByteArray path = request.target.split('?').front();
    if (path.startsWith("/api/files/preview/")) {
        Note(QStringLiteral("preview"), request.target);
        Response response;
        response.contentType = "image/jpeg";
        response.body = PreviewJpeg();
        return Delayed(response);
    }
    if (path.startsWith("/api/files/info/")) {
        Note(QStringLiteral("info"), request.target);
        // The id is the last path segment, percent-decoded after the cut, so an encoded slash
        // inside an id does not split it.
        const QString id = QUrl::fromPercentEncoding(path.mid(path.lastIndexOf('/') + 1));
        for (const Model& model : m_models)
            if (model.id == id)
                return Delayed(JsonAnswer(200, QJsonObject{{"data", QJsonObject{{"id", id}, {"type", "file"},
                                                                                 {"attributes", Attributes(model)}}}}));
        return Delayed(JsonAnswer(404, QJsonObject{{"errors", QJsonArray{QJsonObject{{"title", "Not found"}}}}}));
    }
    if (request.method == "DELETE") {
        Note(QStringLiteral("delete"), request.target);
        const QString id = QUrl::fromPercentEncoding(path.mid(path.lastIndexOf('/') + 1));
        for (auto it = m_models.begin(); it != m_models.end(); ++it)
            if (it->id == id) {
                // Erasing invalidates the iterator, so the branch must return before the loop
                // advances. A second delete of the same id finds nothing and gets 404.
                m_models.erase(it);
                Response response;
                response.status = 204;
                response.body.clear();
                return response;
            }
        return JsonAnswer(404, QJsonObject{{"errors", QJsonArray{QJsonObject{{"title", "Not found"}}}}});
    }
    const QUrlQuery query(url);
    // Count and list share one path; the presence of sortBy alone tells them apart, whatever its
    // value.
    const bool list = query.hasQueryItem(QStringLiteral("sortBy"));
    Note(list ? QStringLiteral("list") : QStringLiteral("count"), request.target);
    // Checked after Note, so failed requests still show up in Targets. Preview, info and delete
    // have returned by now and are not affected.
    if (m_failure > 0)
        return Delayed(JsonAnswer(m_failure, QJsonObject{{"errors", QJsonArray{QJsonObject{{"title", "Unavailable"}}}}}));
    QString search;
    // The filter is JSON of the form {"#multi": {"match": "text"}}. Malformed JSON or a missing
    // key yields an empty search, which matches all models.
    const QString filter = query.queryItemValue(QStringLiteral("filter"), QUrl::FullyDecoded);
    if (!filter.isEmpty())
        search = QJsonDocument::fromJson(filter.toUtf8()).object().value(QStringLiteral("#multi")).toObject()
                     .value(QStringLiteral("match")).toString();
    const std::vector<const Model*> found = Matching(search);
    if (!list) {
        // Zero is a valid override, hence the test for >= 0. Without an override, "pages" is the
        // number of matching models, not a number of list pages.
        const qint64 pages = m_reportedCount >= 0 ? m_reportedCount.load() : qint64(found.size());
        return Delayed(JsonAnswer(200, QJsonObject{{"data", QJsonArray{}}, {"meta", QJsonObject{{"pages", double(pages)}}}}));
    }
    const int offset = query.queryItemValue(QStringLiteral("offset")).toInt();
    const int limit = query.queryItemValue(QStringLiteral("limit")).toInt();
    QJsonArray data;
    // With 7 matches, offset 5 and limit 3 give indexes 5 and 6. A missing limit reads as 0 and
    // gives an empty page, as does an offset past the end; "pages" still states the full match
    // count.
    for (int i = offset; i >= 0 && i < int(found.size()) && i < offset + limit; ++i)
        data.append(QJsonObject{{"id", found[size_t(i)]->id}, {"type", "file"}, {"attributes", Attributes(*found[size_t(i)])}});
    return Delayed(JsonAnswer(200, QJsonObject{{"data", data}, {"meta", QJsonObject{{"pages", double(found.size())}}}}));
}

} // namespace velmoratest
