#pragma once

#include "Sources/Utils/Tasks/AsyncJobs/IAsyncJobListener.h"

class ImportPhotosPresenter;

// Hands the photo importer's reports, on its worker thread, to the photo
// import.
class ImportPhotosInteractorDelegate : public IAsyncJobListener
{
public:
    explicit ImportPhotosInteractorDelegate(ImportPhotosPresenter* presenter) : m_presenter(presenter) {}

    void OnFinished(const AsyncJobStatus* status) override;
    void OnProgress(float fraction) override;

private:
    ImportPhotosPresenter* m_presenter;
};
