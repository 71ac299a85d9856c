// Arbitrary bytes as a server's whole answer, read by the blocking manager
// into a reply record: a status, a body and headers, or an error; never a
// crash or a hang past the time limit.
#include "Module/Cloud/Common/VexaNetworkManager.h"
#include "Module/Cloud/Common/VexaNetworkReply.h"
#include "tests/support/LoopbackWebServer.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QNetworkProxy>
#include <QNetworkRequest>

#include <cstddef>
#include <cstdint>

// Qt Network's own leak, for this target alone: its HTTP thread starts
// inflating a gzip body and, when the connection ends inside the body,
// drops the stream without ending it; the lost block is zlib's state, and
// no frame of the stack is the studio's (Qt Network's own are not named in
// Debian's build, so zlib's allocating call is what can be named). Nothing
// this target runs of the studio calls zlib itself, so a leak of ours is
// still reported here, and other targets keep the check whole.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:inflateInit2_\n";
}

namespace {

QMutex g_mutex;
QByteArray g_answer;

velmoratest::LoopbackWebServer& Server()
{
    static int argc = 1;
    static char name[] = "fuzz_NetworkReply";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* application = new QCoreApplication(argc, argv);
    (void)application;
    static velmoratest::LoopbackWebServer* server = [] {
        auto* made = new velmoratest::LoopbackWebServer([](const velmoratest::LoopbackWebServer::Request&) {
            QMutexLocker lock(&g_mutex);
            velmoratest::LoopbackWebServer::Response response;
            response.rawAnswer = g_answer.isEmpty() ? QByteArray(" ") : g_answer;
            response.closeAfter = true;
            response.closeAfterBytes = g_answer.size();
            return response;
        });
        made->Start();
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        return made;
    }();
    return *server;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    velmoratest::LoopbackWebServer& server = Server();
    {
        QMutexLocker lock(&g_mutex);
        g_answer = QByteArray(reinterpret_cast<const char*>(data), static_cast<int>(size));
    }
    const auto reply = VexaNetworkManager(2000).Get(QNetworkRequest(QUrl(server.Url(QStringLiteral("/fuzz")))));
    const VexaNetworkStatus status = reply->GetStatus();
    (void)status.ToString();
    (void)status.IsFinal();
    for (const auto& header : reply->GetHeaders())
        (void)reply->GetHeader(QString::fromLatin1(header.first));
    (void)reply->GetHeader(QStringLiteral("range"));
    (void)reply->GetBody()->size();
    return 0;
}
