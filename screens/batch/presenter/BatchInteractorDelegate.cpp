/*
 * Gates the cloud reports on the presenter's running job before passing them on. Progress and
 * cancellation need only that test, while a finished or failed upload must also obtain the
 * upload's outcome from the presenter. A null presenter counts as not running.
 */
#include "screens/batch/presenter/BatchInteractorDelegate.h"

#include "screens/batch/presenter/BatchPresenter.h"

bool BatchInteractorDelegate::Running() const
{
    return m_presenter && m_presenter->IsJobRunning();
}

void BatchInteractorDelegate::OnUploadFinished(SharedUserInfo info, QString id)
{
    // The running test comes first, so a report between runs leaves the presenter's outcome state
    // untouched.
    if (Running() && m_presenter->TakeModelUploadOutcome())
        m_presenter->OnModelUploaded(std::move(info), std::move(id));
}

void BatchInteractorDelegate::OnUploadError(QString error)
{
    if (Running() && m_presenter->TakeModelUploadOutcome())
        m_presenter->OnUploadingFailed(std::move(error));
}

void BatchInteractorDelegate::OnUploadProgress(float progress)
{
    if (Running())
        m_presenter->OnUploadProgress(progress);
}

// Takes no outcome: while a job runs, the cancellation goes straight to the presenter.
void BatchInteractorDelegate::OnUploadCanceled()
{
    if (Running())
        m_presenter->OnUploadingCanceled();
}

void BatchInteractorDelegate::OnPostProcessProgress(float progress)
{
    if (Running())
        m_presenter->OnPostProcessProgress(progress);
}

void BatchInteractorDelegate::OnBinaryUploadProgress(float progress)
{
    if (Running())
        m_presenter->OnBinaryUploadProgress(progress);
}

void BatchInteractorDelegate::OnPreviewUploadProgress(float progress)
{
    if (Running())
        m_presenter->OnPreviewUploadProgress(progress);
}

void BatchInteractorDelegate::OnTextureUploadProgress(float progress)
{
    if (Running())
        m_presenter->OnTextureUploadProgress(progress);
}
