#pragma once

#include "screens/batch/presenter/IBatchViewDelegate.h"

class BatchPresenter;

// The screen's calls handed to the presenter one for one. The runs the
// presenter does not offer yet do nothing.
class BatchViewDelegate : public IBatchViewDelegate
{
public:
    explicit BatchViewDelegate(BatchPresenter* presenter) : m_presenter(presenter) {}

    void AddSelected() override;
    void RemoveSelected() override;
    void OnWindowLoaded() override;
    void AddAll() override;
    void CheckSku() override;
    void RemoveAll(bool quiet) override;
    void OnHDZoomClicked() override;
    void OnSelectionChanged() override;
    void SetMotion(bool motion) override;
    void SetPrivate(bool isPrivate) override;
    void Upload() override;
    void ApplyPreset() override;
    void StartVideoImport() override;
    void StartPhotoImport() override;
    void CancelProcessing() override;
    void OnClose() override;
    void AddVideos() override;
    void AddPhotoFolders() override;
    void SetPublic() override;
    void OnAfterOpen() override;
    void ReturnToSessions() override;
    std::shared_ptr<IBrowsingManager> GetBrowsingManager() override;
    int GetImportState() override;

private:
    BatchPresenter* m_presenter;
};
