/*
 * Drives PaymentService against a scripted peer and checks both the requests it sends and what it
 * makes of the replies. The plain TEST cases call its static parsers and body builders on literal
 * values and need no peer. The TEST_F cases start and install the peer, script a reply for a
 * method and path, call the service and then read the recorded requests back. A script must be in
 * place before the call that needs it, and recorded requests add up within a test, so a later
 * count includes earlier calls.
 */
#include "screens/account/payment/PaymentService.h"

#include "Module/Cloud/Common/CloudEndpoints.h"

#include "Sources/Utils/RegService/UserInfo.h"
#include "tests/support/CloudPeer.h"
#include "tests/support/PaymentsPeer.h"

#include <QJsonDocument>
#include <QNetworkProxy>

#include <gtest/gtest.h>

namespace {

using velmoratest::CloudPeer;

// Malformed text gives a null document and so an empty object: a typo in a literal shows up as a
// refused plan, not as a JSON error.
QJsonObject Object(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

TEST(PaymentServiceParsePlan, RecordsFromPlanObjects)
{
    // An empty pointer is the refusal. Each of the three objects fails for one reason: hidden at
    // the top level, no alias, no id.
    EXPECT_FALSE(PaymentService::ParsePlan(Object(R"({"id":"p","hidden":true,"attributes":{"alias":"a"}})")));
    EXPECT_FALSE(PaymentService::ParsePlan(Object(R"({"id":"p","attributes":{"title":"t"}})")));
    EXPECT_FALSE(PaymentService::ParsePlan(Object(R"({"attributes":{"alias":"a"}})")));
    // "hidden" counts only beside "attributes".
    EXPECT_TRUE(PaymentService::ParsePlan(Object(R"({"id":"p","attributes":{"alias":"a","hidden":true}})")));

    // "month" is empty and "year" is absent, so both billing ids have to fall back to the id
    // inside "plan", here P-1.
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
    // The price comes from the "subs" entries whatever their name: 3.5 followed by 4.5 gives 4.5,
    // and in the next sample an entry named "other" gives 2.
    EXPECT_FLOAT_EQ(fallback->price, 4.5f);
    EXPECT_EQ(fallback->views, 500);
    EXPECT_TRUE(fallback->noWatermark);
    // A flag is more than "not zero": the value 1 turns noWatermark on, while the value 2 leaves
    // hdzoom off.
    EXPECT_FALSE(fallback->hdzoom);

    // The free plan overrides its own data. The id matches although it is in capitals, both
    // billing ids become "free" instead of "m" and "y", and the monthly amount is 0 although the
    // month entry says 5.
    const SharedPlanData free = PaymentService::ParsePlan(Object(
        R"({"id":"FREE","attributes":{"alias":"f","month":"m","year":"y",
            "subs":[{"name":"month","price":1,"definition":{"amount":{"value":"5"}}},
                    {"name":"other","price":2,"definition":{"amount":{"value":"7"}}}]}})"));
    ASSERT_TRUE(free);
    EXPECT_EQ(free->monthId, QStringLiteral("free"));
    EXPECT_EQ(free->yearId, QStringLiteral("free"));
    EXPECT_FLOAT_EQ(free->monthAmount, 0.0f);
    EXPECT_FLOAT_EQ(free->price, 2.0f);

    // Qt's text conversion accepts "nan" as a number. NaN compares false with everything, which
    // breaks the strict ordering a sort relies on, so it has to end up as 0 here.
    const SharedPlanData notANumber = PaymentService::ParsePlan(Object(
        R"({"id":"n","attributes":{"alias":"n","subs":[{"name":"month","definition":{"amount":{"value":"nan"}}}]}})"));
    ASSERT_TRUE(notANumber);
    EXPECT_FLOAT_EQ(notANumber->monthAmount, 0.0f) << "plan lists are sorted by it";

    // The pairs fit a level divided by ten, rounded down and held within 0 to 5: 49 gives 4, 50
    // gives 5, and 1000 would give 100 but stays at 5. They sit on both sides of each limit.
    const std::pair<int, int> levels[] = {{-3, 0}, {9, 0}, {10, 1}, {49, 4}, {50, 5}, {1000, 5}};
    for (const auto& level : levels)
        EXPECT_EQ(PlanKindFromLevel(level.first), level.second) << level.first;
}

// Base of the cases that send requests. gtest builds a new fixture for each test, so scripts and
// recorded requests do not carry over from one test to the next.
class PaymentServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The application proxy is shared by the whole process; a proxy set elsewhere could take
        // the requests away from the peer.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        // A fatal failure here leaves SetUp before Install, and gtest then skips the test body, so
        // no test runs against a peer that did not start.
        ASSERT_TRUE(m_peer.Start());
        m_peer.Install();
    }
    // Gives a fresh list at each call, holding the requests seen so far. Tests therefore call it
    // again after each step instead of keeping the result.
    std::vector<CloudPeer::Request> PlanRequests() const { return m_peer.RequestsTo("GET", "/api/payments/plans"); }

    CloudPeer m_peer;
};

