#pragma once

#include "Module/Cloud/Common/NetworkServiceBase.h"
#include "Module/Cloud/Common/OrbError.h"
#include "Sources/Utils/RegService/PlanData.h"
#include "Sources/Utils/RegService/UserInfo.h"

#include <QJsonObject>

#include <vector>

// The payments part of the cloud API as far as the studio asks it so far:
// the list of subscription plans. Each caller makes its own short-lived
// instance, gives it the current user and asks on the spot; the requests
// block the calling thread until they are answered.
class PaymentService : public NetworkServiceBase
{
    Q_OBJECT
public:
    PaymentService();
    ~PaymentService() override;

    void SetUserInfo(SharedUserInfo user);

    // The plans, smallest monthly amount first. The first call (or any call
    // with clear) asks the cloud; later calls answer from the cache. A failed
    // request leaves the cache empty and the error readable.
    std::vector<SharedPlanData> RequestPlans(bool clear);

    orbqApi::OrbError GetLastError() const { return m_lastError; }

    // The plans of a plans reply body (possibly compressed), smallest
    // monthly amount first; none for a body that is not a plans document.
    static std::vector<SharedPlanData> ParsePlans(const QByteArray& body);
    // One plan resource object: empty for a hidden plan or one without id
    // or alias (the records' ParsePlan).
    static SharedPlanData ParsePlan(const QJsonObject& plan);

private:
    orbqApi::OrbError m_lastError;
    SharedUserInfo m_user;
    std::vector<SharedPlanData> m_plans;
};
