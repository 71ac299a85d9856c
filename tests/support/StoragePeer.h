#pragma once

#include "tests/support/LoopbackWebServer.h"

#include <QByteArray>
#include <QMap>
#include <QString>

#include <deque>
#include <mutex>
#include <vector>

namespace velmoratest {

// The cloud storage's upload protocols on "/upload/..." paths of a loopback
// peer. A resumable session ("bytes */*" or "bytes */N" asks how far it got:
// 308 with "Range: bytes=0-(c-1)", none at 0, or 200 {"name": ...} once
// complete; "bytes a-b/N" must start at the committed offset c) and a simple
// object path (one PUT checked against its Content-MD5). Each session may
// carry faults, used by its requests in turn. Stored objects give their size
// and SHA-256. Any thread; answers are made on the server's thread.
class StoragePeer
{
public:
    using Request = LoopbackWebServer::Request;
    using Response = LoopbackWebServer::Response;

    // What one request of a session meets. The defaults answer normally.
    struct Step
    {
        qint64 commitLimit = -1;          // a chunk commits at most this many bytes
        bool drop = false;                // ... then its 503 answer breaks off mid-body
        int status = 0;                   // answers this code, committing nothing
        QByteArray rangeName = "Range";   // the 308's header name; empty: none
        bool chunksOnly = false;          // status queries pass it by
        bool sticky = false;              // stays for every later request
        bool silent = false;              // the chunk that completes the object is never
                                          // answered, and every request after it is refused
    };
    static Step Normal() { return Step(); }
    static Step Prefix(qint64 bytes, const QByteArray& rangeName = "Range")
    {
        Step step;
        step.commitLimit = bytes;
        step.rangeName = rangeName;
        return step;
    }
    static Step Drop(qint64 bytes)
    {
        Step step = Prefix(bytes);
        step.drop = true;
        return step;
    }
    static Step Answer(int status)
    {
        Step step;
        step.status = status;
        return step;
    }
    static Step NoRange()
    {
        Step step;
        step.rangeName.clear();
        return step;
    }
    static Step LowerCaseRange()
    {
        Step step;
        step.rangeName = "range";
        return step;
    }
    static Step Silent()
    {
        Step step;
        step.silent = true;
        return step;
    }
    static Step Sticky(Step step)
    {
        step.sticky = true;
        return step;
    }
    static Step ChunksOnly(Step step)
    {
        step.chunksOnly = true;
        return step;
    }

    // A new resumable session for the object; its path carries a secret
    // query ("?upload_id=...") as the real ones do. Faults apply to the
    // session's requests (queries and chunks) in order.
    QString OpenSession(const QString& objectName, const std::vector<Step>& faults = {});
    // The path of a simple upload of the object, with a signature query.
    static QString SimplePath(const QString& objectName);

    // Whether the request is the storage's; then Handle answers it.
    static bool Serves(const Request& request);
    Response Handle(const Request& request);

    bool IsStored(const QString& objectName) const;
    qint64 StoredSize(const QString& objectName) const;
    QByteArray StoredSha256(const QString& objectName) const;
    // The object's bytes; empty when nothing is stored under the name.
    QByteArray StoredObject(const QString& objectName) const;
    // A session's committed bytes so far.
    qint64 Committed(const QString& objectName) const;
    // Chunks that did not start at the committed offset.
    int OffsetViolations() const;

private:
    struct Session
    {
        QString name;
        QByteArray committed;
        qint64 total = -1;
        bool complete = false;
        std::deque<Step> faults;
    };

    Response Query(Session& session, const Step& step);
    Response Chunk(Session& session, const Request& request, qint64 first, qint64 last, qint64 total, const Step& step);
    Response Incomplete(const Session& session, const Step& step) const;
    Response Stored(const QString& name, int status);
    Response SimpleUpload(const Request& request, const QString& name);

    mutable std::mutex m_mutex; // standard: the race detector sees it
    QMap<QString, Session> m_sessions; // by session id
    QMap<QString, QByteArray> m_objects;
    int m_nextSession = 1;
    int m_violations = 0;
};

} // namespace velmoratest
