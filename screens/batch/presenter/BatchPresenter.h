#pragma once

#include "screens/batch/presenter/BatchUploadProgress.h"
#include "screens/batch/presenter/BatchView.h"

#include <memory>

class IBatchViewDelegate;

// The batch screen's presenter. It has no hide or reshow of its own: the
// batch view stays as it is while another mode is shown.
class BatchPresenter
{
public:
    explicit BatchPresenter(ModeDialogInfo listeners);
    ~BatchPresenter();

    // Takes what the switch handed over (the batch's items, once they exist)
    // and builds the screen's panes.
    void Open(SharedTransmittedContainer data);
    // Returns the view to its first state and drops the running work.
    void Close();
    // The batch log over the screen with every entry of the list in row
    // order, as each run ends; returns once the operator closes it.
    void ShowBatchLog();

    BatchView* GetView() const { return m_view.get(); }
    SharedTransmittedContainer GetOpenedData() const { return m_data; }
    // Where the batch's uploads report their progress; the uploads hold it
    // weakly, so a report after the screen is gone is dropped.
    std::weak_ptr<BatchUploadProgress> GetUploadProgress() const { return m_uploadProgress; }

private:
    std::shared_ptr<IBatchViewDelegate> m_viewDelegate;
    std::unique_ptr<BatchView> m_view;
    std::shared_ptr<BatchUploadProgress> m_uploadProgress;
    SharedTransmittedContainer m_data;
};