// Four entries, of which the hidden one must drop out. The monthly amounts arrive as 20, 0, 10, so
// a list in server order would read C, A, B and fail the sorting check.
const QByteArray kThreePlans = R"({"data":[
    {"id":"c","attributes":{"alias":"c","title":"C","subs":[{"name":"month","definition":{"amount":{"value":"20"}}}]}},
    {"id":"a","attributes":{"alias":"a","title":"A","subs":[{"name":"month","definition":{"amount":{"value":"0"}}}]}},
    {"id":"h","hidden":true,"attributes":{"alias":"h","title":"H"}},
    {"id":"b","attributes":{"alias":"b","title":"B","subs":[{"name":"month","definition":{"amount":{"value":"10"}}}]}}
  ],"meta":{"pages":1}})";

TEST_F(PaymentServiceTest, PlansComeSortedByMonthlyAmountAndAreAskedOnce)
{
    // The body travels gzip-compressed here, so finding the plans also shows that the reply is
    // unpacked before it is parsed.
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
    // This user has no tokenType, and the header then starts with "JWT". SignedIn sets "Bearer",
    // and FindPlanByEitherBillingIdAfterOneRequest expects that word instead.
    EXPECT_EQ(PlanRequests()[0].headers.value("authorization"), QByteArray("JWT token-1"));

    EXPECT_EQ(payments.RequestPlans(false).size(), 3u);
    EXPECT_EQ(PlanRequests().size(), 1u) << "answered from the cache";
    // The argument drops the cache before asking. The one script set above answers this second
    // request too, so a single scripted reply is good for repeated requests.
    EXPECT_EQ(payments.RequestPlans(true).size(), 3u);
    EXPECT_EQ(PlanRequests().size(), 2u) << "clear asks again";
}

TEST_F(PaymentServiceTest, AFailedRequestGivesNoPlansAndKeepsTheError)
{
    m_peer.Server().Script("GET", "/api/payments/plans", CloudPeer::ApiError(403, "Forbidden", 403));
    PaymentService payments;
    EXPECT_TRUE(payments.RequestPlans(false).empty());
    // An empty list alone could also mean that the server has no plans; the last error is what
    // tells a failure apart.
    EXPECT_EQ(payments.GetLastError().Code(), 403);
    // A 403 is final and is asked once, unlike the 503 in AServerErrorIsAskedAgain.
    ASSERT_EQ(PlanRequests().size(), 1u);
    EXPECT_FALSE(PlanRequests()[0].headers.contains("authorization")) << "no user, no token";

    // The cache stayed empty, so the next call asks again.
    m_peer.Server().Script("GET", "/api/payments/plans", CloudPeer::Json(200, kThreePlans));
    EXPECT_EQ(payments.RequestPlans(false).size(), 3u);
}

// Makes a user whose requests carry "Bearer token-1". The id becomes the "owner" parameter when
// transactions are requested, so tests of the address pass their own.
SharedUserInfo SignedIn(const QString& id = QStringLiteral("u1"))
{
    auto user = std::make_shared<UserInfo>();
    user->id = id;
    user->jwt = QStringLiteral("token-1");
    user->tokenType = QStringLiteral("Bearer");
    return user;
}

