/*
 * Fills a table of callbacks with functions that create or run the concrete windows, then hands
 * the table over in one call. The callbacks capture nothing, so no window is built until a flow
 * invokes one.
 */
#include "screens/cloud/upload/CloudDialogsInstall.h"

#include "Module/Cloud/Common/CloudUtils/CloudDialogs.h"
#include "screens/cloud/upload/UploadDialogPresenter.h"
#include "screens/cloud/upload/VexaUpdateAccessDlg.h"
#include "screens/sku/SkuQuestions.h"
#include "widgets/snapshots/RenderSnapshots.h"
#include "widgets/waiting/WaiterForExport.h"
#include "widgets/waiting/WaitingForExportDialog.h"

#include <memory>
#include <utility>

namespace {

// Adapts WaiterForExport to the interface by plain forwarding. Each instance owns its waiter, so
// separate waits share no state here.
class DialogExportWait : public clouddialogs::IExportWait
{
public:
    void Run(std::function<void()> onShown, std::function<void()> onCanceled) override
    {
        m_waiter.Run(std::move(onShown), std::move(onCanceled));
    }
    void Finish() override { m_waiter.Finish(); }
    QWidget* Dialog() const override { return m_waiter.Dialog(); }

private:
    WaiterForExport m_waiter;
};

} // namespace

void InstallCloudDialogs()
{
    clouddialogs::CloudDialogs dialogs;
    dialogs.makeUploadDialog = [] { return std::make_unique<UploadDialogPresenter>(); };
    dialogs.makeExportWait = [] { return std::make_unique<DialogExportWait>(); };
    // The parameter carries the current choice in and the new one out; GetAccess is read only
    // after Exec has reported success.
    dialogs.askListingType = [](int& access) {
        VexaUpdateAccessDlg dialog;
        if (!dialog.Exec(access))
            return false;
        access = dialog.GetAccess();
        return true;
    };
    dialogs.askOverrideModel = [](const QString& modelId, const QString& sku, const SharedUserInfo& user) {
        return AskOverrideModel(modelId, sku, user);
    };
    dialogs.validateSku = [](const QString& sku) { return ValidateSku(sku, false); };
    dialogs.renderMeshPreview = [](bool plain, const QColor& background) {
        return RenderMeshPreview(plain, background);
    };
    clouddialogs::Install(std::move(dialogs));
}
