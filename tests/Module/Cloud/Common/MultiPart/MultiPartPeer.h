#pragma once

#include "tests/support/LoopbackWebServer.h"

#include <QMap>
#include <QMutex>
#include <QVector>

#include <functional>
#include <memory>

namespace multiparttest {

// A loopback stand-in for the multi-part file store: POST /api/files cuts
// each file (sizes from the request body's "sizes") into parts of partSize
// and answers signed part URLs; PUT /store/<file>/<part> keeps the bytes and
// answers their MD5 as ETag; POST /api/files/multipart-complete checks the
// Authorization header, ascending part numbers, the ETags and completeness,
// then assembles the object.
class MultiPartPeer
{
public:
    using Fault = std::function<bool(const QByteArray& path, int sendNumber,
                                     velmoratest::LoopbackWebServer::Response& answer)>;

    explicit MultiPartPeer(int partSize);
    // Stops the server first: its thread reads the state below.
    ~MultiPartPeer() { m_server.reset(); }
    bool Start();
    QString Origin() const;
    velmoratest::LoopbackWebServer& Server() { return *m_server; }

    // Lets a test replace any answer: return true to send answer instead.
    void SetFault(Fault fault);
    // Adds this many bytes to the last file's last endByte.
    void SetEndByteExcess(int excess) { m_endByteExcess = excess; }
    void SetEtagHeaderName(const QByteArray& name) { m_etagName = name; }
    // Each part PUT is answered this long after it arrived.
    void SetPartDelayMs(int delayMs) { m_partDelayMs = delayMs; }

    QByteArray Object(const QString& key) const;
    QStringList Complaints() const;
    int CompletedObjects() const;

private:
    velmoratest::LoopbackWebServer::Response Answer(const velmoratest::LoopbackWebServer::Request& request);
    velmoratest::LoopbackWebServer::Response Initial(const velmoratest::LoopbackWebServer::Request& request);
    velmoratest::LoopbackWebServer::Response Part(const velmoratest::LoopbackWebServer::Request& request);
    velmoratest::LoopbackWebServer::Response Complete(const velmoratest::LoopbackWebServer::Request& request);

    int m_partSize;
    int m_endByteExcess = 0;
    int m_partDelayMs = 0;
    QByteArray m_etagName = "ETag";
    std::unique_ptr<velmoratest::LoopbackWebServer> m_server;
    mutable QMutex m_mutex;
    Fault m_fault;
    QMap<QByteArray, int> m_sends;                 // path → requests seen
    QMap<QString, QMap<int, QByteArray>> m_parts;  // key → part number → bytes
    QMap<QString, QByteArray> m_objects;
    QStringList m_complaints;
};

} // namespace multiparttest