TEST(PaymentServiceBodies, CompactJsonWithIntegerCountsAndShortestPrices)
{
    // The count must be written as 3, not 3.0: the comparison is on bytes, not on parsed values.
    EXPECT_EQ(PaymentService::SaleBody(3), QByteArray(R"({"data":{"type":"sale","attributes":{"amount":3}}})"));
    // The quote inside the plan id has to come out escaped, or the body would no longer be valid
    // JSON.
    EXPECT_EQ(PaymentService::SwitchBody(QStringLiteral("P-\"1")),
              QByteArray(R"({"data":{"type":"switch","attributes":{"plan":"P-\"1"}}})"));
    // Widened to double, 0.1f is 0.10000000149..., yet the body must say 0.1. The key order is
    // compared as well: "amount", "type", "cart" is not the sorted order a QJsonObject would
    // write. The user price goes out twice, as "amount" and as "user_price".
    EXPECT_EQ(PaymentService::PrintOrderBody(QStringLiteral("cart-7"), QStringLiteral("express"), 4.5f, 19.99f, 0.1f,
                                             24.59f),
              QByteArray(R"({"data":{"type":"sale","attributes":{"amount":24.59,"type":2,"cart":{"id":"cart-7",)"
                         R"("shipping_type":"express","shipping_price":4.5,"printing_price":19.99,)"
                         R"("service_price":0.1,"user_price":24.59}}}})"));
    // Every float reads back as itself.
    for (const float price : {19.99f, 0.1f, 1e-7f, 3.4e38f, 123456.789f, 0.0f}) {
        // Each value is sent as the shipping price, parsed back as a double and narrowed to float.
        // EXPECT_EQ allows no tolerance, so a text with too few digits fails; 1e-7 and 3.4e38
        // cover very small values and those near the float maximum.
        const QByteArray body = PaymentService::PrintOrderBody(QString(), QString(), price, 0, 0, 0);
        const QJsonObject cart = QJsonDocument::fromJson(body)
                                     .object()["data"].toObject()["attributes"].toObject()["cart"].toObject();
        EXPECT_EQ(static_cast<float>(cart["shipping_price"].toDouble()), price) << body.constData();
    }
}

TEST(PaymentServicePages, OffsetOfTheNextPage)
{
    // A missing, negative or unreadable offset gives 0. That value is useful to the paging code,
    // since 0 is never ahead of the page just read and so ends the list. The relative address
    // shows that only the query counts.
    const std::pair<const char*, int> cases[] = {
        {"", 0},
        {"https://h/api/payments/transactions?limit=100&offset=200&owner=u", 200},
        {"https://h/t?offset=-5", 0},
        {"https://h/t?offset=ten", 0},
        {"https://h/t?limit=100", 0},
        {"/relative?offset=7", 7},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PaymentService::OffsetOfPage(QString::fromLatin1(c.first)), c.second) << c.first;
}

TEST_F(PaymentServiceTest, FindPlanByEitherBillingIdAfterOneRequest)
{
    m_peer.Server().Script("GET", "/api/payments/plans", CloudPeer::Json(200, R"({"data":[
        {"id":"pro","attributes":{"alias":"p","title":"Pro","month":"M-PRO","year":"Y-PRO"}},
        {"id":"biz","attributes":{"alias":"b","title":"Biz","month":"M-BIZ","year":"Y-BIZ"}}]})"));
    PaymentService payments;
    payments.SetUserInfo(SignedIn());
    // The first lookup fetches the plan list and the later ones use the cache. That includes the
    // lookup that finds nothing: four calls, one request.
    ASSERT_TRUE(payments.FindPlan(QStringLiteral("Y-BIZ")));
    EXPECT_EQ(payments.FindPlan(QStringLiteral("Y-BIZ"))->title, QStringLiteral("Biz"));
    EXPECT_EQ(payments.FindPlan(QStringLiteral("M-PRO"))->title, QStringLiteral("Pro"));
    EXPECT_FALSE(payments.FindPlan(QStringLiteral("y-biz"))) << "identifiers match exactly";
    EXPECT_EQ(PlanRequests().size(), 1u);
    EXPECT_EQ(PlanRequests()[0].headers.value("authorization"), QByteArray("Bearer token-1"));
}

