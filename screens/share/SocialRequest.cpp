#include "screens/share/SocialRequest.h"

#include "screens/share/socialwire/QueryText.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>

#include <memory>

SocialRequest::SocialRequest(int totalLimitMs, int silenceLimitMs)
    : m_totalLimitMs(totalLimitMs)
    , m_silenceLimitMs(silenceLimitMs)
{
}

SocialReply SocialRequest::Get(const QNetworkRequest& request)
{
    return Run([&](QNetworkAccessManager& manager) { return manager.get(request); });
}

SocialReply SocialRequest::Post(const QNetworkRequest& request, const QByteArray& body)
{
    return Run([&](QNetworkAccessManager& manager) { return manager.post(request, body); });
}

SocialReply SocialRequest::PostMultiPart(const QNetworkRequest& request, QHttpMultiPart* form)
{
    return Run([&](QNetworkAccessManager& manager) { return manager.post(request, form); });
}

SocialReply SocialRequest::Send(const QNetworkRequest& request, const QByteArray& verb, const QByteArray& body)
{
    return Run([&](QNetworkAccessManager& manager) { return manager.sendCustomRequest(request, verb, body); });
}

namespace {

// Qt names the address, query and all, in many error texts.
QString ErrorTextWithoutQuery(const QNetworkReply& reply)
{
    QString text = reply.errorString();
    const QUrl address = reply.request().url();
    const QString bare = socialwire::WithoutQuery(address);
    for (const QString& form : {address.toString(), QString::fromUtf8(address.toEncoded()), address.toDisplayString()})
        text.replace(form, bare);
    return text;
}

} // namespace

SocialReply SocialRequest::Run(const std::function<QNetworkReply*(QNetworkAccessManager&)>& start)
{
    QNetworkAccessManager manager;
    manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply* reply = start(manager);
    SocialReply result;
    if (!reply)
        return result;

    QEventLoop loop;
    bool timedOut = false;
    QTimer total;
    total.setSingleShot(true);
    QTimer silence;
    silence.setSingleShot(true);
    auto expire = [&] {
        timedOut = true;
        loop.quit();
    };
    connect(&total, &QTimer::timeout, &loop, expire);
    connect(&silence, &QTimer::timeout, &loop, expire);
    auto restartSilence = [&] {
        if (m_silenceLimitMs > 0)
            silence.start(m_silenceLimitMs);
    };
    connect(reply, &QNetworkReply::uploadProgress, &loop, [&](qint64 sent, qint64 size) {
        restartSilence();
        if (size > 0)
            emit UploadProgress(static_cast<float>(sent) / static_cast<float>(size));
    });
    connect(reply, &QNetworkReply::downloadProgress, &loop, [&](qint64, qint64) { restartSilence(); });
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (m_totalLimitMs > 0)
        total.start(m_totalLimitMs);
    restartSilence();
    if (!reply->isFinished())
        loop.exec();

    result.body = reply->readAll();
    if (timedOut && !reply->isFinished()) {
        result.timedOut = true;
        // Aborting emits finished; nothing waits for it any more.
        reply->abort();
    }
    result.httpCode = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.networkError = result.timedOut ? QNetworkReply::TimeoutError : reply->error();
    if (result.networkError != QNetworkReply::NoError)
        result.errorText = result.timedOut ? QStringLiteral("Operation timed out") : ErrorTextWithoutQuery(*reply);
    reply->deleteLater();
    return result;
}
