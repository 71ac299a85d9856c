/*
 * Plays the server side of a multi-part upload in memory. Handle counts the request, offers it to
 * the fault hook and then passes it to Initial, Part or Complete, the order in which an upload
 * runs through them. What ties the steps together is the key, "key-<f>", made from the file's
 * index in the first request, so uploads to the same store share keys. Handle releases the mutex
 * before passing on, because the handlers lock it themselves and it is not recursive.
 */
#include "tests/support/MultiPartStore.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace velmoratest {

namespace {

LoopbackWebServer::Response Json(int status, const QJsonObject& object)
{
    LoopbackWebServer::Response response;
    response.status = status;
    response.contentType = "application/vnd.api+json";
    response.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    return response;
}

// Dropping the query leaves the signature of a part URL out of routing and out of the send counts.
QByteArray PathOf(const QByteArray& target)
{
    const int query = target.indexOf('?');
    return query < 0 ? target : target.left(query);
}

// The quotes belong to the value and the hex is lower case. Complete compares the text exactly, so
// a client must send back the ETag as it received it.
QByteArray Md5Etag(const QByteArray& bytes)
{
    return '"' + QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex() + '"';
}

} // namespace

MultiPartStore::MultiPartStore(const QByteArray& prefix, int partSize)
    : m_prefix(prefix)
    , m_partSize(partSize)
{
}

void MultiPartStore::SetOrigin(const QString& origin)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_origin = origin;
}

void MultiPartStore::SetPartOrigin(const QString& origin)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_partOrigin = origin;
}

QString MultiPartStore::Host() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Ends with a slash, so a caller appends "api/files" without a leading one.
    return m_origin + QString::fromLatin1(m_prefix) + QLatin1Char('/');
}

bool MultiPartStore::Serves(const Request& request) const
{
    const QByteArray path = PathOf(request.target);
    // The added slash stops a prefix "/a" from claiming "/ab/x". m_prefix is const, so no lock is
    // needed.
    return m_prefix.isEmpty() || path.startsWith(m_prefix + '/');
}

void MultiPartStore::SetFault(Fault fault)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_fault = std::move(fault);
}

void MultiPartStore::SetEndByteExcess(int excess)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_endByteExcess = excess;
}

void MultiPartStore::SetEtagHeaderName(const QByteArray& name)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_etagName = name;
}

void MultiPartStore::SetCloseAfterEveryNthPart(int n)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_closeEvery = n;
}

void MultiPartStore::SetPartDelayMs(int delayMs)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_partDelayMs = delayMs;
}

QByteArray MultiPartStore::Object(const QString& key) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Gives an empty array for an unknown key, which looks the same as a completed object of no
    // bytes; CompletedObjects tells them apart.
    return m_objects.value(key);
}

QStringList MultiPartStore::Complaints() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_complaints;
}

int MultiPartStore::CompletedObjects() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_objects.size();
}

MultiPartStore::Response MultiPartStore::Handle(const Request& request)
{
    // Cuts the prefix by length without comparing it, so the request must have passed Serves.
    const QByteArray path = PathOf(request.target).mid(m_prefix.size());
    const QByteArray route = request.method + ' ' + path;
    Fault fault;
    int sendNumber = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        sendNumber = ++m_sends[route];
        // The hook is copied and later called without the lock, so it may itself call this store's
        // methods.
        fault = m_fault;
    }
    Response answer;
    // When the hook returns true the request goes no further: a part answered this way is not
    // stored, and the client has to send it again.
    if (fault && fault(route, sendNumber, answer))
        return answer;
    if (request.method == "POST" && path == "/api/files")
        return Initial(request);
    if (request.method == "PUT" && path.startsWith("/store/"))
        return Part(request, path);
    if (request.method == "POST" && path == "/api/files/multipart-complete")
        return Complete(request);
    answer.status = 404;
    return answer;
}