TEST_F(PaymentServiceTest, PurchasesSendTheirBodiesAndGiveTheApprovalPage)
{
    // The helper works on the fixture's own peer, so what it scripts is answered there and the
    // requests can be read through m_peer.
    velmoratest::PaymentsPeer payments(m_peer);
    // The page is built from the peer's own address because an approval page must share scheme,
    // host and port with the payment requests.
    const QString page = m_peer.Server().Url(QStringLiteral("/approve?token=EC-1"));
    payments.ScriptSale(page);
    PaymentService service;
    service.SetUserInfo(SignedIn());
    QString approval = QStringLiteral("before");
    ASSERT_TRUE(service.BuyExtraModels(3, approval));
    EXPECT_EQ(approval, page);
    const auto sales = m_peer.RequestsTo("POST", "/api/payments/sales");
    ASSERT_EQ(sales.size(), 1u);
    EXPECT_EQ(sales[0].body, QByteArray(R"({"data":{"type":"sale","attributes":{"amount":3}}})"));

    const QString switchPage = m_peer.Server().Url(QStringLiteral("/switch"));
    m_peer.Server().Script("POST", "/api/payments/plans/switch",
                           CloudPeer::Json(200, R"({"data":{"links":{"approve":")" + switchPage.toUtf8() + R"("}}})"));
    ASSERT_TRUE(service.SwitchPlan(QStringLiteral("Y-PRO"), approval));
    EXPECT_EQ(approval, switchPage);
    EXPECT_EQ(m_peer.RequestsTo("POST", "/api/payments/plans/switch").at(0).body,
              QByteArray(R"({"data":{"type":"switch","attributes":{"plan":"Y-PRO"}}})"));

    m_peer.Server().Script("POST", "/api/payments/sales-custom",
                           CloudPeer::Json(200, R"({"data":{"links":{"approve":"file:///etc/passwd"},"meta":{"token":"EC-9"}}})"));
    // A link that is not a web address counts as no address: the purchase succeeds and the old
    // page is cleared. A web page on a foreign host is treated differently and fails the purchase.
    // The sale token is read from "meta" even when the link is dropped.
    ASSERT_TRUE(service.PayPrintOrder(QStringLiteral("c1"), QStringLiteral("standard"), 5, 19.99f, 1, 25.99f, approval));
    EXPECT_TRUE(approval.isEmpty()) << "only web links are followed";
    EXPECT_EQ(service.GetSaleToken(), QStringLiteral("EC-9"));
    // Ties the bytes on the wire to PrintOrderBody, so the exact text checked in
    // CompactJsonWithIntegerCountsAndShortestPrices holds for the real request too.
    EXPECT_EQ(m_peer.RequestsTo("POST", "/api/payments/sales-custom").at(0).body,
              PaymentService::PrintOrderBody(QStringLiteral("c1"), QStringLiteral("standard"), 5, 19.99f, 1, 25.99f));

    // A failed purchase keeps the address and tells why.
    m_peer.Server().Script("POST", "/api/payments/sales", CloudPeer::ApiError(402, "Payment required", 402));
    approval = QStringLiteral("https://pay.example/kept");
    EXPECT_FALSE(service.BuyExtraModels(1, approval));
    EXPECT_EQ(approval, QStringLiteral("https://pay.example/kept"));
    EXPECT_EQ(service.GetLastError().Code(), 402);
}

// The approval page is opened with the user's session: a page anywhere but
// where the payment requests go (scheme, host and port) is a failed
// purchase with its own message, for every kind of purchase.
TEST_F(PaymentServiceTest, AnApprovalPageOffThePaymentHostIsRefused)
{
    const QUrl api = m_peer.Server().Origin();
    QUrl otherPort = api;
    // Any other valid port will do. One less is taken, except for port 1, where that would give 0,
    // so 2 is used.
    otherPort.setPort(api.port() == 1 ? 2 : api.port() - 1);
    QUrl plain = api;
    plain.setScheme(QStringLiteral("http"));
    // "localhost" usually reaches the same machine, but the host is compared as written, so the
    // name does not match the numeric address.
    QUrl byName = api;
    byName.setHost(QStringLiteral("localhost"));
    // "opened" is the expected return value and also decides whether the page or the old text must
    // be in the out parameter afterwards.
    struct Case
    {
        QString page;
        bool opened;
    };
    const Case cases[] = {
        {api.toString() + QStringLiteral("/approve?token=EC-2"), true},
        {QStringLiteral("  ") + api.toString() + QStringLiteral("/pay/x "), true},
        {QStringLiteral("https://pay.example/approve?token=EC-2"), false},
        {otherPort.toString() + QStringLiteral("/approve"), false},
        {plain.toString() + QStringLiteral("/approve"), false},
        {byName.toString() + QStringLiteral("/approve"), false},
        {QStringLiteral("https://127.0.0.1.pay.example/approve"), false},
        {QStringLiteral("https://user@pay.example:%1/approve").arg(api.port()), false},
    };
    PaymentService service;
    service.SetUserInfo(SignedIn());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page.toStdString());
        const QByteArray reply = R"({"data":{"links":{"approve":")" + c.page.toUtf8() + R"("}}})";
        m_peer.Server().Script("POST", "/api/payments/sales", CloudPeer::Json(201, reply));
        m_peer.Server().Script("POST", "/api/payments/plans/switch", CloudPeer::Json(200, reply));
        m_peer.Server().Script("POST", "/api/payments/sales-custom", CloudPeer::Json(200, reply));
        // Reset before each of the three calls, because an accepted page from the call before
        // would hide whether this one wrote anything.
        QString approval = QStringLiteral("before");
        EXPECT_EQ(service.BuyExtraModels(2, approval), c.opened);
        EXPECT_EQ(approval, c.opened ? c.page : QStringLiteral("before"));
        approval = QStringLiteral("before");
        EXPECT_EQ(service.SwitchPlan(QStringLiteral("M-PRO"), approval), c.opened);
        EXPECT_EQ(approval, c.opened ? c.page : QStringLiteral("before"));
        approval = QStringLiteral("before");
        EXPECT_EQ(service.PayPrintOrder(QStringLiteral("c1"), QStringLiteral("standard"), 5, 20, 1, 26, approval),
                  c.opened);
        EXPECT_EQ(approval, c.opened ? c.page : QStringLiteral("before"));
        if (!c.opened) {
            EXPECT_EQ(service.GetLastError().GetUserMessage(), QStringLiteral("#PaymentPageNotOnPaymentHost"));
        }
    }

    // A build that names the provider's pages takes pages there, and only
    // there.
    const CloudEndpoints before = CloudEndpoints::Current();
    CloudEndpoints provider = before;
    provider.paymentPages = QStringLiteral("https://pay.example/");
    CloudEndpoints::Install(provider);
    // The service was created before the new endpoints were installed and still follows them, so
    // the page rule has to be read at each purchase, not kept from construction.
    for (const Case& c : {Case{QStringLiteral("https://pay.example/approve?token=EC-3"), true},
                          Case{api.toString() + QStringLiteral("/approve?token=EC-3"), false}}) {
        SCOPED_TRACE(c.page.toStdString());
        const QByteArray reply = R"({"data":{"links":{"approve":")" + c.page.toUtf8() + R"("}}})";
        m_peer.Server().Script("POST", "/api/payments/sales", CloudPeer::Json(201, reply));
        QString approval = QStringLiteral("before");
        EXPECT_EQ(service.BuyExtraModels(2, approval), c.opened);
        EXPECT_EQ(approval, c.opened ? c.page : QStringLiteral("before"));
    }
    // The endpoints are shared beyond this test, so they must be put back. The checks above are
    // all EXPECT, which carry on after a failure; an ASSERT there could leave the function before
    // this line.
    CloudEndpoints::Install(before);
}

