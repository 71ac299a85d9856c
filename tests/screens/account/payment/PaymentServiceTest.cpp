#include "screens/account/payment/PaymentService.h"

#include "Sources/Utils/RegService/UserInfo.h"
#include "tests/support/CloudPeer.h"

#include <QJsonDocument>
#include <QNetworkProxy>

#include <gtest/gtest.h>

namespace {

using velmoratest::CloudPeer;

QJsonObject Object(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

TEST(PaymentServiceParsePlan, RecordsFromPlanObjects)
{
    EXPECT_FALSE(PaymentService::ParsePlan(Object(R"({"id":"p","hidden":true,"attributes":{"alias":"a"}})")));
    EXPECT_FALSE(PaymentService::ParsePlan(Object(R"({"id":"p","attributes":{"title":"t"}})")));
    EXPECT_FALSE(PaymentService::ParsePlan(Object(R"({"attributes":{"alias":"a"}})")));
    // "hidden" counts only beside "attributes".
    EXPECT_TRUE(PaymentService::ParsePlan(Object(R"({"id":"p","attributes":{"alias":"a","hidden":true}})")));

    const SharedPlanData fallback = PaymentService::ParsePlan(Object(
        R"({"id":"pro","attributes":{"alias":"a","title":"Pro","level":49,"month":"","plan":{"id":"P-1"},
            "meta":{"views":{"value":500},"noWatermark":{"value":1},"hdzoom":{"value":2}},
            "subs":[{"name":"month","price":3.5,"definition":{"amount":{"value":"9.90"}}},
                    {"name":"year","price":4.5,"definition":{"amount":{"value":10}}}]}})"));
    ASSERT_TRUE(fallback);
    EXPECT_EQ(fallback->title, QStringLiteral("Pro"));
    EXPECT_EQ(fallback->kind, 4);
    EXPECT_EQ(fallback->monthId, QStringLiteral("P-1"));
    EXPECT_EQ(fallback->yearId, QStringLiteral("P-1"));
    EXPECT_FLOAT_EQ(fallback->monthAmount, 9.9f);
    // A number where a text is expected gives 0.
    EXPECT_FLOAT_EQ(fallback->yearAmount, 0.0f);
    EXPECT_FLOAT_EQ(fallback->price, 4.5f);
    EXPECT_EQ(fallback->views, 500);
    EXPECT_TRUE(fallback->noWatermark);
    EXPECT_FALSE(fallback->hdzoom);

    const SharedPlanData free = PaymentService::ParsePlan(Object(
        R"({"id":"FREE","attributes":{"alias":"f","month":"m","year":"y",
            "subs":[{"name":"month","price":1,"definition":{"amount":{"value":"5"}}},
                    {"name":"other","price":2,"definition":{"amount":{"value":"7"}}}]}})"));
    ASSERT_TRUE(free);
    EXPECT_EQ(free->monthId, QStringLiteral("free"));
    EXPECT_EQ(free->yearId, QStringLiteral("free"));
    EXPECT_FLOAT_EQ(free->monthAmount, 0.0f);
    EXPECT_FLOAT_EQ(free->price, 2.0f);

    const SharedPlanData notANumber = PaymentService::ParsePlan(Object(
        R"({"id":"n","attributes":{"alias":"n","subs":[{"name":"month","definition":{"amount":{"value":"nan"}}}]}})"));
    ASSERT_TRUE(notANumber);
    EXPECT_FLOAT_EQ(notANumber->monthAmount, 0.0f) << "plan lists are sorted by it";

    const std::pair<int, int> levels[] = {{-3, 0}, {9, 0}, {10, 1}, {49, 4}, {50, 5}, {1000, 5}};
    for (const auto& level : levels)
        EXPECT_EQ(PlanKindFromLevel(level.first), level.second) << level.first;
}

class PaymentServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        ASSERT_TRUE(m_peer.Start());
        m_peer.Install();
    }
    std::vector<CloudPeer::Request> PlanRequests() const { return m_peer.RequestsTo("GET", "/api/payments/plans"); }

    CloudPeer m_peer;
};

const QByteArray kThreePlans = R"({"data":[
    {"id":"c","attributes":{"alias":"c","title":"C","subs":[{"name":"month","definition":{"amount":{"value":"20"}}}]}},
    {"id":"a","attributes":{"alias":"a","title":"A","subs":[{"name":"month","definition":{"amount":{"value":"0"}}}]}},
    {"id":"h","hidden":true,"attributes":{"alias":"h","title":"H"}},
    {"id":"b","attributes":{"alias":"b","title":"B","subs":[{"name":"month","definition":{"amount":{"value":"10"}}}]}}
  ],"meta":{"pages":1}})";

TEST_F(PaymentServiceTest, PlansComeSortedByMonthlyAmountAndAreAskedOnce)
{
    m_peer.Server().Script("GET", "/api/payments/plans", CloudPeer::Json(200, kThreePlans, CloudPeer::Body::Gzip));
    auto user = std::make_shared<UserInfo>();
    user->jwt = QStringLiteral("token-1");
    PaymentService payments;
    payments.SetUserInfo(user);

    const std::vector<SharedPlanData> plans = payments.RequestPlans(false);
    ASSERT_EQ(plans.size(), 3u);
    EXPECT_EQ(plans[0]->title, QStringLiteral("A"));
    EXPECT_EQ(plans[1]->title, QStringLiteral("B"));
    EXPECT_EQ(plans[2]->title, QStringLiteral("C"));
    ASSERT_EQ(PlanRequests().size(), 1u);
    EXPECT_EQ(PlanRequests()[0].headers.value("authorization"), QByteArray("JWT token-1"));

    EXPECT_EQ(payments.RequestPlans(false).size(), 3u);
    EXPECT_EQ(PlanRequests().size(), 1u) << "answered from the cache";
    EXPECT_EQ(payments.RequestPlans(true).size(), 3u);
    EXPECT_EQ(PlanRequests().size(), 2u) << "clear asks again";
}

TEST_F(PaymentServiceTest, AFailedRequestGivesNoPlansAndKeepsTheError)
{
    m_peer.Server().Script("GET", "/api/payments/plans", CloudPeer::ApiError(403, "Forbidden", 403));
    PaymentService payments;
    EXPECT_TRUE(payments.RequestPlans(false).empty());
    EXPECT_EQ(payments.GetLastError().Code(), 403);
    ASSERT_EQ(PlanRequests().size(), 1u);
    EXPECT_FALSE(PlanRequests()[0].headers.contains("authorization")) << "no user, no token";

    // The cache stayed empty, so the next call asks again.
    m_peer.Server().Script("GET", "/api/payments/plans", CloudPeer::Json(200, kThreePlans));
    EXPECT_EQ(payments.RequestPlans(false).size(), 3u);
}

} // namespace
