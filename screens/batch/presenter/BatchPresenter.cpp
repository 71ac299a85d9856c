#include "screens/batch/presenter/BatchPresenter.h"

#include "screens/batch/list/BatchItems.h"
#include "screens/batch/list/BatchModel.h"
#include "screens/batch/log/VexaBatchLog.h"
#include "screens/batch/presenter/IBatchViewDelegate.h"

BatchPresenter::BatchPresenter(ModeDialogInfo listeners)
    : m_view(std::make_unique<BatchView>(std::move(listeners), m_viewDelegate))
    , m_uploadProgress(std::make_shared<BatchUploadProgress>(m_view->ViewWidget()))
{
}

BatchPresenter::~BatchPresenter() = default;

void BatchPresenter::Open(SharedTransmittedContainer data)
{
    m_data = std::move(data);
    m_view->BuildViews();
    m_view->UpdateControls(true);
}

void BatchPresenter::Close()
{
    m_data.reset();
    m_uploadProgress->Finish();
    m_view->CloseTable();
    m_view->SetViewMode(Sessions);
    m_view->SetProfilesEnabled(true);
}

void BatchPresenter::ShowBatchLog()
{
    BatchModel* model = m_view->GetBatchModel();
    BatchLogModel::Entries entries;
    for (int row = 0; model && row < model->GetItemsCount(); ++row)
        entries.push_back(model->GetSpItem(row));
    VexaBatchLog log(m_view.get());
    log.ShowLog(entries);
}
