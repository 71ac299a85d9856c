/*
 * Plays a multi-part file store over loopback HTTP for the upload tests. Answer runs for a
 * request, lets the installed fault take it first, then routes by method and path: the create call
 * cuts the listed sizes into addressed parts, the part PUTs store bytes under key and number, and
 * the completion call checks the list and joins the bytes into an object. Breaches of the protocol
 * are collected as complaints that a test reads afterwards. The maps, the fault and the complaints
 * are shared between the server's callbacks and the test's calls, so m_mutex guards them. Start
 * must come before the create call, because the part addresses contain the origin.
 */
#include "tests/Module/Cloud/Common/MultiPart/MultiPartPeer.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace multiparttest {

using velmoratest::LoopbackWebServer;

namespace {

LoopbackWebServer::Response Json(int status, const QJsonObject& object)
{
    LoopbackWebServer::Response response;
    response.status = status;
    response.contentType = "application/vnd.api+json";
    response.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    return response;
}

// Drops the query, so a signed "/store/0/2?X-Signature=..." is routed and counted as "/store/0/2".
// A target without '?' comes back unchanged.
QByteArray PathOf(const QByteArray& target)
{
    const int query = target.indexOf('?');
    return query < 0 ? target : target.left(query);
}

} // namespace

// The handler captures this, so the peer has to stay at one address for as long as the server can
// call it.
MultiPartPeer::MultiPartPeer(int partSize)
    : m_partSize(partSize)
    , m_server(std::make_unique<LoopbackWebServer>([this](const LoopbackWebServer::Request& r) { return Answer(r); }))
{
}

bool MultiPartPeer::Start() { return m_server->Start(); }
QString MultiPartPeer::Origin() const { return m_server->Origin().toString(); }

void MultiPartPeer::SetFault(Fault fault)
{
    QMutexLocker lock(&m_mutex);
    m_fault = std::move(fault);
}

// An unknown or not yet completed key gives an empty array, the same as an object of no bytes.
QByteArray MultiPartPeer::Object(const QString& key) const
{
    QMutexLocker lock(&m_mutex);
    return m_objects.value(key);
}

QStringList MultiPartPeer::Complaints() const
{
    QMutexLocker lock(&m_mutex);
    return m_complaints;
}

// Counts distinct keys: completing the same key twice replaces the object and still counts once.
int MultiPartPeer::CompletedObjects() const
{
    QMutexLocker lock(&m_mutex);
    return m_objects.size();
}

LoopbackWebServer::Response MultiPartPeer::Answer(const LoopbackWebServer::Request& request)
{
    const QByteArray path = PathOf(request.target);
    Fault fault;
    int sendNumber = 0;
    {
        QMutexLocker lock(&m_mutex);
        // Sends are counted by method and path without the query, so the first PUT of a part is
        // number 1 and its retry number 2. Faults use this to fail just the first tries.
        sendNumber = ++m_sends[request.method + ' ' + path];
        // The fault is copied out and called after the lock is released; it could otherwise
        // deadlock by calling an accessor that takes the same mutex.
        fault = m_fault;
    }
    LoopbackWebServer::Response answer;
    // True means the fault's answer stands and the request has no further effect: a part failed
    // this way is not stored. On false a routed request gets a newly built answer.
    if (fault && fault(request.method + ' ' + path, sendNumber, answer))
        return answer;
    if (request.method == "POST" && path == "/api/files")
        return Initial(request);
    if (request.method == "PUT" && path.startsWith("/store/"))
        return Part(request);
    if (request.method == "POST" && path == "/api/files/multipart-complete")
        return Complete(request);
    answer.status = 404;
    return answer;
}

