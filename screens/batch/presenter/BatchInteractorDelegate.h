#pragma once

#include "screens/batch/presenter/IBatchInteractorDelegate.h"

class BatchPresenter;

// Hands the cloud door's reports to the presenter. Reports that arrive
// while no run is going (a cancellation that came after the run's end) are
// dropped, so an ended run is never ended again; so is a model upload's
// outcome that nobody waits for any more (one that was cancelled).
class BatchInteractorDelegate : public IBatchInteractorDelegate
{
public:
    explicit BatchInteractorDelegate(BatchPresenter* presenter) : m_presenter(presenter) {}

    void OnUploadFinished(SharedUserInfo info, QString id) override;
    void OnUploadError(QString error) override;
    void OnUploadProgress(float progress) override;
    void OnUploadCanceled() override;
    void OnExportProgress(float) override {}
    void OnPostProcessProgress(float progress) override;
    void OnBinaryUploadProgress(float progress) override;
    void OnPreviewUploadProgress(float progress) override;
    void OnTextureUploadProgress(float progress) override;

private:
    bool Running() const;

    BatchPresenter* m_presenter;
};
