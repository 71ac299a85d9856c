#include "screens/account/payment/PaymentService.h"

#include "Module/Cloud/Common/OrbApiRequests.h"
#include "Module/Cloud/Common/ReplyErrors/ReplyErrors.h"
#include "Module/Cloud/Common/ReplyInflater.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

PaymentService::PaymentService() = default;

PaymentService::~PaymentService() = default;

void PaymentService::SetUserInfo(SharedUserInfo user)
{
    m_user = std::move(user);
}

SharedPlanData PaymentService::ParsePlan(const QJsonObject& object)
{
    return ::ParsePlan(object);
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
