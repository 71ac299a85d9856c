// The mesh roads' upload service (the mesh result's and the batch's mesh
// uploads) behind the user's proxy, step by step: the request that creates
// the model, the transfers to the storage links, and the checking of the
// cloud's processing, against the loopback cloud under names only a
// loopback proxy reaches (the API on one, the storage on another). A proxy
// that refuses the credentials, refuses the host's port or goes away is
// named in the service's last error, as the part uploads name it: host and
// port, in the edition's language, never the password.
#include "Module/Cloud/Common/BackoffClock.h"
#include "Module/Cloud/Common/UploadService/UploadService.h"
#include "Sources/Utils/Translator/Translator.h"
#include "tests/Module/Cloud/Common/CloudTestEnvironment.h"
#include "tests/Module/Cloud/Common/ProxyStops.h"
#include "tests/Module/Cloud/Common/UploadService/UploadServiceFixture.h"
#include "tests/support/CloudPeer.h"
#include "tests/support/LoopbackProxy.h"

#include <QNetworkProxy>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

using velmoratest::CloudPeer;
using velmoratest::FilesReply;
using velmoratest::LoopbackProxy;
using velmoratest::NamesTheProxy;
using velmoratest::ProxyStop;
using velmoratest::ScopedProxyStop;

ExportedMeshBuffers MakeBuffers()
{
    ExportedMeshBuffers buffers;
    buffers.binName = QStringLiteral("scan.bin.gz");
    for (int i = 0; i < 300000; ++i)
        buffers.binData.append(static_cast<char>((static_cast<unsigned>(i) * 7919u) % 251u));
    buffers.binSize = 600000;
    buffers.textureNames = {QStringLiteral("scan_tex_0.jpg")};
    buffers.textureData = {QByteArray(3000, 'a')};
    return buffers;
}

class ProxyUploadService : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru")));
        ASSERT_TRUE(m_peer.StartProxied());
        m_peer.Install();
        m_service.SetUserInfo(velmoratest::MakeUploadUser());
        // The storage uploader's back-off runs scaled, its waiting retry short.
        network::BackoffClock::SetScale(0.001);
        m_service.SetTransferRetryLimit(1500);
        m_list = UploadService::MakeContentList(&m_buffers, nullptr);
        m_document = m_service.MakeModelUploadDocument(*m_list, CloudModelParams());
        ASSERT_FALSE(m_document.isEmpty());
    }
    void TearDown() override
    {
        network::BackoffClock::SetScale(1.0);
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    }

    // A storage session of the peer under the storage's own name.
    QString StorageSession(const QString& object) { return velmoratest::ProxiedStorageSession(m_peer, object); }
    // The model created through a proxy that carries every request, so the
    // step after it starts from a model as the studio's would.
    void CreateThroughAGoodProxy(const QByteArray& id, const QStringList& links)
    {
        LoopbackProxy good(LoopbackProxy::Protocol::HttpConnect);
        ASSERT_TRUE(good.Start());
        QNetworkProxy::setApplicationProxy(
            QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), good.Port()));
        m_peer.ScriptFiles({FilesReply(id, links)});
        ASSERT_TRUE(m_service.InitUpload(m_list.get(), m_document))
            << m_service.GetLastError().GetUserMessage().toStdString();
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    }

    CloudPeer m_peer;
    UploadService m_service;
    ExportedMeshBuffers m_buffers = MakeBuffers();
    std::unique_ptr<UploadContentList> m_list;
    QByteArray m_document;
};

TEST_F(ProxyUploadService, TheCreateRequestNamesTheProxyThatStoppedIt)
{
    for (const ProxyStop& stop : velmoratest::ProxyStopsAt(velmoratest::ProxiedApiHost().toStdString())) {
        SCOPED_TRACE(stop.name);
        m_peer.ScriptFiles({FilesReply("never", {StorageSession("never-bin"), StorageSession("never-tex")})});
        ScopedProxyStop proxy(stop);
        ASSERT_TRUE(proxy.Started());
        EXPECT_FALSE(m_service.InitUpload(m_list.get(), m_document));
        EXPECT_TRUE(NamesTheProxy(m_service.GetLastError().GetUserMessage(), proxy));
        EXPECT_TRUE(m_service.GetModelId().isEmpty());
        EXPECT_TRUE(m_peer.RequestsTo("POST", "/api/files").empty()) << "nothing passed the proxy";
    }
}

// The proxy carries the request that creates the model and stops the
// transfers on their way to the storage: the operator reads the proxy's
// name, not only that the connection was lost.
TEST_F(ProxyUploadService, TheTransfersNameTheProxyThatStoppedThem)
{
    int number = 0;
    for (const ProxyStop& stop : velmoratest::ProxyStopsAt(velmoratest::ProxiedStorageHost().toStdString(), 64 << 10)) {
        SCOPED_TRACE(stop.name);
        const QString object = QStringLiteral("mesh-%1").arg(++number);
        CreateThroughAGoodProxy("m-" + QByteArray::number(number),
                                {StorageSession(object + "-bin"), StorageSession(object + "-tex")});
        ScopedProxyStop proxy(stop);
        ASSERT_TRUE(proxy.Started());
        EXPECT_FALSE(m_service.uploadContent(*m_list));
        EXPECT_TRUE(NamesTheProxy(m_service.GetLastError().GetUserMessage(), proxy));
        EXPECT_FALSE(m_peer.Storage().IsStored(object + QStringLiteral("-bin")));
    }
}

TEST_F(ProxyUploadService, TheCheckingOfTheProcessingNamesTheProxyThatStoppedIt)
{
    int number = 0;
    for (const ProxyStop& stop : velmoratest::ProxyStopsAt(velmoratest::ProxiedApiHost().toStdString())) {
        SCOPED_TRACE(stop.name);
        const QByteArray id = "checked-" + QByteArray::number(++number);
        m_list = UploadService::MakeContentList(nullptr, nullptr);
        CreateThroughAGoodProxy(id, {});
        m_peer.ScriptInfo("user-7", id, {CloudPeer::ModelStatus("processed")});
        ScopedProxyStop proxy(stop);
        ASSERT_TRUE(proxy.Started());
        EXPECT_EQ(m_service.WaitForPostProcessing(2, QStringLiteral("pending")), UploadService::Unknown);
        EXPECT_TRUE(NamesTheProxy(m_service.GetLastError().GetUserMessage(), proxy));
        EXPECT_TRUE(m_peer.RequestsTo("GET", CloudPeer::InfoPath("user-7", id)).empty()) << "nothing passed the proxy";
    }
}

} // namespace
