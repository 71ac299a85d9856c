#pragma once

#include "GUI/ui/batch/VexaBatchDialogForm.h"
#include "screens/batch/list/BatchItems.h"
#include "screens/batch/list/VexaTableViewWithDragAndDrop.h"
#include "screens/cloud/uploadprogress/VexaUploadProgress.h"
#include "screens/browser/IBrowserDialog.h"
#include "widgets/progress/ProgressDialogHolder.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class BatchListDelegate;
class BatchModel;
class IBatchViewDelegate;
class IUserTokensView;
class QCheckBox;
class QEvent;
class RevidovuzClass;

// The batch screen (view mode 37): the saved sessions as tiles over the
// processing list, the list's actions and the upload panel; the batch
// tool bar of the main window starts the runs. The view holds no batch
// logic: every action becomes one call on its delegate, which it holds
// weakly, and the presenter drives it back. GUI thread only.
class BatchView : public IBrowserDialog
{
    Q_OBJECT
public:
    BatchView(ModeDialogInfo listeners, std::weak_ptr<IBatchViewDelegate> delegate);
    ~BatchView() override;

    QWidget* ViewWidget() override;
    void Close() override;
    void SetEnabledButtons(bool enabled) override;
    void InitStyleSheet() override;
    void OnAfterOpen() override;
    // The main window's language change while the screen is open.
    void OnChangeEvent(QEvent* event) override;
    void CloseTable() override;
    void CreateModel(QWidget* parent) override;
    void CreateDelegate(QObject* parent) override;
    void FocusSearch() override;
    void RefreshTable() override;

    virtual void CreateBatchModel(QObject* parent);
    virtual void CreateBatchTable(QObject* parent);

    // 0 sessions, 1 videos, 2 photo folders; any other value throws
    // std::runtime_error and changes nothing.
    void SetViewMode(int mode);
    int GetViewMode() const { return m_viewMode; }
    void BuildViews();
    void UpdateControls(bool browserEmpty);
    void UpdateSelectedItemsLabel();
    void AddItems(BatchItems items);

    BatchModel* GetBatchModel() const { return m_batchModel.get(); }
    VexaTableViewWithDragAndDrop* GetTableView() const { return m_table; }
    std::vector<int> GetSelectedRows() const;
    void ReselectSelectedRows();
    QCheckBox* GetCheckAllBox() const;
    QCheckBox* GetApplyPresetBox() const;
    QCheckBox* GetZoomBox() const;
    QCheckBox* GetHDZoomBox() const;
    bool IsOverwriteChecked() const;
    IUserTokensView* GetUserTokensView() const;

    void ShowUploadProgress();
    void CreateUploadProgress();
    void HideUploadProgress();
    void SetUploadProgress(int current, int total);
    void SetUploadProgress(float current, float total);
    void SetUploadTitles(const QString& current, const QString& total);
    void ShowPleaseWait();
    float GetUploadProgressValue() const;
    VexaUploadProgress* UploadProgress() const { return m_uploadProgress; }

    void ShowProgressDialog(const QString& title, const QString& label, bool useDialog, int minimum, int maximum);
    void CloseProgressDialog();

    void ClearSearch() { IBrowserDialog::ClearSearch(); }
    void ShowSearch() { IBrowserDialog::ShowSearch(); }
    void HideSearch() { IBrowserDialog::HideSearch(); }
    void ResetFilter();
    void SetContentVisible(bool visible);
    void SetProfilesEnabled(bool enabled);
    void ShowNoSelectionMessage() { IBrowserDialog::ShowNoSelectionMessage(); }

    // Disables the main window's left tool bar and both panes for the
    // duration of the call; the work it starts may go on afterwards.
    void RunWithControlsDisabled(const std::function<void()>& action);

    const VexaBatchDialogForm& Form() const { return m_ui; }

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ConnectControls();
    void ConnectToolBar();
    void ApplyStyles();
    void Retranslate();
    void OnSearchEdited(const QString& text);
    void OnCheckAllClicked();
    void OnZoomClicked();
    void OnStartClicked();
    void OnBackClicked();
    void RefreshLists();
    // Puts the upload options under the account chooser when the panel is
    // too narrow for both side by side, and back beside it when it is not.
    void FitUploadChoices();
    RevidovuzClass* MainForm() const;
    // Runs the call on the delegate while the presenter is alive.
    void WithDelegate(const std::function<void(IBatchViewDelegate&)>& call) const;

    VexaBatchDialogForm m_ui;
    ProgressDialogHolder m_progress;
    std::weak_ptr<IBatchViewDelegate> m_viewDelegate;
    QPointer<VexaUploadProgress> m_uploadProgress;
    QPointer<VexaTableViewWithDragAndDrop> m_table;
    std::unique_ptr<BatchModel> m_batchModel;
    QPointer<BatchListDelegate> m_listDelegate;
    int m_viewMode = 0;
};
