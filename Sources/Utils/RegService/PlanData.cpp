/*
 * Turns JSON objects of the payments service into PlanData and TransactionData records. ParsePlan
 * and ParseTransaction walk the nested objects and pass the values to small converters, which
 * answer 0 or false where a value is missing, of the wrong JSON type or out of range, so a damaged
 * field does not stop the rest. ParsePlan can refuse an object and return null, while
 * ParseTransaction returns a record for whatever it is given. No state is shared but a constant
 * status table.
 */
#include "Sources/Utils/RegService/PlanData.h"

#include <QJsonArray>
#include <QJsonValue>

#include <algorithm>
#include <cmath>
#include <limits>

// The kind is computed from the parameter, not from the member: kind is declared before level and
// so is initialised while level is not yet set.
PlanData::PlanData(int planLevel)
    : kind(PlanKindFromLevel(planLevel))
    , level(planLevel)
{
}

int PlanKindFromLevel(int level)
{
    // Catches negative levels too, which the division would turn into negative kinds: -25 / 10 is
    // -2. Otherwise 37 gives 3, and 120 gives 12, cut to 5.
    if (level < 10)
        return 0;
    return std::min(level / 10, 5);
}

namespace {

// A text that is a decimal number, else 0; a JSON number is no text. Not
// finite counts as no number: plan lists are sorted by these amounts.
float AmountOf(const QJsonValue& value)
{
    bool ok = false;
    const float amount = value.toString().toFloat(&ok);
    // The texts "nan" and "inf" convert with ok set, hence the second test. A NaN compares false
    // with each number and would break the ordering a sort depends on.
    return ok && std::isfinite(amount) ? amount : 0.0f;
}

bool IsOne(const QJsonObject& meta, const char* name)
{
    // The flag must be the number 1 inside an object, as in {"hdzoom": {"value": 1}}. A JSON true
    // reads as 0 through toInt and gives false.
    return meta.value(QLatin1String(name)).toObject().value(QStringLiteral("value")).toInt() == 1;
}

int ValueOf(const QJsonObject& meta, const char* name)
{
    return meta.value(QLatin1String(name)).toObject().value(QStringLiteral("value")).toInt();
}

// A JSON number narrowed to float; one beyond float's range is no price.
float FloatOf(const QJsonValue& value)
{
    const double number = value.toDouble();
    // Tested before the cast, because converting a double outside float's range is undefined;
    // 1e39, for example, gives 0.
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max())
        return 0.0f;
    return static_cast<float>(number);
}

// Milliseconds with the fraction cut off; a time beyond the 64-bit range is
// no time.
int64_t MillisecondsOf(const QJsonValue& value)
{
    const double number = std::trunc(value.toDouble());
    // The bound lies just below 2^63, about 9.223e18, so the cast cannot overflow.
    if (!std::isfinite(number) || number >= 9.2e18 || number <= -9.2e18)
        return 0;
    return static_cast<int64_t>(number);
}

} // namespace

SharedPlanData ParsePlan(const QJsonObject& object)
{
    if (object.value(QStringLiteral("hidden")).toBool())
        return nullptr;
    const QString id = object.value(QStringLiteral("id")).toString();
    const QJsonObject attributes = object.value(QStringLiteral("attributes")).toObject();
    // The alias is only required to be present; it is not kept in the record.
    if (id.isEmpty() || attributes.value(QStringLiteral("alias")).toString().isEmpty())
        return nullptr;

    // The level goes through the constructor so that kind is derived with it; setting level later
    // would leave kind at its old value.
    auto plan = std::make_shared<PlanData>(attributes.value(QStringLiteral("level")).toInt());
    plan->title = attributes.value(QStringLiteral("title")).toString();
    plan->monthId = attributes.value(QStringLiteral("month")).toString();
    plan->yearId = attributes.value(QStringLiteral("year")).toString();
    // One common plan id stands in for whichever of the month and year ids is missing; an id given
    // for a period wins over it.
    const QString planId = attributes.value(QStringLiteral("plan")).toObject().value(QStringLiteral("id")).toString();
    if (plan->monthId.isEmpty())
        plan->monthId = planId;
    if (plan->yearId.isEmpty())
        plan->yearId = planId;

    const QJsonObject meta = attributes.value(QStringLiteral("meta")).toObject();
    plan->embeddings = ValueOf(meta, "embeddings");
    plan->views = ValueOf(meta, "views");
    plan->unlistedModels = IsOne(meta, "unlistedModels");
    plan->noWatermark = IsOne(meta, "noWatermark");
    plan->hdzoom = IsOne(meta, "hdzoom");

    const bool free = id.toLower() == QLatin1String("free");
    for (const QJsonValue& entry : attributes.value(QStringLiteral("subs")).toArray()) {
        const QJsonObject sub = entry.toObject();
        const QString name = sub.value(QStringLiteral("name")).toString();
        // The price is a JSON number and the amount below a decimal text, so the two converters
        // cannot be swapped: each gives 0 for the other's type.
        plan->price = FloatOf(sub.value(QStringLiteral("price")));
        const float amount = AmountOf(sub.value(QStringLiteral("definition"))
                                          .toObject()
                                          .value(QStringLiteral("amount"))
                                          .toObject()
                                          .value(QStringLiteral("value")));
        if (free) {
            plan->monthId = plan->yearId = QStringLiteral("free");
            plan->monthAmount = plan->yearAmount = 0.0f;
        } else if (name == QLatin1String("month")) {
            // Entries "month" with "9.99" and "year" with "99.00" fill monthAmount and yearAmount.
            // If a name comes twice the later entry wins, and an entry of another name changes
            // only the price.
            plan->monthAmount = amount;
        } else if (name == QLatin1String("year")) {
            plan->yearAmount = amount;
        }
    }
    return plan;
}

PaymentStatus PaymentStatusFromText(const QString& text)
{
    static const std::pair<const char*, PaymentStatus> kStatuses[] = {
        {"created", PaymentStatus::Created},     {"completed", PaymentStatus::Completed},
        {"approved", PaymentStatus::Approved},   {"canceled", PaymentStatus::Canceled},
        {"pending", PaymentStatus::Pending},     {"suspended", PaymentStatus::Suspended},
        {"refunded", PaymentStatus::Refunded},   {"partially_refunded", PaymentStatus::PartiallyRefunded},
        {"reactivated", PaymentStatus::Reactivated},
    };
    // Lowering the input is enough because the table's texts are lower case; a new row must be
    // lower case too, or it would never match. A missing status arrives as an empty text and ends
    // as Unknown.
    const QString lower = text.toLower();
    for (const auto& status : kStatuses)
        if (lower == QLatin1String(status.first))
            return status.second;
    return PaymentStatus::Unknown;
}

SharedTransactionData ParseTransaction(const QJsonObject& object)
{
    auto transaction = std::make_shared<TransactionData>();
    const QJsonObject attributes = object.value(QStringLiteral("attributes")).toObject();
    transaction->id = object.value(QStringLiteral("id")).toString();
    transaction->type = attributes.value(QStringLiteral("type")).toInt();
    transaction->date = MillisecondsOf(attributes.value(QStringLiteral("date")));
    transaction->amount = AmountOf(attributes.value(QStringLiteral("amount")));
    transaction->currency = attributes.value(QStringLiteral("currency")).toString();
    transaction->payer = attributes.value(QStringLiteral("payer")).toString();
    transaction->description = attributes.value(QStringLiteral("description")).toString();
    transaction->status = PaymentStatusFromText(attributes.value(QStringLiteral("status")).toString());
    return transaction;
}
