#pragma once

#include "screens/batch/list/BatchModel.h"
#include "screens/batch/presenter/BatchUploadProgress.h"
#include "screens/batch/list/VexaTableViewWithDragAndDrop.h"
#include "viewmodes/dialogs/IModeDialog.h"

#include <QPointer>

#include <memory>


// The batch screen's view: so far a page that names the screen and holds
// the processing list (the batch model in its table).
class BatchView : public IModeDialog
{
    Q_OBJECT
public:
    explicit BatchView(ModeDialogInfo listeners);
    ~BatchView() override;

    QWidget* ViewWidget() override;
    void Close() override {}

    BatchModel* GetBatchModel() const { return m_batchModel.get(); }
    VexaTableViewWithDragAndDrop* ProcessingList() const { return m_processingList; }

private:
    std::unique_ptr<BatchModel> m_batchModel;
    QPointer<QWidget> m_page;
    QPointer<VexaTableViewWithDragAndDrop> m_processingList;
};

// The batch screen's presenter. It has no hide or reshow of its own: the
// batch view stays as it is while another mode is shown.
class BatchPresenter
{
public:
    explicit BatchPresenter(ModeDialogInfo listeners);
    ~BatchPresenter();

    // Takes what the switch handed over (the batch's items, once they exist).
    void Open(SharedTransmittedContainer data);
    // Returns the view to its first state and drops the running work.
    void Close();

    IModeDialog* GetView() const { return m_view.get(); }
    SharedTransmittedContainer GetOpenedData() const { return m_data; }
    // Where the batch's uploads report their progress; the uploads hold it
    // weakly, so a report after the screen is gone is dropped.
    std::weak_ptr<BatchUploadProgress> GetUploadProgress() const { return m_uploadProgress; }

private:
    std::unique_ptr<BatchView> m_view;
    std::shared_ptr<BatchUploadProgress> m_uploadProgress;
    SharedTransmittedContainer m_data;
};
