#pragma once

#include "Module/Cloud/Common/CloudEndpoints.h"
#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"
#include "Sources/Utils/RegService/RegService.h"
#include "tests/support/CloudPeer.h"

#include <QDir>
#include <QNetworkProxy>
#include <QStringList>

#include <gtest/gtest.h>

#include <mutex>

namespace cloudbrowsertest {

// Every log hub line, kept for the suites (any thread).
QStringList TakeLines();
QStringList PeekLines();

inline SharedUserInfo BrowserUser()
{
    auto user = std::make_shared<UserInfo>();
    user->id = QStringLiteral("user-7");
    user->jwt = QStringLiteral("tok");
    user->tokenType = QStringLiteral("JWT");
    user->username = QStringLiteral("ann");
    user->alias = QStringLiteral("ann-a");
    return user;
}

// The loopback cloud with 137 models of the signed-in user, two of them
// (positions 130 and 131) owned by another account, and the probe site.
class CloudManagerFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        // Start-up makes the data folder before anything writes to it.
        QDir().mkpath(FixedDataPaths::DataRoot());
        ASSERT_TRUE(m_peer.Start());
        m_peer.Install();
        m_peer.Server().Script("GET", "/probe", velmoratest::CloudPeer::Json(200, "ok"));
        UseProbe(m_peer.Server().Url(QStringLiteral("/probe")));
        auto models = velmoratest::ModelsPeer::MakeModels(137, QStringLiteral("user-7"));
        models[130].owner = models[131].owner = QStringLiteral("someone");
        m_peer.Models().SetModels(models);
        RegService::Instance().SetCurrentUser(BrowserUser());
        TakeLines();
    }
    void TearDown() override { RegService::Instance().SetCurrentUser(nullptr); }

    static void UseProbe(const QString& url)
    {
        CloudEndpoints endpoints = CloudEndpoints::Current();
        endpoints.probeSite = url;
        CloudEndpoints::Install(endpoints);
    }

    velmoratest::CloudPeer m_peer;
};

} // namespace cloudbrowsertest
