#include "Sources/Utils/RegService/PlanData.h"
#include "tests/support/QtPrinters.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

QJsonObject Object(const char* json)
{
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(json));
    EXPECT_TRUE(document.isObject()) << json;
    return document.object();
}

TEST(PlanRecords, WhichPlanObjectsGiveNoRecord)
{
    const struct
    {
        const char* json;
        bool record;
    } cases[] = {
        {R"({"id":"p","hidden":true,"attributes":{"alias":"a","title":"T","level":20}})", false},
        {R"({"id":"p","attributes":{"alias":"a","hidden":true}})", true}, // only beside "attributes"
        {R"({"id":"p","attributes":{"title":"t"}})", false},
        {R"({"id":"p","attributes":{"alias":""}})", false},
        {R"({"attributes":{"alias":"a"}})", false},
        {R"({"id":7,"attributes":{"alias":"a"}})", false}, // a number is no identifier
    };
    for (const auto& c : cases)
        EXPECT_EQ(static_cast<bool>(ParsePlan(Object(c.json))), c.record) << c.json;
}

TEST(PlanRecords, IdentifiersFeaturesAndAmounts)
{
    const SharedPlanData plan = ParsePlan(Object(
        R"({"id":"pro","attributes":{"alias":"a","title":"Pro","level":49,"month":"","year":"","plan":{"id":"P-1"},
            "meta":{"views":{"value":500},"embeddings":{"value":3},"noWatermark":{"value":1},
                    "unlistedModels":{"value":true},"hdzoom":{"value":2}},
            "subs":[{"name":"month","price":3.5,"definition":{"amount":{"value":"9.90"}}},
                    {"name":"year","price":4.5,"definition":{"amount":{"value":10}}},
                    {"name":"Month","price":5.5,"definition":{"amount":{"value":"1"}}}]}})"));
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->title, QStringLiteral("Pro"));
    EXPECT_EQ(plan->level, 49);
    EXPECT_EQ(plan->kind, 4);
    EXPECT_EQ(plan->monthId, QStringLiteral("P-1"));
    EXPECT_EQ(plan->yearId, QStringLiteral("P-1"));
    EXPECT_FLOAT_EQ(plan->monthAmount, 9.9f) << "names compare exactly: \"Month\" changes only the price";
    EXPECT_FLOAT_EQ(plan->yearAmount, 0.0f) << "a numeric amount is no amount";
    EXPECT_FLOAT_EQ(plan->price, 5.5f);
    EXPECT_EQ(plan->views, 500);
    EXPECT_EQ(plan->embeddings, 3);
    EXPECT_TRUE(plan->noWatermark);
    EXPECT_FALSE(plan->unlistedModels) << "only the integer 1 counts";
    EXPECT_FALSE(plan->hdzoom);

    const SharedPlanData own = ParsePlan(Object(R"({"id":"x","attributes":{"alias":"a","month":"M","year":"Y",
        "plan":{"id":"P"}}})"));
    ASSERT_TRUE(own);
    EXPECT_EQ(own->monthId, QStringLiteral("M"));
    EXPECT_EQ(own->yearId, QStringLiteral("Y"));
}

TEST(PlanRecords, TheFreePlanIsFreeWhateverItsEntriesSay)
{
    const SharedPlanData free = ParsePlan(Object(
        R"({"id":"FREE","attributes":{"alias":"f","month":"m","year":"y",
            "subs":[{"name":"month","price":1,"definition":{"amount":{"value":"5"}}},
                    {"name":"year","price":2,"definition":{"amount":{"value":"7"}}}]}})"));
    ASSERT_TRUE(free);
    EXPECT_EQ(free->monthId, QStringLiteral("free"));
    EXPECT_EQ(free->yearId, QStringLiteral("free"));
    EXPECT_FLOAT_EQ(free->monthAmount, 0.0f);
    EXPECT_FLOAT_EQ(free->yearAmount, 0.0f);
    EXPECT_FLOAT_EQ(free->price, 2.0f) << "the last entry's price";

    // Without entries the rule does not run.
    const SharedPlanData bare = ParsePlan(Object(R"({"id":"free","attributes":{"alias":"f","month":"m","subs":[]}})"));
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->monthId, QStringLiteral("m"));
    EXPECT_TRUE(bare->yearId.isEmpty());
}

TEST(PlanRecords, KindFollowsTheLevel)
{
    const std::pair<int, int> levels[] = {{-3, 0}, {9, 0}, {10, 1}, {19, 1}, {20, 2}, {49, 4}, {50, 5}, {1000, 5}};
    for (const auto& level : levels) {
        EXPECT_EQ(PlanKindFromLevel(level.first), level.second) << level.first;
        EXPECT_EQ(PlanData(level.first).kind, level.second) << "a fresh record derives it too";
    }
}

TEST(PaymentStatuses, TextsInAnyCase)
{
    const std::pair<const char*, PaymentStatus> cases[] = {
        {"created", PaymentStatus::Created},
        {"APPROVED", PaymentStatus::Approved},
        {"Canceled", PaymentStatus::Canceled},
        {"cOmPlEtEd", PaymentStatus::Completed},
        {"suspended", PaymentStatus::Suspended},
        {"reactivated", PaymentStatus::Reactivated},
        {"Pending", PaymentStatus::Pending},
        {"refunded", PaymentStatus::Refunded},
        {"PARTIALLY_REFUNDED", PaymentStatus::PartiallyRefunded},
        {"cancelled", PaymentStatus::Unknown},
        {"partially refunded", PaymentStatus::Unknown},
        {"", PaymentStatus::Unknown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PaymentStatusFromText(QString::fromLatin1(c.first)), c.second) << c.first;
    EXPECT_EQ(static_cast<int>(PaymentStatus::Unknown), 9);
}

TEST(TransactionRecords, MembersAsTheListSendsThem)
{
    const SharedTransactionData paid = ParseTransaction(Object(
        R"({"id":"T-1","attributes":{"type":2,"date":1700000000123.9,"amount":"12.50","currency":"EUR",
            "payer":"ann","description":"Extra models","status":"Completed"}})"));
    ASSERT_TRUE(paid);
    EXPECT_EQ(paid->id, QStringLiteral("T-1"));
    EXPECT_EQ(paid->type, 2);
    EXPECT_EQ(paid->date, 1700000000123LL) << "truncated, not rounded";
    EXPECT_FLOAT_EQ(paid->amount, 12.5f);
    EXPECT_EQ(paid->currency, QStringLiteral("EUR"));
    EXPECT_EQ(paid->payer, QStringLiteral("ann"));
    EXPECT_EQ(paid->description, QStringLiteral("Extra models"));
    EXPECT_EQ(paid->status, PaymentStatus::Completed);

    const struct
    {
        const char* attributes;
        float amount;
        long long date;
    } cases[] = {
        {R"({"amount":12.5,"date":-1.9})", 0.0f, -1},
        {R"({"amount":"twelve","date":"1700000000000"})", 0.0f, 0},
        {R"({"amount":"inf","date":1e300})", 0.0f, 0},
        {R"({})", 0.0f, 0},
    };
    for (const auto& c : cases) {
        const QByteArray json = QByteArray("{\"id\":\"T\",\"attributes\":") + c.attributes + "}";
        const SharedTransactionData t = ParseTransaction(Object(json.constData()));
        EXPECT_FLOAT_EQ(t->amount, c.amount) << c.attributes;
        EXPECT_EQ(t->date, c.date) << c.attributes;
        EXPECT_EQ(t->status, PaymentStatus::Unknown) << c.attributes;
    }
}

} // namespace
