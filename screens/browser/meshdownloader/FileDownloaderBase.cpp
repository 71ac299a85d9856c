#include "screens/browser/meshdownloader/FileDownloaderBase.h"

#include "Sources/Utils/LogHub/LogHub.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>

namespace {
QNetworkAccessManager& Network()
{
    static QNetworkAccessManager network;
    return network;
}
} // namespace

FileDownloaderBase::FileDownloaderBase() = default;
FileDownloaderBase::~FileDownloaderBase() = default;

bool FileDownloaderBase::Download(const QUrl& url, const QString& path)
{
    if (!url.isValid() || !Prepare(path))
        return false;
    QNetworkReply* reply = Start(url);
    if (!reply)
        return false;
    const bool ran = Run(reply);
    const bool finished = ran && Finish(reply);
    if (!finished && m_file)
        m_file->cancelWriting();
    m_file.reset();
    reply->deleteLater();
    return finished;
}

bool FileDownloaderBase::Prepare(const QString& path)
{
    m_file = std::make_unique<QSaveFile>(path);
    if (!m_file->open(QIODevice::WriteOnly)) {
        LogHub::Log(QStringLiteral("Can't open file for writing: ") + path, false);
        m_file.reset();
        return false;
    }
    return true;
}

QNetworkReply* FileDownloaderBase::Start(const QUrl& url)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    return Network().get(request);
}

bool FileDownloaderBase::Run(QNetworkReply* reply)
{
    bool written = true;
    QObject::connect(reply, &QNetworkReply::readyRead, [&] {
        const QByteArray chunk = reply->readAll();
        written = written && m_file->write(chunk) == chunk.size();
    });
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    const QByteArray rest = reply->readAll();
    return written && m_file->write(rest) == rest.size();
}

bool FileDownloaderBase::Finish(QNetworkReply* reply)
{
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status < 200 || status >= 300) {
        LogHub::Log(QStringLiteral("Download failed: ") + reply->errorString(), false);
        return false;
    }
    return m_file->commit();
}