LoopbackWebServer::Response MultiPartPeer::Initial(const LoopbackWebServer::Request& request)
{
    // A body that is not JSON or has no "sizes" yields an empty array, and the reply is then a 201
    // with no files.
    const QJsonArray sizes = QJsonDocument::fromJson(request.body).object().value("sizes").toArray();
    QJsonArray files;
    for (int f = 0; f < sizes.size(); ++f) {
        const int size = sizes[f].toInt();
        QJsonArray parts;
        int number = 1;
        // endByte is exclusive. With parts of 1000, a size of 2500 gives 0-1000, 1000-2000 and
        // 2000-2500, numbered from 1; a size of 0 gives no parts.
        for (int start = 0; start < size; start += m_partSize, ++number) {
            int end = std::min(size, start + m_partSize);
            // The excess touches just the last part of the last file and makes its range run past
            // the file; ContentLength grows with it.
            if (f == sizes.size() - 1 && end == size)
                end += m_endByteExcess;
            const QString url = QStringLiteral("%1/store/%2/%3?X-Signature=secret-%2-%3")
                                    .arg(Origin()).arg(f).arg(number);
            parts.append(QJsonObject{{"ContentLength", end - start}, {"PartNumber", number},
                                     {"startByte", start}, {"endByte", end}, {"signedUrl", url}});
        }
        files.append(QJsonObject{{"Bucket", "bucket"}, {"Key", QStringLiteral("key-%1").arg(f)},
                                 {"UploadId", QStringLiteral("upload-%1").arg(f)}, {"MultipartUpload", parts}});
    }
    return Json(201, QJsonObject{{"data", QJsonObject{{"id", "resource-1"},
                                                      {"attributes", QJsonObject{{"files", files}}}}}});
}

LoopbackWebServer::Response MultiPartPeer::Part(const LoopbackWebServer::Request& request)
{
    const QList<QByteArray> pieces = PathOf(request.target).split('/'); // "", store, f, n
    const QString key = QStringLiteral("key-%1").arg(QString::fromLatin1(pieces.value(2)));
    {
        QMutexLocker lock(&m_mutex);
        // The signed address stands in for a login, so neither header belongs on a part. The
        // breach is noted, but the part is still stored and answered.
        if (request.headers.contains("authorization") || request.headers.contains("content-type"))
            m_complaints << QStringLiteral("part PUT with Authorization or Content-Type");
        // A part sent again overwrites the earlier bytes, so a retry does not raise the count that
        // Complete compares.
        m_parts[key][pieces.value(3).toInt()] = request.body;
    }
    LoopbackWebServer::Response response;
    response.body.clear();
    response.delayMs = m_partDelayMs;
    // The tag is the MD5 of the received bytes in hex within double quotes; Complete builds the
    // same form, quotes included, to compare.
    response.headerLines = {m_etagName + ": \"" + QCryptographicHash::hash(request.body, QCryptographicHash::Md5).toHex() + "\""};
    return response;
}

LoopbackWebServer::Response MultiPartPeer::Complete(const LoopbackWebServer::Request& request)
{
    LoopbackWebServer::Response bad;
    bad.status = 400;
    // Held to the end, so the parts cannot change between the checks and the joining.
    QMutexLocker lock(&m_mutex);
    if (!request.headers.value("authorization").startsWith("JWT ")) {
        m_complaints << QStringLiteral("complete without Authorization");
        return bad;
    }
    const QJsonObject data = QJsonDocument::fromJson(request.body).object().value("data").toObject();
    const QString key = data.value("Key").toString();
    const QJsonArray parts = data.value("MultipartUpload").toObject().value("Parts").toArray();
    const QMap<int, QByteArray> stored = m_parts.value(key);
    if (parts.size() != stored.size()) {
        m_complaints << QStringLiteral("complete of %1 lists %2 of %3 parts").arg(key).arg(parts.size()).arg(stored.size());
        return bad;
    }
    QByteArray object;
    // Starting at 0 and demanding a strict rise refuses part number 0, repeats and a wrong order:
    // 1, 3, 2 stops at 2.
    int previous = 0;
    for (const QJsonValue& value : parts) {
        const int number = value.toObject().value("PartNumber").toInt();
        const QByteArray bytes = stored.value(number);
        const QString etag = QStringLiteral("\"%1\"").arg(
            QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex()));
        if (number <= previous || value.toObject().value("ETag").toString() != etag) {
            m_complaints << QStringLiteral("complete of %1: part %2 out of order or wrong ETag").arg(key).arg(number);
            return bad;
        }
        previous = number;
        object += bytes;
    }
    // The stored parts are kept, so a completion sent again passes the same checks and writes the
    // same object.
    m_objects[key] = object;
    return Json(200, QJsonObject{{"data", QJsonObject{{"Key", key}}}});
}

} // namespace multiparttest
