#pragma once

#include "Module/Cloud/Common/ModelStatus/CheckingClock.h"
#include "Module/Cloud/Common/ModelStatus/ModelStatus.h"
#include "Module/Cloud/Common/OrbError.h"
#include "Module/Cloud/Common/ProxyFailure.h"
#include "Sources/Utils/RegService/UserInfo.h"

#include <QByteArray>
#include <QString>

#include <map>

namespace cloud {
namespace model3dview {

// The result of one step of the 3D View upload: a code (0 success), the
// error to show, and a value (the uploading step's model id, the checking
// step's model link).
struct StepResult
{
    int code = 0;
    orbqApi::OrbError error;
    QString value;
    // How the application proxy stopped the step, when it did.
    Proxy::Failure proxyFailure = Proxy::Failure::none;
};

struct CheckingInput
{
    QByteArray modelId; // UTF-8
    SharedUserInfo user;
};

// The checking stage after an upload: asks for the model's status up to
// seven times, sleeping 1, 2, 4 ... 64 s after each request, until the
// model is processed or failed, or a round's request was stopped by the
// application proxy (refused, or gone through the round's wait). The
// result's code is the last status; on success its value is the model's
// page link. Blocks the calling thread; a raised `stop` ends the sleeps and
// the stage with the status so far.
void CheckModel(const std::map<QString, int>& table, StepResult& result, const CheckingInput& input,
                const StopToken* stop = nullptr);

constexpr int kCheckModelRequests = 7;

} // namespace model3dview
} // namespace cloud
