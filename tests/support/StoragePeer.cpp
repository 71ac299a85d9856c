/*
 * Imitates an object store that takes uploads in one piece or in resumable chunks, with failures
 * on request. OpenSession and SimplePath give the paths, and Handle sends each request to
 * SimpleUpload, Query or Chunk. A session gathers bytes until its declared total is reached, and
 * only then does the object appear in m_objects, where the reading methods find it. m_mutex covers
 * all of this state; Incomplete, Query and Chunk rely on Handle holding it.
 */
#include "tests/support/StoragePeer.h"

#include <QCryptographicHash>
#include <QUrl>

namespace velmoratest {

namespace {

QByteArray PathOf(const QByteArray& target)
{
    const int query = target.indexOf('?');
    return query < 0 ? target : target.left(query);
}

LoopbackWebServer::Response Plain(int status, const QByteArray& body)
{
    LoopbackWebServer::Response response;
    response.status = status;
    response.body = body;
    return response;
}

} // namespace

QString StoragePeer::OpenSession(const QString& objectName, const std::vector<Step>& faults)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The id appears both in the path, where Handle looks it up, and in the token: id 3 gives
    // "/upload/resumable/3?upload_id=secret-token-3".
    const QString id = QString::number(m_nextSession++);
    Session& session = m_sessions[id];
    session.name = objectName;
    session.faults.assign(faults.begin(), faults.end());
    return QStringLiteral("/upload/resumable/%1?upload_id=secret-token-%1").arg(id);
}

QString StoragePeer::SimplePath(const QString& objectName)
{
    // Encoding turns a slash in the name into "%2F", so "a/b" stays one path segment until Handle
    // decodes it.
    return QStringLiteral("/upload/simple/%1?X-Goog-Signature=secret-signature")
        .arg(QString::fromLatin1(QUrl::toPercentEncoding(objectName)));
}

bool StoragePeer::Serves(const Request& request)
{
    return request.method == "PUT" && request.target.startsWith("/upload/");
}

StoragePeer::Response StoragePeer::Handle(const Request& request)
{
    const QByteArray path = PathOf(request.target);
    // This branch comes before the lock because SimpleUpload takes the same mutex itself, and
    // locking it twice on one thread would deadlock. The -1 leaves out the terminating zero that
    // sizeof counts.
    if (path.startsWith("/upload/simple/"))
        return SimpleUpload(request, QUrl::fromPercentEncoding(path.mid(int(sizeof("/upload/simple/")) - 1)));

    std::lock_guard<std::mutex> lock(m_mutex);
    const QString id = QString::fromLatin1(path.mid(int(sizeof("/upload/resumable/")) - 1));
    auto found = m_sessions.find(id);
    if (found == m_sessions.end())
        return Plain(404, "no such upload session");
    Session& session = *found;
    // "bytes */*", "bytes */N" or "bytes a-b/N"
    const QByteArray range = request.headers.value("content-range");
    const bool isQuery = range.startsWith("bytes */");
    Step step;
    // Each request uses up the front step unless the step is sticky. A step for chunks only is
    // neither applied to a status query nor consumed by it, so it waits for the next chunk.
    if (!session.faults.empty() && !(isQuery && session.faults.front().chunksOnly)) {
        step = session.faults.front();
        if (!step.sticky)
            session.faults.pop_front();
    }
    // A scripted status is answered before the range is looked at, so nothing of the chunk is
    // committed.
    if (step.status != 0)
        return Plain(step.status, "scripted failure");
    // Once silent, the stored object is never owned up to.
    if (step.silent && session.complete)
        return Plain(503, "scripted failure");

    if (!range.startsWith("bytes "))
        return Plain(400, "Content-Range missing");
    // For "bytes 0-4/10" the span is "0-4" and the total 10. A total of "*" becomes -1, which a
    // status query may carry but a chunk may not.
    const QByteArray spec = range.mid(6);
    const int slash = spec.indexOf('/');
    if (slash < 0)
        return Plain(400, "malformed Content-Range");
    const QByteArray span = spec.left(slash);
    const QByteArray totalText = spec.mid(slash + 1);
    bool totalOk = totalText == "*";
    const qint64 total = totalOk ? -1 : totalText.toLongLong(&totalOk);
    if (!totalOk)
        return Plain(400, "malformed Content-Range");
    if (span == "*") {
        if (!request.body.isEmpty())
            return Plain(400, "a status query carries no body");
        return Query(session, step);
    }
    const int dash = span.indexOf('-');
    bool firstOk = false;
    bool lastOk = false;
    const qint64 first = span.left(dash).toLongLong(&firstOk);
    const qint64 last = span.mid(dash + 1).toLongLong(&lastOk);
    // The last offset is inclusive, so "bytes 5-9/10" must come with exactly 5 bytes. An object of
    // size 0 cannot be sent this way, because no last offset is below its total.
    if (dash < 0 || !firstOk || !lastOk || total < 0 || last < first || last >= total
        || request.body.size() != last - first + 1)
        return Plain(400, "malformed Content-Range");
    return Chunk(session, request, first, last, total, step);
}