MultiPartStore::Response MultiPartStore::Initial(const Request& request)
{
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    QJsonArray sizes = body.value("sizes").toArray();
    // A JSON:API upload document states each file's size as its contentLength.
    if (!body.contains("sizes"))
        for (const QJsonValue& file : body.value("data").toObject().value("attributes").toObject().value("files").toArray())
            sizes.append(file.toObject().value("contentLength").toInt());
    QString origin;
    int excess = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The prefix follows either origin, so a part PUT sent to a separate origin still matches
        // Serves.
        origin = (m_partOrigin.isEmpty() ? m_origin : m_partOrigin) + QString::fromLatin1(m_prefix);
        excess = m_endByteExcess;
    }
    QJsonArray files;
    for (int f = 0; f < sizes.size(); ++f) {
        const int size = sizes[f].toInt();
        QJsonArray parts;
        int number = 1;
        // Ends are exclusive. With a part size of 5, a file of 12 gives 0-5, 5-10 and 10-12,
        // numbered 1 to 3; a file of 0 gives no parts. The part size must be above 0, or start
        // would not advance.
        for (int start = 0; start < size; start += m_partSize, ++number) {
            int end = std::min(size, start + m_partSize);
            // Only the last part of the last file is stretched, and its ContentLength grows with
            // it: in the example above, an excess of 1 makes it 10-13 with length 3.
            if (f == sizes.size() - 1 && end == size)
                end += excess;
            const QString url = QStringLiteral("%1/store/%2/%3?X-Signature=secret-%2-%3").arg(origin).arg(f).arg(number);
            parts.append(QJsonObject{{"ContentLength", end - start}, {"PartNumber", number},
                                     {"startByte", start}, {"endByte", end}, {"signedUrl", url}});
        }
        files.append(QJsonObject{{"Bucket", "bucket"}, {"Key", QStringLiteral("key-%1").arg(f)},
                                 {"UploadId", QStringLiteral("upload-%1").arg(f)}, {"MultipartUpload", parts}});
    }
    return Json(201, QJsonObject{{"data", QJsonObject{{"id", "resource-1"},
                                                      {"attributes", QJsonObject{{"files", files}}}}}});
}

MultiPartStore::Response MultiPartStore::Part(const Request& request, const QByteArray& path)
{
    const QList<QByteArray> pieces = path.split('/'); // "", store, f, n
    const QString key = QStringLiteral("key-%1").arg(QString::fromLatin1(pieces.value(2)));
    Response response;
    response.body.clear();
    std::lock_guard<std::mutex> lock(m_mutex);
    // The signed URL stands in for credentials, so these headers are recorded as complaints. The
    // part is still stored and answered, and the test sees the mistake through Complaints.
    if (request.headers.contains("authorization") || request.headers.contains("content-type"))
        m_complaints << QStringLiteral("part PUT with Authorization or Content-Type");
    // A part sent again replaces the earlier bytes under its number, so retries do not change the
    // part count that Complete compares.
    m_parts[key][pieces.value(3).toInt()] = request.body;
    response.delayMs = m_partDelayMs;
    response.headerLines = {m_etagName + ": " + Md5Etag(request.body)};
    // For n = 3 the 3rd, 6th and 9th answers close, counting resent parts as well. At 0 the short
    // circuit leaves the counter untouched.
    response.closeAfter = m_closeEvery > 0 && ++m_partAnswers % m_closeEvery == 0;
    return response;
}

MultiPartStore::Response MultiPartStore::Complete(const Request& request)
{
    Response bad;
    bad.status = 400;
    std::lock_guard<std::mutex> lock(m_mutex);
    // A signed-in user's token is sent as "JWT", a client token as "Bearer".
    const QByteArray authorization = request.headers.value("authorization");
    if (!authorization.startsWith("JWT ") && !authorization.startsWith("Bearer ")) {
        m_complaints << QStringLiteral("complete without Authorization");
        return bad;
    }
    const QJsonObject data = QJsonDocument::fromJson(request.body).object().value("data").toObject();
    const QString key = data.value("Key").toString();
    const QJsonArray parts = data.value("MultipartUpload").toObject().value("Parts").toArray();
    const QMap<int, QByteArray> stored = m_parts.value(key);
    // An unknown key has no stored parts, so a list naming some for it is refused here. The stored
    // parts stay after a refusal, and a corrected request can still succeed.
    if (parts.size() != stored.size()) {
        m_complaints << QStringLiteral("complete of %1 lists %2 of %3 parts").arg(key).arg(parts.size()).arg(stored.size());
        return bad;
    }
    QByteArray object;
    int previous = 0;
    for (const QJsonValue& value : parts) {
        const int number = value.toObject().value("PartNumber").toInt();
        const QByteArray bytes = stored.value(number);
        // Starting from 0, numbers must rise strictly, so duplicates and a missing PartNumber,
        // read as 0, are refused. A list of 1, 3, 2 fails at 2, since 2 <= 3.
        if (number <= previous || value.toObject().value("ETag").toString().toLatin1() != Md5Etag(bytes)) {
            m_complaints << QStringLiteral("complete of %1: part %2 out of order or wrong ETag").arg(key).arg(number);
            return bad;
        }
        previous = number;
        object += bytes;
    }
    // Reached only after the whole list has passed, so a refused request leaves no partial object
    // behind. Completing a key again replaces its object.
    m_objects[key] = object;
    return Json(200, QJsonObject{{"data", QJsonObject{{"Key", key}}}});
}

} // namespace velmoratest
