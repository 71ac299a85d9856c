#pragma once

#include "Module/Cloud/Common/ModelStatus/CheckingClock.h"
#include "Module/Cloud/Common/ModelStatus/ModelStatus.h"
#include "Module/Cloud/Common/NetworkServiceBase.h"
#include "Module/Cloud/Common/OrbError.h"
#include "Module/Cloud/Common/VexaNetworkStatus.h"
#include "Sources/Utils/RegService/UserInfo.h"

#include <QByteArray>
#include <QHash>

#include <functional>
#include <optional>

namespace cloud {

// The outcome of one model's checking.
struct ModelCheckingResult
{
    int itemIndex = -1;
    QByteArray modelId;
    ModelStatus status = ModelStatus::unknown;
    orbqApi::OrbError error;
    bool checkingFinished = false; // the cloud answered processed or failed
    bool outOfAttempts = false;
    // The application proxy stopped the last request: the error names it.
    bool stoppedByProxy = false;
};

// Polls one model's status for a batch run: each Check sends at most one
// request, and only when the next attempt is due, so a batch thread can
// step many checkers in turn. Five attempts (1, 2, 4, 8 s apart), then
// "out of attempts" (its error the common phrase, or the proxy named when
// the proxy stopped the last attempt). A proxy that refuses the way is told
// at its first answer, not tried again. Used by one thread; not copied.
class ModelStatusChecker
{
public:
    ModelStatusChecker(SharedUserInfo user, int itemIndex, QByteArray modelId);
    ModelStatusChecker(const ModelStatusChecker&) = delete;
    ModelStatusChecker& operator=(const ModelStatusChecker&) = delete;

    // No value: not finished, step again later. A value is the final outcome.
    std::optional<ModelCheckingResult> Check();
    // When the next request is due (checking-clock nanoseconds); none
    // before the first request.
    std::optional<int64_t> NextAttemptTime() const { return m_nextAttemptNs; }

    static constexpr int kMaxAttempts = 5;

private:
    bool IsValid() const;
    bool HasAttempts() const;
    bool IsTimeForNextAttempt() const;
    bool IsRetryable() const;
    void BuildRequest();
    void SendRequest();
    ModelStatus ParseStatus() const;
    ModelCheckingResult MakeStatusResult(ModelStatus status, orbqApi::OrbError error, bool finished) const;
    ModelCheckingResult MakeErrorResult(orbqApi::OrbError error, bool outOfAttempts) const;
    void ScheduleNextAttempt();
    void Log(const QString& text) const;

    SharedUserInfo m_user;
    int m_itemIndex;
    QByteArray m_modelId;
    int m_attempts = 0;
    int64_t m_delayMs = 1000;
    std::optional<int64_t> m_nextAttemptNs;
    NetworkServiceBase m_service;
    std::function<VexaNetworkStatus()> m_request;
    QByteArray m_requestPath;
    QByteArray m_reply;
    VexaNetworkStatus m_status;
    ModelStatus m_modelStatus = ModelStatus::unknown;
    QHash<QString, int> m_table;
    std::shared_ptr<const CheckingClock> m_clock;
};

} // namespace cloud
