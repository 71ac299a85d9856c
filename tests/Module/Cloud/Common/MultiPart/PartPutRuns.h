#pragma once
// One part PUT run to its answer, and the same request through the access
// manager the part PUT stands in for.
#include "Module/Cloud/Common/MultiPart/MultiPartExchanges.h"
#include "Module/Cloud/Common/MultiPart/PartPut.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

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
// before (none after 30 s).
inline Answered PutThroughTheManager(const multipart::internal::HttpRequest& request)
{
    QNetworkAccessManager manager;
    QNetworkReply* reply = multipart::internal::StartRequest(manager, request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    Answered answered{reply->isFinished(), multipart::internal::ResponseHead(*reply), reply->readAll()};
    EXPECT_TRUE(answered.done) << "no answer";
    delete reply;
    return answered;
}

} // namespace multiparttest
