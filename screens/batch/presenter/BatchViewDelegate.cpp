#include "screens/batch/presenter/BatchViewDelegate.h"

#include "screens/batch/presenter/BatchPresenter.h"

void BatchViewDelegate::AddSelected() { m_presenter->AddSelected(); }
void BatchViewDelegate::AddAll() { m_presenter->AddAll(); }
void BatchViewDelegate::StartVideoImport() { m_presenter->StartVideoImport(); }
void BatchViewDelegate::StartPhotoImport() { m_presenter->StartPhotoImport(); }
void BatchViewDelegate::AddVideos() { m_presenter->AddVideos(); }
void BatchViewDelegate::AddPhotoFolders() { m_presenter->Add360PhotosForImport(); }
void BatchViewDelegate::RemoveSelected() { m_presenter->RemoveSelected(); }
void BatchViewDelegate::OnWindowLoaded() { m_presenter->OnWindowLoaded(); }
void BatchViewDelegate::RemoveAll(bool quiet) { m_presenter->RemoveAll(quiet); }
void BatchViewDelegate::OnHDZoomClicked() { m_presenter->OnHDZoomClicked(); }
void BatchViewDelegate::OnSelectionChanged() { m_presenter->OnSelectionChanged(); }
void BatchViewDelegate::SetMotion(bool motion) { m_presenter->SetMotion(motion); }
void BatchViewDelegate::SetPrivate(bool isPrivate) { m_presenter->SetPrivate(isPrivate); }
void BatchViewDelegate::CheckSku() { m_presenter->CheckSku(); }
void BatchViewDelegate::Upload() { m_presenter->Upload(); }
void BatchViewDelegate::ApplyPreset() { m_presenter->ApplyPreset(); }
void BatchViewDelegate::CancelProcessing() { m_presenter->CancelProcessing(); }
void BatchViewDelegate::OnClose() { m_presenter->OnClose(); }
void BatchViewDelegate::SetPublic() { m_presenter->SetPublic(); }
void BatchViewDelegate::OnAfterOpen() { m_presenter->OnAfterOpen(); }
void BatchViewDelegate::ReturnToSessions() { m_presenter->ReturnToSessions(); }

std::shared_ptr<IBrowsingManager> BatchViewDelegate::GetBrowsingManager()
{
    return m_presenter->GetBrowsingManager();
}

int BatchViewDelegate::GetImportState()
{
    return m_presenter->GetImportState();
}
