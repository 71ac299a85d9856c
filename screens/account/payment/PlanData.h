#pragma once

#include <QString>

#include <memory>

// One subscription plan as the payments API describes it; built once by
// PaymentService::ParsePlan and only read afterwards.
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
