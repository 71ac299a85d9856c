#include "Module/Cloud/Common/BatchChecking/BatchModelChecking.h"

#include "Sources/Utils/LogHub/LogHub.h"

#include <QSet>

#include <map>
#include <memory>

namespace cloud {

BatchModelChecking::BatchModelChecking(BatchModelCheckingInput input)
    : m_input(std::move(input))
{
}

BatchModelChecking::~BatchModelChecking()
{
    Wait();
}

void BatchModelChecking::Start()
{
    if (m_worker.joinable() && m_worker.get_id() == std::this_thread::get_id()) {
        LogHub::Log(QStringLiteral("BatchModelChecking: Start from its own worker refused"), false);
        return;
    }
    Wait();
    m_running = true;
    m_stop = false;
    m_wake.Reset();
    m_worker = std::thread([this] { Run(); });
}

bool BatchModelChecking::Cancel()
{
    const bool previous = m_stop.exchange(true);
    m_wake.Request();
    return previous;
}

bool BatchModelChecking::Wait()
{
    if (m_worker.joinable()) {
        if (m_worker.get_id() == std::this_thread::get_id()) {
            LogHub::Log(QStringLiteral("BatchModelChecking: Wait from its own worker refused"), false);
            return m_running.load();
        }
        m_worker.join();
        m_worker = std::thread();
    }
    const bool previous = m_running.exchange(false);
    m_stop = false;
    return previous;
}

void BatchModelChecking::ReportProgress(double fraction)
{
    if (m_input.progress)
        m_input.progress(fraction);
}

void BatchModelChecking::ReportResult(const BatchModelCheckingResult& result)
{
    if (m_input.result)
        m_input.result(result);
    m_running = false;
    m_stop = false;
}

void BatchModelChecking::Run()
{
    const int total = m_input.tasks.size();
    std::map<int, std::unique_ptr<ModelStatusChecker>> checkers;
    for (auto it = m_input.tasks.constBegin(); it != m_input.tasks.constEnd(); ++it)
        checkers[it.key()] = std::make_unique<ModelStatusChecker>(m_input.user, it.key(), it.value());
    const std::shared_ptr<const CheckingClock> clock = CheckingClock::Current();

    BatchModelCheckingResult result;
    for (;;) {
        if (m_stop) {
            result.canceled = true;
            break;
        }
        QSet<int> finished;
        for (auto& entry : checkers) {
            if (m_stop) {
                result.canceled = true;
                break;
            }
            std::optional<ModelCheckingResult> outcome = entry.second->Check();
            if (!outcome)
                continue;
            finished.insert(entry.first);
            result.results.insert(entry.first, *outcome);
            LogHub::Log(QStringLiteral("Fill checking result: %1 / %2").arg(result.results.size()).arg(total), false);
            ReportProgress(static_cast<double>(result.results.size()) / total);
        }
        if (result.canceled)
            break;
        for (int index : finished)
            checkers.erase(index);
        if (checkers.empty()) {
            LogHub::Log(QStringLiteral("Checking Tasks Are empty"), false);
            break;
        }
        if (result.results.size() >= total)
            break;
        // Sleep until the earliest checker is due; a checker without a
        // schedule is due at once.
        std::optional<int64_t> earliest;
        for (const auto& entry : checkers) {
            const std::optional<int64_t> next = entry.second->NextAttemptTime();
            if (!next) {
                earliest.reset();
                break;
            }
            if (!earliest || *next < *earliest)
                earliest = next;
        }
        if (earliest)
            clock->SleepUntil(*earliest, &m_wake);
    }
    if (!result.canceled)
        LogHub::Log(QStringLiteral("Will report checking result: %1 / %2").arg(result.results.size()).arg(total),
                    false);
    ReportResult(result);
}

} // namespace cloud
