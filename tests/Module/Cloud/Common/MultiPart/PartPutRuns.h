#pragma once
// One part PUT run to its answer, and the same request through the access
// manager the part PUT stands in for.
#include "Module/Cloud/Common/MultiPart/MultiPartExchanges.h"
#include "Module/Cloud/Common/MultiPart/PartPut.h"
#include "Module/Cloud/Common/ProxyFailure.h"
#include "Module/Cloud/Common/TransferLinks.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

namespace multiparttest {

struct Answered
{
    bool done = false;
    multipart::internal::HttpResponse head;
    QByteArray bytes;
};

// Waits on this thread for the answer (none after 30 s).
inline Answered Put(const multipart::internal::HttpRequest& request, int transferTimeoutMs = 60000)
{
    Answered answered;
    QEventLoop loop;
    auto* put = new multipart::internal::PartPut(request, transferTimeoutMs,
                                                 [&](multipart::internal::HttpResponse head, QByteArray bytes) {
                                                     answered = {true, std::move(head), std::move(bytes)};
                                                     loop.quit();
                                                 });
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    put->Start();
    if (!answered.done)
        loop.exec();
    EXPECT_TRUE(answered.done) << "no answer";
    return answered;
}

// The same request through the access manager, as the uploader sent parts
// before (none after 30 s): the reference its codes and texts are held to.
inline Answered PutThroughTheManager(const multipart::internal::HttpRequest& request)
{
    QNetworkAccessManager manager;
    QNetworkRequest networkRequest(QUrl(request.url, QUrl::TolerantMode));
    for (auto it = request.headers.cbegin(); it != request.headers.cend(); ++it)
        networkRequest.setRawHeader(it.key().toUtf8(), it.value().toUtf8());
    QNetworkReply* reply = manager.put(networkRequest, request.body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    Answered answered;
    answered.done = reply->isFinished();
    multipart::internal::HttpResponse& head = answered.head;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    head.statusCode = status.isValid() ? status.toInt() : 0;
    head.networkError = static_cast<int>(reply->error());
    if (head.networkError != 0)
        head.errorString = cloudlinks::WithoutLinkSecrets(reply->errorString(), reply->url());
    const Proxy::RequestFailure proxy = Proxy::FailureOfRequest(reply->url(), head.networkError, head.statusCode);
    head.proxyFailure = proxy.failure;
    head.proxyName = proxy.shownName;
    for (const QNetworkReply::RawHeaderPair& pair : reply->rawHeaderPairs())
        head.headers.insert(QString::fromUtf8(pair.first), QString::fromUtf8(pair.second));
    answered.bytes = reply->readAll();
    EXPECT_TRUE(answered.done) << "no answer";
    delete reply;
    return answered;
}

} // namespace multiparttest