TEST_F(PaymentServiceTest, AServerErrorIsAskedAgain)
{
    // Replies in a list are given in order: the first attempt gets 503, the repeat gets 201. The
    // caller sees only the success.
    m_peer.Server().Script("POST", "/api/payments/sales",
                           std::vector<CloudPeer::Response>{CloudPeer::ApiError(503, "Busy", 503),
                                                            CloudPeer::Json(201, R"({"data":{"links":{}}})")});
    PaymentService service;
    QString approval = QStringLiteral("x");
    EXPECT_TRUE(service.BuyExtraModels(2, approval));
    EXPECT_TRUE(approval.isEmpty()) << "a success without an address";
    EXPECT_EQ(m_peer.RequestsTo("POST", "/api/payments/sales").size(), 2u);
}

TEST_F(PaymentServiceTest, TransactionsComePageByPageInServerOrder)
{
    velmoratest::PaymentsPeer payments(m_peer);
    std::vector<QByteArray> transactions;
    // The five statuses repeat over 250 entries, 50 of each. "completed" and "COMPLETED" are the
    // same status, so the filter further down must find 100.
    const char* statuses[] = {"completed", "pending", "refunded", "COMPLETED", "created"};
    for (int i = 0; i < 250; ++i)
        transactions.push_back(velmoratest::PaymentsPeer::Transaction("t" + QByteArray::number(i), 1000 + i, "1.00",
                                                                      statuses[i % 5]));
    payments.ScriptTransactions(transactions);
    // A space, a slash and a non-ASCII letter would each damage the address if sent raw. They must
    // arrive percent-encoded as UTF-8, the last one as %C3%A9.
    const SharedUserInfo owner = SignedIn(QStringLiteral("a b/\u00e9"));
    PaymentService service;
    service.SetUserInfo(owner);

    // Unknown as the wanted status means no filter: all five kinds come back.
    const std::vector<SharedTransactionData> all = service.RequestTransactions(owner, PaymentStatus::Unknown);
    ASSERT_EQ(all.size(), 250u);
    for (int i = 0; i < 250; ++i)
        EXPECT_EQ(all[i]->id, QStringLiteral("t%1").arg(i));
    const auto pages = m_peer.RequestsTo("GET", velmoratest::PaymentsPeer::TransactionsPath());
    // With a limit of 100, 250 entries need offsets 0, 100 and 200. The last page holds 50 and
    // ends the list.
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0].target, QByteArray("/api/payments/transactions?limit=100&offset=0&owner=a%20b%2F%C3%A9"));
    EXPECT_TRUE(pages[1].target.contains("offset=100&"));
    EXPECT_TRUE(pages[2].target.contains("offset=200&"));

    payments.ScriptTransactions(transactions);
    const std::vector<SharedTransactionData> completed = service.RequestTransactions(owner, PaymentStatus::Completed);
    ASSERT_EQ(completed.size(), 100u);
    for (const SharedTransactionData& transaction : completed)
        EXPECT_EQ(transaction->status, PaymentStatus::Completed);
}