StoragePeer::Response StoragePeer::Incomplete(const Session& session, const Step& step) const
{
    Response response = Plain(308, QByteArray());
    response.reason = "Resume Incomplete";
    // The range is inclusive too: 5 committed bytes read "bytes=0-4". It cannot express zero
    // bytes, so the header is then left out, as it is when the step gives it no name.
    if (!session.committed.isEmpty() && !step.rangeName.isEmpty())
        response.headerLines.append(step.rangeName + ": bytes=0-" + QByteArray::number(session.committed.size() - 1));
    return response;
}

StoragePeer::Response StoragePeer::Stored(const QString& name, int status)
{
    Response response = Plain(status, "{\"name\":\"" + name.toUtf8() + "\",\"bucket\":\"loopback\"}");
    response.contentType = "application/json";
    return response;
}

StoragePeer::Response StoragePeer::Query(Session& session, const Step& step)
{
    // A client that lost the final answer learns here that the object is complete, with the same
    // reply the last chunk would have got.
    if (session.complete)
        return Stored(session.name, 200);
    return Incomplete(session, step);
}

StoragePeer::Response StoragePeer::Chunk(Session& session, const Request& request, qint64 first, qint64 last,
                                         qint64 total, const Step& step)
{
    // A chunk repeated after completion is answered as a success and changes nothing, nor does it
    // count as a violation.
    if (session.complete)
        return Stored(session.name, 200);
    // The first accepted chunk fixes the total; until then it is negative and any size will do.
    if (session.total >= 0 && session.total != total)
        return Plain(400, "the object's size changed");
    // Gaps and overlaps are both refused: with 5 bytes committed only a chunk starting at 5 is
    // taken. The count lets a test find a client that resumed from a wrong offset.
    if (first != session.committed.size()) {
        ++m_violations;
        return Plain(400, "the chunk does not start at the committed offset");
    }
    session.total = total;
    qint64 take = last - first + 1;
    // Keeps less than was sent: with a limit of 4, chunk 0-9 commits 4 bytes and the answer
    // reports 0-3, so the client has to go on from 4.
    if (step.commitLimit >= 0)
        take = std::min(take, step.commitLimit);
    session.committed += request.body.left(static_cast<int>(take));
    // The bytes are already committed at this point, so the client cannot tell from the broken
    // answer how far it got and has to ask.
    if (step.drop) {
        // The answer's head, then the connection closes in the middle of its
        // body. (A connection closed before any answer byte is one Qt quietly
        // resends on, which a strict session refuses.)
        Response dropped = Plain(503, "cut off in the middle of the body");
        // More bytes are declared than the body has, which makes the early close visible as a
        // truncated answer.
        dropped.declaredLength = 4096;
        dropped.closeAfter = true;
        return dropped;
    }
    if (session.committed.size() == total) {
        // The object is stored before the answer is marked with the step's silent flag, so
        // IsStored is true whatever the client gets to see.
        session.complete = true;
        m_objects[session.name] = session.committed;
        Response stored = Stored(session.name, 200);
        stored.never = step.silent;
        return stored;
    }
    return Incomplete(session, step);
}

StoragePeer::Response StoragePeer::SimpleUpload(const Request& request, const QString& name)
{
    const QByteArray md5 = QCryptographicHash::hash(request.body, QCryptographicHash::Md5).toBase64();
    // The header carries the raw digest in base64, not in hex. A request without it is refused
    // like one with a wrong value, and nothing is stored.
    if (request.headers.value("content-md5") != md5)
        return Plain(400, "Content-MD5 does not match the body");
    std::lock_guard<std::mutex> lock(m_mutex);
    m_objects[name] = request.body;
    return Stored(name, 200);
}

bool StoragePeer::IsStored(const QString& objectName) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_objects.contains(objectName);
}

qint64 StoragePeer::StoredSize(const QString& objectName) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The -1 tells a missing object from an empty one, whose size is 0.
    return m_objects.contains(objectName) ? m_objects.value(objectName).size() : -1;
}

QByteArray StoragePeer::StoredObject(const QString& objectName) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A missing object and an empty one both give an empty array here; IsStored tells them apart.
    return m_objects.value(objectName);
}

QByteArray StoragePeer::StoredSha256(const QString& objectName) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Without this check a missing object would yield the digest of empty data and look like a
    // stored empty object.
    if (!m_objects.contains(objectName))
        return QByteArray();
    return QCryptographicHash::hash(m_objects.value(objectName), QCryptographicHash::Sha256).toHex();
}

qint64 StoragePeer::Committed(const QString& objectName) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Gives 0 for a session that has taken nothing yet and -1 when none has this name. If several
    // share the name, the first one met in the container counts.
    for (const Session& session : m_sessions)
        if (session.name == objectName)
            return session.committed.size();
    return -1;
}

int StoragePeer::OffsetViolations() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_violations;
}

} // namespace velmoratest
