#pragma once

// The outcome of one job of AsyncJobRunner.
struct AsyncJobStatus
{
    bool succeeded = false;
    // The photo series turns the other way (its content moves leftward).
    bool reversed = false;
};

// Listener of AsyncJobRunner, held weakly. Both calls come on the job
// thread: a listener forwards to the GUI thread itself.
class IAsyncJobListener
{
public:
    virtual ~IAsyncJobListener() = default;
    // Once per job, when the listener is alive at the end of the job.
    virtual void OnFinished(const AsyncJobStatus* status) = 0;
    // fraction: photos done / photos, 0..1.
    virtual void OnProgress(float fraction) = 0;
};
