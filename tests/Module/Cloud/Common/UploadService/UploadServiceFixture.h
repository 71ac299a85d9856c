#pragma once

#include "Module/Cloud/Common/CloudEndpoints.h"
#include "Module/Cloud/Common/UploadService/UploadService.h"
#include "Sources/Utils/DataPaths/DataPaths.h"
#include "tests/Module/Cloud/Common/CloudTestEnvironment.h"
#include "tests/support/CloudPeer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkProxy>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace velmoratest {

inline SharedUserInfo MakeUploadUser()
{
    auto user = std::make_shared<UserInfo>();
    user->id = QStringLiteral("user-7");
    user->jwt = QStringLiteral("tok");
    user->tokenType = QStringLiteral("JWT");
    user->username = QStringLiteral("ann");
    return user;
}

// The reply of an upload request: the model id and the storage links.
inline CloudPeer::Response FilesReply(const QByteArray& id, const QStringList& links)
{
    QByteArray array = "[";
    for (int i = 0; i < links.size(); ++i)
        array += (i ? ",\"" : "\"") + links.at(i).toUtf8() + "\"";
    array += "]";
    return CloudPeer::Json(201, R"({"data":{"id":")" + id + R"(","links":)" + array + "}}");
}

// A peer on loopback serving the cloud API, its storage and the outside
// probe site, and a service whose user is signed in.
class UploadServiceFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        // What an earlier case's uploads left recorded is swept before each
        // upload: every case starts from an account with nothing left.
        QFile::remove(DataPaths::UploadRecordFile(MakeUploadUser()->id));
        ASSERT_TRUE(m_peer.Start());
        m_peer.Install();
        m_peer.Server().Script("GET", "/probe", CloudPeer::Json(200, "ok"));
        UseProbeSite(m_peer.Server().Url(QStringLiteral("/probe")));
        m_service.SetUserInfo(MakeUploadUser());
        QObject::connect(&m_service, &UploadService::UpServiceStatus, &m_service,
                         [this](float progress, UploadService::ProgressStatus status) {
                             m_reports.emplace_back(progress, status);
                         });
        TakeLogLines();
    }

    static void UseProbeSite(const QString& url)
    {
        CloudEndpoints endpoints = CloudEndpoints::Current();
        endpoints.probeSite = url;
        CloudEndpoints::Install(endpoints);
    }

    QByteArray InfoPath(const QByteArray& model) const { return CloudPeer::InfoPath("user-7", model); }
    size_t CountRequests(const QByteArray& method, const QByteArray& path) const
    {
        return m_peer.RequestsTo(method, path).size();
    }
    // Pumps events until the condition holds (or a generous limit passes).
    static bool WaitFor(const std::function<bool()>& condition, int limitMs = 60000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!condition()) {
            if (timer.elapsed() > limitMs)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(5);
        }
        return true;
    }

    CloudPeer m_peer;
    UploadService m_service;
    std::vector<std::pair<float, UploadService::ProgressStatus>> m_reports;
};

} // namespace velmoratest
