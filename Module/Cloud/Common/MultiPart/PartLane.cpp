#include "Module/Cloud/Common/MultiPart/PartLane.h"

#include "Module/Cloud/Common/TransferLinks.h"

#include <QDeadlineTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace multipart {
namespace internal {

namespace {

// The lane's watch looks this often at most (a tenth of the timeout when
// that is shorter).
constexpr int kWatchPeriodMs = 1000;

// A reply's time of its last progress, kept on the reply.
const char* const kLastProgress = "velmoraLastProgressMs";

qint64 NowMs()
{
    return QDeadlineTimer::current().deadline();
}

} // namespace

PartLane::PartLane(int transferTimeoutMs)
    : m_thread(std::make_unique<QThread>()), m_transferTimeoutMs(transferTimeoutMs)
{
    m_thread->setObjectName(QStringLiteral("Upload part lane"));
    m_home = new QObject();
    m_manager = new QNetworkAccessManager(m_home);
    if (transferTimeoutMs > 0) {
        auto* watch = new QTimer(m_home);
        watch->setInterval(std::max(1, std::min(kWatchPeriodMs, transferTimeoutMs / 10)));
        QObject::connect(watch, &QTimer::timeout, m_manager, [manager = m_manager, transferTimeoutMs]() {
            const qint64 now = NowMs();
            for (QNetworkReply* reply : manager->findChildren<QNetworkReply*>(QString(), Qt::FindDirectChildrenOnly)) {
                const QVariant last = reply->property(kLastProgress);
                if (last.isValid() && reply->isRunning() && now - last.toLongLong() >= transferTimeoutMs)
                    reply->abort();
            }
        });
        QObject::connect(m_thread.get(), &QThread::started, watch, qOverload<>(&QTimer::start));
    }
    // Made here, used and deleted only on the lane's thread: the manager
    // is moved before it has sent anything, so its network session and
    // connection cache are made there.
    m_home->moveToThread(m_thread.get());
    // Deleted on the lane's thread as it ends; the manager's deletion
    // aborts its replies there.
    QObject::connect(m_thread.get(), &QThread::finished, m_home, [home = m_home]() { delete home; },
                     Qt::DirectConnection);
    m_thread->start();
}

PartLane::~PartLane()
{
    m_thread->quit();
    m_thread->wait();
}

void PartLane::Stop()
{
    m_thread->quit();
}

bool PartLane::Send(const HttpRequest& request, QObject* receiver, RawReplyHandler onReply)
{
    // Refused here, on the caller's thread, as the shared sender refuses it.
    const QUrl url(request.url, QUrl::TolerantMode);
    if (!url.isValid() || !cloudlinks::IsUsableLink(url))
        return false;
    ++m_inFlight;
    QNetworkAccessManager* manager = m_manager;
    const bool watched = m_transferTimeoutMs > 0;
    QMetaObject::invokeMethod(
        m_home,
        [manager, watched, request, receiver, onReply = std::move(onReply)]() {
            QNetworkReply* reply = StartRequest(*manager, request);
            auto answer = [receiver, onReply](HttpResponse head, QByteArray bytes) {
                QMetaObject::invokeMethod(
                    receiver, [onReply, head = std::move(head), bytes = std::move(bytes)]() { onReply(head, bytes); },
                    Qt::QueuedConnection);
            };
            if (!reply) {
                HttpResponse invalid;
                invalid.networkError = QNetworkReply::ProtocolUnknownError;
                invalid.errorString = QStringLiteral("Invalid URL");
                answer(invalid, QByteArray());
                return;
            }
            if (watched) {
                reply->setProperty(kLastProgress, NowMs());
                auto progressed = [reply]() { reply->setProperty(kLastProgress, NowMs()); };
                QObject::connect(reply, &QNetworkReply::uploadProgress, reply, progressed);
                QObject::connect(reply, &QNetworkReply::downloadProgress, reply, progressed);
            }
            QObject::connect(reply, &QNetworkReply::finished, reply, [reply, answer]() {
                answer(ResponseHead(*reply), reply->isOpen() ? reply->readAll() : QByteArray());
                reply->deleteLater();
            });
        },
        Qt::QueuedConnection);
    return true;
}

} // namespace internal
} // namespace multipart
