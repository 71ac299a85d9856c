#pragma once

#include "Sources/Utils/Tasks/AsyncJobs/IAsyncJobListener.h"
#include "video/processing/import/VideoProcessingParams.h"
#include "video/processing/loading/VideoLoadingParams.h"

#include <condition_variable>
#include <mutex>

class BatchPresenter;

// A worker's wait for the GUI thread's answer. The worker posts its
// question and waits; the GUI thread answers, or the presenter, going away,
// releases every waiter with the fallback, so a worker never outlives it
// blocked on a thread that is joining it.
class BatchHandoff
{
public:
    // Opens a new question; the answer of an earlier one is forgotten.
    void Open();
    void Answer(int value);
    // Blocks until answered or released; the fallback when released.
    int Wait(int fallback);
    void Release();

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_answered = false;
    bool m_released = false;
    int m_value = 0;
};

// The photo importer's listener: forwards to the presenter's queued signals
// and holds the job thread until the GUI thread has saved the container.
class BatchPhotoImportDelegate : public IAsyncJobListener
{
public:
    explicit BatchPhotoImportDelegate(BatchPresenter* presenter) : m_presenter(presenter) {}
    void OnFinished(const AsyncJobStatus* status) override;
    void OnProgress(float fraction) override;
    BatchHandoff& Handoff() { return m_handoff; }

private:
    BatchPresenter* m_presenter;
    BatchHandoff m_handoff;
};

// The video loader's and the video processing's delegate of the batch,
// called on their threads.
class BatchVideoImportDelegate : public revidovuz::IVideoLoaderDelegate, public revidovuz::IVideoProcessingDelegate
{
public:
    explicit BatchVideoImportDelegate(BatchPresenter* presenter) : m_presenter(presenter) {}
    void OnVideoLoadingProgress(double fraction) override;
    void OnVideoLoadingComplete(const revidovuz::VideoLoadingResult& result) override;
    int OnCacheGenerationFailed() override;
    void OnVideoProcessingError() override;
    void OnVideoProcessingProgress(double fraction) override;
    void OnVideoProcessingComplete() override;
    BatchHandoff& Handoff() { return m_handoff; }

private:
    BatchPresenter* m_presenter;
    BatchHandoff m_handoff;
};
