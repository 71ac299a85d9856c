/*
 * Runs a command to its outcome: Execute is repeated while the camera answers busy, then a failure
 * goes to the error handler and either outcome to the event hub. The model is locked anew for each
 * attempt, so a camera that has gone ends the run with false and no event.
 */
#include "Sources/Device/Canon/Commands/ICommand.h"

#include <thread>

namespace canon {

namespace {
constexpr auto kBusyBudget = std::chrono::milliseconds(1000);
constexpr auto kBusyRetryPause = std::chrono::milliseconds(50);
} // namespace

bool ICommand::Run()
{
    for (;;) {
        const std::shared_ptr<CameraModel> model = m_context.model.lock();
        if (!model)
            return false;
        const sdk::EdsError code = Execute(*model);
        if (code == sdk::code::kOk) {
            PostEvent(EventProcessing::kCommandSucceeded, static_cast<uintptr_t>(GetType()));
            return true;
        }
        if (code == sdk::code::kDeviceBusy) {
            const auto now = std::chrono::steady_clock::now();
            if (!m_busySeen) {
                m_busySeen = true;
                m_firstBusyTime = now;
            }
            // Time counts from this object's first busy answer. Another one at 1000 ms still earns
            // a retry; at 1001 ms it is reported like other failures.
            if (now - m_firstBusyTime <= kBusyBudget) {
                std::this_thread::sleep_for(kBusyRetryPause);
                continue;
            }
        }
        if (m_context.errorHandler)
            m_context.errorHandler(CommandNameOf(GetType()), static_cast<int32_t>(code), false);
        PostEvent(EventProcessing::kCommandFailed, static_cast<uintptr_t>(GetType()));
        return false;
    }
}

void ICommand::PostEvent(int32_t event, uintptr_t argument) const
{
    if (const std::shared_ptr<EventProcessing> events = m_context.events.lock())
        events->Dispatch(event, argument);
}

sdk::EdsError ICommand::OnProgress(uint32_t percent, void* context, bool*)
{
    // The cast relies on ICommand staying the first base of the download commands, which pass
    // their this as context. The cancel flag is left untouched.
    if (context)
        static_cast<const ICommand*>(context)->PostEvent(EventProcessing::kDownloadProgress, percent);
    return 0;
}

} // namespace canon
