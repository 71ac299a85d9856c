#include "Module/Cloud/Common/ModelStatus/ModelStatusChecker.h"

#include "Module/Cloud/Common/OrbApiRequests.h"
#include "Module/Cloud/Common/ReplyErrors/ReplyErrors.h"
#include "Sources/Utils/LogHub/LogHub.h"

namespace cloud {

ModelStatusChecker::ModelStatusChecker(SharedUserInfo user, int itemIndex, QByteArray modelId)
    : m_user(std::move(user))
    , m_itemIndex(itemIndex)
    , m_modelId(std::move(modelId))
    , m_table(MakeModelStatusHash())
    , m_clock(CheckingClock::Current())
{
}

std::optional<ModelCheckingResult> ModelStatusChecker::Check()
{
    if (!IsValid()) {
        if (!m_user)
            LogHub::Log(QStringLiteral("User info is nullptr"), false);
        else if (m_itemIndex == -1)
            LogHub::Log(QStringLiteral("Invalid model batch item index"), false);
        else
            LogHub::Log(QStringLiteral("Invalid model string id"), false);
        Log(QStringLiteral("Invalid inputs"));
        return MakeStatusResult(ModelStatus::invalidInputs, MakeGenericError(), false);
    }
    if (!HasAttempts()) {
        Log(QStringLiteral("Will report about out of attempts. %1 / %2 ").arg(m_attempts).arg(kMaxAttempts));
        // A proxy that kept the last request from the cloud is named, not
        // hidden behind the common phrase.
        const bool proxyStopped = m_status.ProxyFailure() != Proxy::Failure::none;
        return MakeErrorResult(proxyStopped ? MakeErrorFromReply(QByteArray(), m_status) : MakeGenericError(), true);
    }
    if (!IsTimeForNextAttempt())
        return std::nullopt;
    if (!m_request)
        BuildRequest();
    m_reply.clear();
    m_status = VexaNetworkStatus();
    m_modelStatus = ModelStatus::unknown;
    SendRequest();

    if (IsRetryable()) {
        Log(QStringLiteral("Status can be retried: %1").arg(m_status.ToString()));
    } else if (!m_status.IsOk() || m_status.HttpCode() != 200) {
        Log(QStringLiteral("Will report error: %1").arg(m_status.ToString()));
        return MakeErrorResult(MakeErrorFromReply(m_reply, m_status), false);
    } else {
        m_modelStatus = ParseStatus();
        if (m_modelStatus == ModelStatus::ok) {
            Log(QStringLiteral("Will construct result"));
            return MakeStatusResult(ModelStatus::ok, orbqApi::OrbError(), true);
        }
        if (m_modelStatus == ModelStatus::failed) {
            Log(QStringLiteral("Will construct result"));
            return MakeStatusResult(ModelStatus::failed, MakeFailedModelError(m_reply, m_status), true);
        }
    }
    ScheduleNextAttempt();
    return std::nullopt;
}

bool ModelStatusChecker::IsValid() const
{
    return m_user && m_itemIndex != -1 && !m_modelId.isEmpty();
}

bool ModelStatusChecker::HasAttempts() const
{
    return m_attempts < kMaxAttempts;
}

bool ModelStatusChecker::IsTimeForNextAttempt() const
{
    return !m_nextAttemptNs || m_clock->NowNs() >= *m_nextAttemptNs;
}

bool ModelStatusChecker::IsRetryable() const
{
    // It answers every try alike until the operator changes the settings.
    if (m_status.IsProxyRefusal())
        return false;
    const int code = m_status.HttpCode();
    return code == 0 || code == 408 || code == 429 || code >= 500;
}

void ModelStatusChecker::BuildRequest()
{
    const QByteArray userId = m_user->id.toUtf8();
    m_requestPath = userId.toPercentEncoding() + '/' + m_modelId.toPercentEncoding();
    const QString token = m_user->jwt;
    const QString tokenType = m_user->tokenType;
    const QByteArray modelId = m_modelId;
    m_request = [this, userId, modelId, token, tokenType] {
        return orbqApi::GetModelInfo(userId, modelId, token, tokenType, m_reply);
    };
}

void ModelStatusChecker::SendRequest()
{
    LogHub::Log(QStringLiteral("Checking Model (Send Request): %1\nAttempt: %2")
                    .arg(QString::fromUtf8(m_modelId))
                    .arg(m_attempts),
                false);
    m_status = m_service.RetryRequest(m_request, 1);
    Log(m_status.ToString());
}

ModelStatus ModelStatusChecker::ParseStatus() const
{
    const QString text = ReadStatusText(m_reply);
    return text.isEmpty() ? ModelStatus::unknown : LookUpStatus(m_table, text);
}

ModelCheckingResult ModelStatusChecker::MakeStatusResult(ModelStatus status, orbqApi::OrbError error,
                                                         bool finished) const
{
    ModelCheckingResult result;
    result.itemIndex = m_itemIndex;
    result.modelId = m_modelId;
    result.status = status;
    result.error = std::move(error);
    result.checkingFinished = finished;
    return result;
}

ModelCheckingResult ModelStatusChecker::MakeErrorResult(orbqApi::OrbError error, bool outOfAttempts) const
{
    ModelCheckingResult result = MakeStatusResult(ModelStatus::unknown, std::move(error), false);
    result.outOfAttempts = outOfAttempts;
    result.stoppedByProxy = m_status.ProxyFailure() != Proxy::Failure::none;
    return result;
}

void ModelStatusChecker::ScheduleNextAttempt()
{
    ++m_attempts;
    Log(QStringLiteral("Scheduling next attempt: %1").arg(m_attempts));
    const int64_t now = m_clock->NowNs();
    m_nextAttemptNs = now + m_delayMs * 1000000;
    Log(QStringLiteral("Now time point: %1\nNext time point: %2\nDuration: %3")
            .arg(now)
            .arg(*m_nextAttemptNs)
            .arg(m_delayMs));
    m_delayMs *= 2;
}

void ModelStatusChecker::Log(const QString& text) const
{
    LogHub::Log(QStringLiteral("Checking Log (%1): %2").arg(QString::fromUtf8(m_modelId), text), false);
}

} // namespace cloud
