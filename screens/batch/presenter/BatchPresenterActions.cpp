#include "screens/batch/presenter/BatchPresenter.h"

#include "Module/Cloud/Common/Model3DView/Generator.h"

#include "screens/account/SignInGate.h"
#include "screens/account/tokens/UserTokensPresenter.h"
#include "screens/batch/list/BatchModel.h"
#include "screens/batch/presenter/BatchInteractor.h"
#include "screens/browser/manager/FileBrowsingManager.h"
#include "screens/settings/datafolders/VexaDataFolders.h"
#include "Sources/Utils/Languages/VexaPhrases.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/VexaInit/Storage/TemporaryStorage.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"

#include <QCheckBox>

#include <set>

namespace {

void ShowBox(const QString& key, QWidget* parent)
{
    VexaMessageBox box(QString(), key, parent);
    ExecMessageBox(&box);
}

} // namespace

void BatchPresenter::OpenOrReshowScreen()
{
    m_view->SetContentVisible(false);
    m_view->HideSearch();
    PrepareCloudManager();
    if (IUserTokensView* tokens = m_view->GetUserTokensView()) {
        m_userTokensPresenter = std::make_shared<UserTokensPresenter>();
        tokens->SetDelegate(m_userTokensPresenter);
        m_userTokensPresenter->OnLogIn(tokens, this);
    }
    m_view->CreateUploadProgress();
    if (const ModeStartupObject storage = m_view->GetStartupObject())
        m_startupObject = storage->Get();
}

void BatchPresenter::PrepareCloudManager()
{
    m_interactor->CreateCloudManager();
}

void BatchPresenter::OnAfterOpen()
{
    PrepareCloudManager();
}

void BatchPresenter::OnWindowLoaded()
{
    if (!ReloadBrowser()) {
        ShowBox(QStringLiteral("#VexaBrowserNoSavedScans"), m_view.get());
        OnBrowserLoadingFinished();
    }
    if (QCheckBox* box = m_view->GetCheckAllBox())
        box->setChecked(false);
}

bool BatchPresenter::ReloadBrowser()
{
    if (!VexaDataFolders::AskFolder(nullptr) || !m_browsingManager)
        return false;
    m_view->ShowProgressDialog(QString(), VexaPhrases::Loading(), false, 0, 100);
    const bool started = m_browsingManager->StartLoading();
    if (!started)
        m_view->CloseProgressDialog();
    return started;
}

void BatchPresenter::OnBrowserLoadingFinished()
{
    LogHub::Log(QStringLiteral("BatchView::OnBrowserLoadingFinished"), false);
    if (m_browsingManager && m_browsingManager->HasNewerVersionFiles())
        ShowBox(QStringLiteral("#VexaBrowserHasNewFormatScans"), m_view.get());
    m_view->CloseProgressDialog();
    m_view->ClearSearch();
    m_view->ShowSearch();
    UpdateZoomOptions();
    m_view->SetEnabledButtons(true);
    m_view->SetContentVisible(true);
    m_view->BuildViews();
    m_view->UpdateControls(IsBrowserEmpty());
}

void BatchPresenter::RemoveSelected()
{
    const std::vector<int> rows = m_view->GetSelectedRows();
    BatchModel* model = m_view->GetBatchModel();
    if (rows.empty())
        m_view->ShowNoSelectionMessage();
    else if (model)
        model->RemoveItems(rows);
    m_view->ReselectSelectedRows();
    if (m_view->GetViewMode() != Sessions && RowCount() == 0)
        m_view->SetViewMode(Sessions);
    m_view->UpdateControls(IsBrowserEmpty());
}

void BatchPresenter::RemoveAll(bool quiet)
{
    if (RowCount() > 0)
        ReturnToSessions();
    else if (!quiet)
        ShowBox(QStringLiteral("#EmptyProcessingList"), m_view.get());
}

void BatchPresenter::OnHDZoomClicked()
{
    QCheckBox* hdZoom = m_view->GetHDZoomBox();
    QCheckBox* zoom = m_view->GetZoomBox();
    if (!hdZoom)
        return;
    if (SignInGate::Instance().EnsureSignedIn(m_view.get(), true, true) != 0) {
        if (hdZoom->isChecked() && zoom && !zoom->isChecked())
            zoom->setChecked(true);
    } else {
        hdZoom->setChecked(false);
    }
}

void BatchPresenter::OnSelectionChanged()
{
    SetCheckAllQuietly();
    m_view->UpdateSelectedItemsLabel();
}

void BatchPresenter::CancelProcessing()
{
    m_view->ShowPleaseWait();
    if (!m_jobRunning) {
        m_stopRequested = true;
        return;
    }
    m_cancelRequested = true;
    m_modelUploadAwaited = false;
    if (m_generator)
        m_generator->Cancel();
    if (m_modelChecking)
        m_modelChecking->Cancel();
    m_interactor->CancelUpload();
}
