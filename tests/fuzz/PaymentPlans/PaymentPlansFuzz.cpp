// Arbitrary bytes as the cloud's plans reply: inflated when compressed, read
// as plan resource objects; the plans come back ordered by their monthly
// amount, each with a tier that follows from its level; never a crash.
#include "screens/account/payment/PaymentService.h"

#include <QByteArray>
#include <QtGlobal>

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

void Quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QtMessageHandler previous = qInstallMessageHandler(&Quiet);
    (void)previous;
    const QByteArray body(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const std::vector<SharedPlanData> plans = PaymentService::ParsePlans(body);
    for (size_t i = 0; i < plans.size(); ++i) {
        const PlanData& plan = *plans[i];
        if (!plans[i] || !std::isfinite(plan.monthAmount) || plan.kind != PlanKindFromLevel(plan.level)
            || plan.kind < 0 || plan.kind > 5)
            __builtin_trap();
        if (i > 0 && plans[i - 1]->monthAmount > plan.monthAmount)
            __builtin_trap();
    }
    return 0;
}