TEST_F(PaymentServiceTest, ANextPageThatDoesNotMoveForwardEndsTheList)
{
    // The next link leads back to offset 0, the page just read. Following it would never end, so
    // reading goes on only while the offset grows.
    const QByteArray page = R"({"data":[)" + velmoratest::PaymentsPeer::Transaction("t", 1, "2", "completed") +
                            R"(],"links":{"next":")" + m_peer.Server().Url("/api/payments/transactions").toUtf8() +
                            R"(?limit=100&offset=0"}})";
    m_peer.Server().Script("GET", "/api/payments/transactions", CloudPeer::Json(200, page));
    PaymentService service;
    EXPECT_EQ(service.RequestTransactions(SignedIn(), PaymentStatus::Unknown).size(), 1u);
    EXPECT_EQ(m_peer.RequestsTo("GET", "/api/payments/transactions").size(), 1u);

    // A failing later page leaves what was read, with the error.
    const QByteArray first = R"({"data":[)" + velmoratest::PaymentsPeer::Transaction("t", 1, "2", "completed") +
                             R"(],"links":{"next":"https://h/t?offset=100"}})";
    // The next link names another host, yet the second request still reaches the peer: only the
    // offset is taken from the link.
    m_peer.Server().Script("GET", "/api/payments/transactions",
                           std::vector<CloudPeer::Response>{CloudPeer::Json(200, first),
                                                            CloudPeer::ApiError(404, "Not found", 404)});
    EXPECT_EQ(service.RequestTransactions(SignedIn(), PaymentStatus::Unknown).size(), 1u);
    EXPECT_EQ(service.GetLastError().Code(), 404);
}

TEST_F(PaymentServiceTest, InvoiceAddressesAreWebLinksOnly)
{
    velmoratest::PaymentsPeer payments(m_peer);
    payments.ScriptInvoices({QStringLiteral("https://billing.example/inv/42.pdf\n"), QStringLiteral("file:///etc/passwd")});
    PaymentService service;
    service.SetUserInfo(SignedIn());
    // The newline at the end of the scripted address must be gone, and the space in the id must be
    // sent as %20.
    EXPECT_EQ(service.RequestInvoiceUrl(QStringLiteral("INV 42")), QStringLiteral("https://billing.example/inv/42.pdf"));
    EXPECT_EQ(m_peer.RequestsTo("GET", "/api/cp/billing/invoice").at(0).target,
              QByteArray("/api/cp/billing/invoice?id=INV%2042"));
    // The second scripted reply is a file address, which is turned into an empty text instead of
    // being handed to the caller.
    EXPECT_TRUE(service.RequestInvoiceUrl(QStringLiteral("43")).isEmpty());
}

} // namespace
