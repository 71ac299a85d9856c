#pragma once

#include "Module/Cloud/Common/ModelStatus/CheckingClock.h"
#include "Module/Cloud/Common/ModelStatus/ModelStatusChecker.h"

#include <QHash>
#include <QMetaType>

#include <atomic>
#include <functional>
#include <thread>

namespace cloud {

struct BatchModelCheckingResult
{
    QHash<int, ModelCheckingResult> results; // by batch item index
    bool canceled = false;
};

struct BatchModelCheckingInput
{
    std::function<void(double)> progress;
    std::function<void(const BatchModelCheckingResult&)> result;
    QHash<int, QByteArray> tasks; // batch item index -> model id (UTF-8)
    SharedUserInfo user;
};

// Learns on one worker thread which of a batch's uploaded models the cloud
// has processed: one status checker per model, stepped in turn until each
// has reported. Between passes the worker sleeps until the earliest due
// attempt or a Cancel. The callbacks run on the worker and must neither
// destroy this object nor start it again.
class BatchModelChecking
{
public:
    explicit BatchModelChecking(BatchModelCheckingInput input);
    // Waits for a run in progress (without cancelling it).
    virtual ~BatchModelChecking();

    void Start();
    // Returns the previous stop flag (true on an object never started).
    bool Cancel();
    bool IsRunning() const { return m_running.load(); }
    bool IsCanceled() const { return m_stop.load(); }
    // Joins the worker; refused with a log line from the worker itself.
    // Returns the previous running flag.
    bool Wait();

private:
    void Run();
    void ReportProgress(double fraction);
    void ReportResult(const BatchModelCheckingResult& result);

    BatchModelCheckingInput m_input;
    std::thread m_worker;
    std::atomic<bool> m_stop{true};
    std::atomic<bool> m_running{false};
    StopToken m_wake; // raised by Cancel to end the idle sleep
};

} // namespace cloud

Q_DECLARE_METATYPE(cloud::BatchModelCheckingResult)
