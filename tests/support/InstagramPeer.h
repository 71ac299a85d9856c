#pragma once

#include "tests/support/LoopbackWebServer.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace velmoratest {

// Instagram's mobile API on a loopback HTTPS server with the suites'
// certificate: the header fetch, sign-in, two-factor sign-in, photo and
// video uploads (the start hands back four upload addresses on the peer)
// and the configure steps, each answering from a script that a test may
// replace. Install points the Instagram client at the peer, with a dummy
// signing key, until the peer ends.
class InstagramPeer
{
public:
    using Response = LoopbackWebServer::Response;
    using Request = LoopbackWebServer::Request;

    static const char* const kSigningKey; // 64 lower-case hexadecimal characters
    static const char* const kCsrfToken;  // "CSRF-1"
    static const char* const kUserPk;     // "4017"

    InstagramPeer();
    ~InstagramPeer();
    InstagramPeer(const InstagramPeer&) = delete;
    InstagramPeer& operator=(const InstagramPeer&) = delete;

    bool Start();
    void Install();

    LoopbackWebServer& Server() { return m_server; }
    // The route of an API path ("/accounts/login/"), as scripts name it.
    static QByteArray Route(const char* apiPath);
    QString WebHost() const;
    // The address of the n-th video upload target.
    QString UploadTarget(int index) const;
    static QByteArray UploadTargetPath(int index);

    // A JSON reply.
    static Response Json(const QByteArray& body, int status = 200);
    // The default answer of the start: four upload addresses on the peer.
    Response UploadUrls(int count) const;

    std::vector<Request> RequestsTo(const QByteArray& path) const;

private:
    LoopbackWebServer m_server;
    bool m_installed = false;
};

// One part of a multipart/form-data body as the client sent it.
struct InstagramFormPart
{
    QByteArray disposition;
    QByteArray contentType;
    QByteArray body;
};
// The parts of a form-data request in order; empty when it is none.
std::vector<InstagramFormPart> ReadFormParts(const LoopbackWebServer::Request& request);

// A signed body split into its parts.
struct SignedForm
{
    QByteArray keyVersion;
    QByteArray signature;
    QByteArray json;   // percent-decoded
    bool valid = false;
};
SignedForm ReadSignedForm(const QByteArray& body);
// The hexadecimal HMAC-SHA256 of message under key as Python's hmac
// module computes it; empty with error set when Python cannot run.
QByteArray PythonHmacSha256Hex(const QByteArray& message, const QByteArray& key, QString* error);

} // namespace velmoratest
