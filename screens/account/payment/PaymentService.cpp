#include "screens/account/payment/PaymentService.h"

#include "Module/Cloud/Common/OrbApiRequests.h"
#include "Module/Cloud/Common/ReplyErrors/ReplyErrors.h"
#include "Module/Cloud/Common/ReplyInflater.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cmath>

PlanData::PlanData(int planLevel)
    : kind(PlanKindFromLevel(planLevel))
    , level(planLevel)
{
}

int PlanKindFromLevel(int level)
{
    if (level < 10)
        return 0;
    return std::min(level / 10, 5);
}

PaymentService::PaymentService() = default;

PaymentService::~PaymentService() = default;

void PaymentService::SetUserInfo(SharedUserInfo user)
{
    m_user = std::move(user);
}

namespace {

// A text that is a decimal number, else 0; a JSON number is no text.
float AmountOf(const QJsonValue& value)
{
    bool ok = false;
    const float amount = value.toString().toFloat(&ok);
    return ok && std::isfinite(amount) ? amount : 0.0f;
}

bool IsOne(const QJsonObject& meta, const char* name)
{
    return meta.value(QLatin1String(name)).toObject().value(QStringLiteral("value")).toInt() == 1;
}

} // namespace

SharedPlanData PaymentService::ParsePlan(const QJsonObject& object)
{
    if (object.value(QStringLiteral("hidden")).toBool())
        return nullptr;
    const QString id = object.value(QStringLiteral("id")).toString();
    const QJsonObject attributes = object.value(QStringLiteral("attributes")).toObject();
    if (id.isEmpty() || attributes.value(QStringLiteral("alias")).toString().isEmpty())
        return nullptr;

    auto plan = std::make_shared<PlanData>(attributes.value(QStringLiteral("level")).toInt());
    plan->title = attributes.value(QStringLiteral("title")).toString();
    plan->monthId = attributes.value(QStringLiteral("month")).toString();
    plan->yearId = attributes.value(QStringLiteral("year")).toString();
    const QString planId = attributes.value(QStringLiteral("plan")).toObject().value(QStringLiteral("id")).toString();
    if (plan->monthId.isEmpty())
        plan->monthId = planId;
    if (plan->yearId.isEmpty())
        plan->yearId = planId;

    const QJsonObject meta = attributes.value(QStringLiteral("meta")).toObject();
    plan->embeddings = meta.value(QStringLiteral("embeddings")).toObject().value(QStringLiteral("value")).toInt();
    plan->views = meta.value(QStringLiteral("views")).toObject().value(QStringLiteral("value")).toInt();
    plan->unlistedModels = IsOne(meta, "unlistedModels");
    plan->noWatermark = IsOne(meta, "noWatermark");
    plan->hdzoom = IsOne(meta, "hdzoom");

    const bool free = id.toLower() == QLatin1String("free");
    for (const QJsonValue& entry : attributes.value(QStringLiteral("subs")).toArray()) {
        const QJsonObject sub = entry.toObject();
        const QString name = sub.value(QStringLiteral("name")).toString();
        plan->price = static_cast<float>(sub.value(QStringLiteral("price")).toDouble());
        const float amount = AmountOf(sub.value(QStringLiteral("definition"))
                                          .toObject()
                                          .value(QStringLiteral("amount"))
                                          .toObject()
                                          .value(QStringLiteral("value")));
        if (free) {
            plan->monthId = plan->yearId = QStringLiteral("free");
            plan->monthAmount = plan->yearAmount = 0.0f;
        } else if (name == QLatin1String("month")) {
            plan->monthAmount = amount;
        } else if (name == QLatin1String("year")) {
            plan->yearAmount = amount;
        }
    }
    return plan;
}

std::vector<SharedPlanData> PaymentService::RequestPlans(bool clear)
{
    if (clear)
        m_plans.clear();
    if (!m_plans.empty())
        return m_plans;

    const QString token = m_user ? m_user->jwt : QString();
    const QString tokenType = m_user ? m_user->tokenType : QString();
    QByteArray reply;
    const VexaNetworkStatus status = RetryWithWaiting(
        [&] {
            reply.clear();
            return orbqApi::GetPlans(QByteArray(), token, tokenType, reply);
        },
        false, 5);
    if (!status.IsOk()) {
        m_lastError = cloud::MakeLastError(reply, status);
        return m_plans;
    }
    m_plans = ParsePlans(reply);
    return m_plans;
}

std::vector<SharedPlanData> PaymentService::ParsePlans(const QByteArray& body)
{
    std::vector<SharedPlanData> plans;
    const QJsonObject document = QJsonDocument::fromJson(cloud::UncompressReply(body)).object();
    for (const QJsonValue& entry : document.value(QStringLiteral("data")).toArray())
        if (SharedPlanData plan = ParsePlan(entry.toObject()))
            plans.push_back(std::move(plan));
    // Amounts are finite (AmountOf), so the order is strict and weak.
    std::sort(plans.begin(), plans.end(), [](const SharedPlanData& a, const SharedPlanData& b) {
        return a->monthAmount < b->monthAmount;
    });
    return plans;
}
