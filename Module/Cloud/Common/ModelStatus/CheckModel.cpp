#include "Module/Cloud/Common/ModelStatus/CheckModel.h"

#include "Module/Cloud/Common/NetworkServiceBase.h"
#include "Module/Cloud/Common/OrbApiRequests.h"
#include "Module/Cloud/Common/ReplyErrors/ReplyErrors.h"

namespace cloud {
namespace model3dview {
namespace {

// Failures before the waiting-for-connection dialog shows.
constexpr int kAttemptsBeforeWaiting = 5;

orbqApi::OrbError ErrorOf(ModelStatus status, const QByteArray& body, const VexaNetworkStatus& network)
{
    switch (status) {
    case ModelStatus::ok:
        return orbqApi::OrbError();
    case ModelStatus::pending:
        return MakePendingError();
    case ModelStatus::failed:
        return MakeFailedModelError(body, network);
    default:
        return network.IsOk() ? MakeReplyTextError(body) : MakeErrorFromReply(body, network);
    }
}

} // namespace

void CheckModel(const std::map<QString, int>& table, StepResult& result, const CheckingInput& input,
                const StopToken* stop)
{
    result = StepResult();
    // A user without an id names no model's address: each request would be
    // refused unsent, and the step would sleep through all its rounds.
    if (input.modelId.isEmpty() || !input.user || input.user->id.isEmpty()) {
        result.code = static_cast<int>(ModelStatus::invalidInputs);
        return;
    }
    const QByteArray userId = input.user->id.toUtf8();
    const QString token = input.user->jwt;
    const QString tokenType = input.user->tokenType;
    QByteArray body;
    const auto request = [&] { return orbqApi::GetModelInfo(userId, input.modelId, token, tokenType, body); };

    const std::shared_ptr<const CheckingClock> clock = CheckingClock::Current();
    NetworkServiceBase service;
    VexaNetworkStatus network;
    ModelStatus status = ModelStatus::unknown;
    int64_t delayMs = 1000;
    for (int i = 0; i < kCheckModelRequests; ++i) {
        body.clear();
        network = service.RetryWithWaiting(request, false, kAttemptsBeforeWaiting);
        status = ParseModelStatus(table, body);
        // A proxy that refuses the way answers the next round alike, and
        // one that has gone has been waited for through this round behind
        // the waiting dialog: the operator is told now, naming it, not
        // after minutes of rounds whose pauses show no word.
        if (network.ProxyFailure() != Proxy::Failure::none || network.IsProxyRefusal())
            break;
        const bool slept = clock->SleepFor(delayMs, stop);
        if (status == ModelStatus::ok || status == ModelStatus::failed || !slept)
            break;
        delayMs *= 2;
    }
    result.code = static_cast<int>(status);
    result.error = ErrorOf(status, body, network);
    if (status == ModelStatus::ok)
        result.value = input.user->MakeModelLink(input.modelId);
}

} // namespace model3dview
} // namespace cloud
