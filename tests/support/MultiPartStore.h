#pragma once

#include "tests/support/LoopbackWebServer.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>

namespace velmoratest {

// The multi-part file store behind a loopback peer, under a path prefix:
// POST <prefix>/api/files cuts each file (sizes from the request body's
// "sizes", else the contentLength of each of a JSON:API document's
// data.attributes.files) into parts of partSize and answers the upload id with, per file,
// Bucket, Key, UploadId and signed part URLs on the peer; PUT
// <prefix>/store/<file>/<part> keeps the bytes and answers their MD5 as
// ETag; POST <prefix>/api/files/multipart-complete checks the Authorization
// header, ascending part numbers, the ETags and completeness, then assembles
// the object. Any thread; answers are made on the server's thread.
class MultiPartStore
{
public:
    using Request = LoopbackWebServer::Request;
    using Response = LoopbackWebServer::Response;
    // Replaces any answer when it returns true; path is "METHOD /path" without
    // the prefix, sendNumber counts the requests to that path from 1.
    using Fault = std::function<bool(const QByteArray& path, int sendNumber, Response& answer)>;

    static constexpr int kDefaultPartSize = 5 << 20;

    explicit MultiPartStore(const QByteArray& prefix = QByteArray(), int partSize = kDefaultPartSize);

    // The peer's origin ("http(s)://127.0.0.1:<port>"), for the signed URLs.
    void SetOrigin(const QString& origin);
    // The origin of the signed part URLs when the parts go elsewhere (the
    // storage under a name of its own); the origin above when never set.
    void SetPartOrigin(const QString& origin);
    // The host value the uploader is pointed at: origin, prefix and "/".
    QString Host() const;

    bool Serves(const Request& request) const;
    Response Handle(const Request& request);

    void SetFault(Fault fault);
    // Adds this many bytes to the last file's last endByte.
    void SetEndByteExcess(int excess);
    // "ETag", "Etag" or "etag": the part answer's header name.
    void SetEtagHeaderName(const QByteArray& name);
    // Every n-th part answer (counted over all parts) says "Connection:
    // close" and ends its connection; 0 keeps every connection.
    void SetCloseAfterEveryNthPart(int n);
    // Each part PUT is answered this long after it arrived.
    void SetPartDelayMs(int delayMs);

    QByteArray Object(const QString& key) const;
    QStringList Complaints() const;
    int CompletedObjects() const;

private:
    Response Initial(const Request& request);
    Response Part(const Request& request, const QByteArray& path);
    Response Complete(const Request& request);

    const QByteArray m_prefix;
    const int m_partSize;
    mutable std::mutex m_mutex; // standard: the race detector sees it
    QString m_origin;
    QString m_partOrigin;
    int m_endByteExcess = 0;
    int m_partDelayMs = 0;
    int m_closeEvery = 0;
    int m_partAnswers = 0;
    QByteArray m_etagName = "ETag";
    Fault m_fault;
    QMap<QByteArray, int> m_sends;                 // "METHOD path" → requests seen
    QMap<QString, QMap<int, QByteArray>> m_parts;  // key → part number → bytes
    QMap<QString, QByteArray> m_objects;
    QStringList m_complaints;
};

} // namespace velmoratest
