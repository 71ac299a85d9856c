// The 3D View's storage-links road behind the user's proxy: the upload
// request that creates the model and asks for the storage links, then the
// files sent to those links, against the loopback cloud under names only a
// loopback proxy reaches (the API on one, the storage on another). A proxy
// that refuses the credentials, refuses the host's port or goes away is
// named in the step's error, as the part uploads name it: host and port,
// in the edition's language, never the password.
#include "Module/Cloud/Common/BackoffClock.h"
#include "Module/Cloud/Common/Model3DView/Uploading.h"
#include "Sources/Utils/Translator/Translator.h"
#include "tests/Module/Cloud/Common/Model3DView/UploadFixture.h"
#include "tests/Module/Cloud/Common/ProxyStops.h"
#include "tests/support/CloudPeer.h"

#include <QNetworkProxy>
#include <QUrl>

#include <gtest/gtest.h>

using namespace uploadtest;
using velmoratest::CloudPeer;
using velmoratest::ExpectedFailure;
using velmoratest::NamesTheProxy;
using velmoratest::ProxyStop;
using velmoratest::ScopedProxyStop;

namespace {

class ProxyStorageLinks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru")));
        ASSERT_TRUE(m_peer.StartProxied());
        m_peer.Install();
        // The storage uploader's back-off runs scaled: nothing waits on the machine.
        network::BackoffClock::SetScale(0.001);
        m_input.fileProviders = {std::make_shared<PreviewFileProvider>(Pattern(3000, 1)),
                                 std::make_shared<MemoryUploadFileProvider>(Pattern(2 << 20, 2),
                                                                            UploadFileDescription::Pack())};
        m_input.user = MakeUser();
    }
    void TearDown() override
    {
        network::BackoffClock::SetScale(1.0);
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    }

    // A storage session of the peer under the storage's own name.
    QString StorageSession(const QString& object) { return velmoratest::ProxiedStorageSession(m_peer, object); }
    QByteArray LinksReply(const QByteArray& id, const QString& object)
    {
        return "{\"data\":{\"id\":\"" + id + "\",\"links\":[\"" + StorageSession(object + "-preview").toUtf8() +
               "\",\"" + StorageSession(object + "-pack").toUtf8() + "\"]}}";
    }
    StepResult Upload()
    {
        StepResult result;
        Uploading stage(UploadPath::storageLinks);
        stage.Upload(result, m_input, true);
        return result;
    }

    CloudPeer m_peer;
    UploadingInput m_input;
};

TEST_F(ProxyStorageLinks, TheUploadRequestNamesTheProxyThatStoppedIt)
{
    for (const ProxyStop& stop : velmoratest::ProxyStopsAt(velmoratest::ProxiedApiHost().toStdString())) {
        SCOPED_TRACE(stop.name);
        m_peer.ScriptFiles({CloudPeer::Json(201, LinksReply("never", QStringLiteral("never")))});
        ScopedProxyStop proxy(stop);
        ASSERT_TRUE(proxy.Started());
        const StepResult result = Upload();
        EXPECT_EQ(result.code, UploadingCantGetCDNLinks);
        EXPECT_TRUE(result.value.isEmpty()) << "no model was created";
        EXPECT_TRUE(NamesTheProxy(result.error.GetUserMessage(), proxy));
        EXPECT_TRUE(result.error.GetUserMessage().contains(Proxy::FailureMessage(ExpectedFailure(stop), proxy.Name())))
            << result.error.GetUserMessage().toStdString();
        EXPECT_EQ(result.proxyFailure, ExpectedFailure(stop));
        // The step's own words, as the part path's: the result's report
        // shows them and not a bare "no connection".
        EXPECT_NE(result.error.Kind(), 0);
        EXPECT_TRUE(m_peer.RequestsTo("POST", "/api/files").empty()) << "nothing passed the proxy";
    }
}

// The request passes the proxy and the cloud creates the model; the proxy
// stops the files on their way to the storage.
TEST_F(ProxyStorageLinks, TheFilesNameTheProxyThatStoppedThemOnTheirWayToTheStorage)
{
    int number = 0;
    for (const ProxyStop& stop : velmoratest::ProxyStopsAt(velmoratest::ProxiedStorageHost().toStdString(), 64 << 10)) {
        SCOPED_TRACE(stop.name);
        const QByteArray id = "model-" + QByteArray::number(++number);
        const QString object = QStringLiteral("files-%1").arg(number);
        m_peer.ScriptFiles({CloudPeer::Json(201, LinksReply(id, object))});
        ScopedProxyStop proxy(stop);
        ASSERT_TRUE(proxy.Started());
        const StepResult result = Upload();
        EXPECT_EQ(result.code, UploadingFailed);
        EXPECT_EQ(result.value, QString::fromLatin1(id)) << "the pipeline removes the model it names";
        EXPECT_TRUE(NamesTheProxy(result.error.GetUserMessage(), proxy));
        EXPECT_TRUE(result.error.GetUserMessage().contains(Proxy::FailureMessage(ExpectedFailure(stop), proxy.Name())))
            << result.error.GetUserMessage().toStdString();
        EXPECT_EQ(result.proxyFailure, ExpectedFailure(stop));
        // A refusal is told at its first answer: each file asked the proxy
        // once (and its answer was read once more), not again behind the
        // waiting dialog.
        ASSERT_TRUE(proxy.Proxy().WaitUntilServed(10000));
        if (stop.way != ProxyStop::gone) {
            EXPECT_LE(velmoratest::RefusalsTo(proxy.Proxy(), stop.host), 2 * int(m_input.fileProviders.size()));
        }
        EXPECT_NE(result.error.Kind(), 0);
        EXPECT_FALSE(m_peer.Storage().IsStored(object + QStringLiteral("-pack")));
    }
}

} // namespace
