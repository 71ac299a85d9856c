#include "Module/Cloud/Common/CloudEndpoints.h"
#include "Module/Cloud/Common/ConnectionChecks/ProxyChecks.h"
#include "tests/support/LoopbackWebServer.h"
#include "tests/support/QtPrinters.h"
#include "tests/widgets/messagebox/MessageBoxTestSupport.h"

#include <gtest/gtest.h>

namespace {

using velmoratest::LoopbackWebServer;

class ProbeMessage : public ::testing::Test
{
protected:
    void TearDown() override { CloudEndpoints::Install(CloudEndpoints::BuiltIn()); }

    void PointProbeAt(const QString& url)
    {
        CloudEndpoints endpoints = CloudEndpoints::BuiltIn();
        endpoints.probeSite = url;
        CloudEndpoints::Install(endpoints);
    }
};

TEST_F(ProbeMessage, AnsweringSiteShowsNothing)
{
    LoopbackWebServer server;
    ASSERT_TRUE(server.Start());
    PointProbeAt(server.Url(QStringLiteral("/probe")));
    velmoratest::ScopedAnswerer answerer(velmoratest::Answer::FirstButton);
    EXPECT_TRUE(Proxy::ShowConnectionError());
    EXPECT_EQ(server.Requests().size(), 1u);
    EXPECT_TRUE(answerer->Seen().empty());
}

TEST_F(ProbeMessage, SilentOrFailingSiteShowsTheMessageOnce)
{
    LoopbackWebServer failing([](const LoopbackWebServer::Request&) {
        LoopbackWebServer::Response response;
        response.status = 500;
        return response;
    });
    ASSERT_TRUE(failing.Start());
    for (const QString& url : {failing.Url(), velmoratest::RefusingUrl()}) {
        PointProbeAt(url);
        velmoratest::ScopedAnswerer answerer(velmoratest::Answer::FirstButton);
        EXPECT_FALSE(Proxy::ShowConnectionError());
        ASSERT_EQ(answerer->Seen().size(), 1u);
        EXPECT_EQ(answerer->Seen()[0].text, QStringLiteral("#ProxyConnectionError"));
    }
}

} // namespace
