#pragma once

#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <memory>

// One subscription plan as the payments API describes it; built once by
// ParsePlan and only read afterwards.
struct PlanData
{
    explicit PlanData(int planLevel = 0);

    QString title;
    int kind = 0; // PlanKindFromLevel(level)
    int level = 0;
    int views = 0;
    int embeddings = 0;
    bool noWatermark = false;
    bool unlistedModels = false;
    bool hdzoom = false;
    QString yearId;
    float yearAmount = 0.0f;
    QString monthId;
    float monthAmount = 0.0f; // plan lists are sorted by it
    float price = 0.0f;       // the last subscription entry's price
};

using SharedPlanData = std::shared_ptr<const PlanData>;

// The coarse tier 0..5 of a plan level: below 10 gives 0, each further ten
// one more, 50 and above 5.
int PlanKindFromLevel(int level);

// One plan resource object of the payments API (or the plan a users answer
// includes): empty for a plan marked "hidden" beside its attributes, and for
// one without id or alias. Members missing or of another JSON type read as
// empty values.
SharedPlanData ParsePlan(const QJsonObject& plan);

// How far a payment got. Unknown also serves as "every status" where a
// status filters transactions.
enum class PaymentStatus : int32_t
{
    Created = 0,
    Approved = 1,
    Canceled = 2,
    Completed = 3,
    Suspended = 4,
    Reactivated = 5,
    Pending = 6,
    Refunded = 7,
    PartiallyRefunded = 8,
    Unknown = 9,
};

// The status of its text in any case ("partially_refunded" included);
// Unknown for any other text.
PaymentStatus PaymentStatusFromText(const QString& text);

// One payment as the transactions list describes it.
struct TransactionData
{
    QString id;          // also the key of its invoice
    int32_t type = 0;    // the service's own numbering, kept as is
    int64_t date = 0;    // milliseconds since 1970-01-01 UTC
    float amount = 0.0f; // sent as a decimal text; anything else gives 0
    QString currency;
    QString payer;
    QString description;
    PaymentStatus status = PaymentStatus::Unknown;
};

using SharedTransactionData = std::shared_ptr<const TransactionData>;

// One transaction resource object; never empty.
SharedTransactionData ParseTransaction(const QJsonObject& transaction);
