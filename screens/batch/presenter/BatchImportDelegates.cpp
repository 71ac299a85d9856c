/*
 * Passes worker-thread reports on to the presenter and, in two callbacks, parks the worker until
 * it is answered or released. Those two open the question, tell the presenter and then wait, in
 * that order. One mutex guards the state that both threads touch.
 */
#include "screens/batch/presenter/BatchImportDelegates.h"

#include "screens/batch/presenter/BatchPresenter.h"

void BatchHandoff::Open()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // m_released stays as it is: after a release, later questions return without blocking.
    m_answered = false;
}

void BatchHandoff::Answer(int value)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_value = value;
        m_answered = true;
    }
    m_changed.notify_all();
}

int BatchHandoff::Wait(int fallback)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // The predicate catches an answer given before the wait began and ignores spurious wake-ups.
    // If both flags are set, the answer wins over the fallback.
    m_changed.wait(lock, [this] { return m_answered || m_released; });
    return m_answered ? m_value : fallback;
}

void BatchHandoff::Release()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_released = true;
    }
    m_changed.notify_all();
}

void BatchPhotoImportDelegate::OnFinished(const AsyncJobStatus* status)
{
    revidovuz::PhotoImporterResult result;
    // A null status counts as a failure with an unconfirmed direction.
    result.succeeded = status && status->succeeded;
    result.directionConfirmed = status && !status->reversed;
    // Opening after the presenter call could erase an answer already given and leave the worker
    // blocked.
    m_handoff.Open();
    m_presenter->OnImportImagesFinished(result);
    m_handoff.Wait(0);
}

void BatchPhotoImportDelegate::OnProgress(float fraction)
{
    m_presenter->OnImportImagesProgress(fraction);
}

void BatchVideoImportDelegate::OnVideoLoadingProgress(double fraction)
{
    m_presenter->OnVideoLoadingProgress(fraction);
}

void BatchVideoImportDelegate::OnVideoLoadingComplete(const revidovuz::VideoLoadingResult& result)
{
    m_presenter->OnVideoLoaded(result);
}

int BatchVideoImportDelegate::OnCacheGenerationFailed()
{
    m_handoff.Open();
    m_presenter->OnCacheGenerationFailed();
    // Released (the screen going away): the run stops.
    return m_handoff.Wait(0);
}

void BatchVideoImportDelegate::OnVideoProcessingError()
{
    m_presenter->OnVideoProcessingError();
}

void BatchVideoImportDelegate::OnVideoProcessingProgress(double fraction)
{
    m_presenter->OnVideoProcessingProgress(fraction);
}

void BatchVideoImportDelegate::OnVideoProcessingComplete()
{
    m_presenter->OnVideoProcessingComplete();
}
