#pragma once

#include <atomic>
#include <functional>
#include <thread>

namespace vpack {

// The one worker thread and cancel flag of a preparer or packer. A run
// first waits for the previous worker; waiting from the worker itself (a
// completion or progress function starting another run) is refused rather
// than deadlocking.
class PackWorker
{
public:
    PackWorker() = default;
    PackWorker(const PackWorker&) = delete;
    PackWorker& operator=(const PackWorker&) = delete;
    // Waits for the worker; a worker that destroys its own owner is let go.
    ~PackWorker();

    // False when called on the worker thread itself.
    bool WaitForPrevious();
    // Starts a new worker; the previous one must have been waited for.
    void Start(std::function<void()> body);
    // Sets the flag, then waits for the worker unless called from it.
    void Cancel();

    bool OnWorkerThread() const;
    bool IsCanceled() const { return m_canceled.load(); }
    void ClearCancel() { m_canceled = false; }
    void SetCancel() { m_canceled = true; }

private:
    std::thread m_thread;
    std::atomic<bool> m_canceled{false};
};

} // namespace vpack
