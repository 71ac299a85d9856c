#pragma once

#include "tests/support/CloudPeer.h"

#include <QByteArray>
#include <QString>

#include <string>
#include <vector>

namespace velmoratest {

// The background-removal service's two routes ("v1.0/account" and
// "v1.0/removebg") on a running CloudPeer, and the service address pointed
// at it while the object lives.
class RemoveBgRoutes
{
public:
    using Response = CloudPeer::Response;

    explicit RemoveBgRoutes(CloudPeer& peer, int accountTimeoutMs = 10000, int removalTimeoutMs = 40000);
    ~RemoveBgRoutes();

    void ScriptAccount(const std::vector<Response>& answers);
    void ScriptRemoval(const std::vector<Response>& answers);
    std::vector<CloudPeer::Request> AccountRequests() const;
    std::vector<CloudPeer::Request> RemovalRequests() const;

    static Response Json(int status, const QByteArray& body);
    static Response Zip(const QByteArray& archive);
    static Response RetryAfter(int status, int seconds);

private:
    CloudPeer& m_peer;
};

// A PNG of a width x height one-channel mask.
QByteArray MaskPng(int width, int height);
// A ZIP archive of the named entries (stored).
QByteArray ZipOf(const std::vector<std::pair<std::string, QByteArray>>& entries);

} // namespace velmoratest
