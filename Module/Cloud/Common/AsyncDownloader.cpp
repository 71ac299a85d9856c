#include "Module/Cloud/Common/AsyncDownloader.h"

#include "Module/Cloud/Common/OrbApiRequestBuilders.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>

#include <mutex>

namespace orbqApi {

namespace {

QNetworkAccessManager* g_sharedManager = nullptr;

void DeleteSharedManager()
{
    delete g_sharedManager;
    g_sharedManager = nullptr;
}

// Made once, on the thread of the first Start; released when the
// application object goes.
QNetworkAccessManager& SharedManager()
{
    static std::once_flag once;
    std::call_once(once, [] {
        g_sharedManager = new QNetworkAccessManager();
        qAddPostRoutine(&DeleteSharedManager);
    });
    return *g_sharedManager;
}

} // namespace

AsyncDownloader::AsyncDownloader(QObject* parent)
    : QObject(parent)
{
}

AsyncDownloader::~AsyncDownloader()
{
    if (m_reply) {
        // Nothing of the reply may reach this object any more.
        m_reply->disconnect(this);
        if (m_reply->isRunning())
            m_reply->abort();
        m_reply->deleteLater();
    }
    m_result.reset();
    m_request.reset();
}

void AsyncDownloader::Start(const QString& url)
{
    QNetworkAccessManager& manager = SharedManager();
    m_request = std::make_unique<QNetworkRequest>(MakePlainRequest(url));
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->deleteLater();
    }
    m_reply = manager.get(*m_request);
    connect(m_reply, &QNetworkReply::finished, this, &AsyncDownloader::OnFinished);
    connect(m_reply, &QNetworkReply::errorOccurred, this,
            &AsyncDownloader::OnError);
    connect(m_reply, &QNetworkReply::downloadProgress, this, &AsyncDownloader::OnDownloadProgress);
}

void AsyncDownloader::Cancel()
{
    m_canceled = true;
    if (m_reply && m_reply->isRunning())
        m_reply->abort();
    emit DownloadCanceled();
}

void AsyncDownloader::TakeResult()
{
    if (m_reply)
        m_result = VexaNetworkReply::FromReply(*m_reply);
}

void AsyncDownloader::OnFinished()
{
    if (m_canceled || sender() != m_reply)
        return;
    TakeResult();
    emit DownloadFinished();
}

void AsyncDownloader::OnError(QNetworkReply::NetworkError)
{
    if (m_canceled || sender() != m_reply)
        return;
    TakeResult();
    emit DownloadFailed();
}

void AsyncDownloader::OnDownloadProgress(qint64, qint64) {}

} // namespace orbqApi
