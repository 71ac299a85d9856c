#pragma once

#include "Module/Cloud/Common/CloudUtils/UploadDialogOptions.h"
#include "Sources/Utils/RegService/UserInfo.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

// What the cloud flows show the operator while they run: the upload dialog,
// the "Change Listing Type" dialog, the SKU questions, the mesh preview
// rendered for a new background and the export wait. The screens own these
// windows; start-up installs them (InstallCloudDialogs in
// screens/cloud/upload). Until then, and in runs that install nothing, a
// dialog counts as left, a question as declined, a SKU as refused, the
// preview is null and the export wait runs without a window.
namespace clouddialogs {

// One run of the upload dialog. GUI thread.
class IUploadDialog
{
public:
    virtual ~IUploadDialog() = default;
    virtual void SetOptions(const UploadDialogOptions& options) = 0;
    // 1 accepted, 0 cancelled; the record is collected before the accept.
    virtual int ExecUpload(bool is3DView) = 0;
    // 1 accepted, 0 cancelled; the record is collected after either.
    virtual int ExecUpdate(bool zoomAllowed, bool backgroundImageEditable) = 0;
    virtual UploadDialogOptions GetOptions() const = 0;
    // The chosen client token or the signed-in user's own; empty while
    // nobody is signed in.
    virtual QString GetChosenToken() const = 0;
};

// An export's wait behind a modal window. Run shows it and returns when it
// is hidden; onShown runs inside its modal loop once it has appeared; a
// cancel runs onCanceled, which must end the wait with Finish as well. Make
// and run it on the GUI thread; Finish may come from any thread while the
// wait lives.
class IExportWait
{
public:
    virtual ~IExportWait() = default;
    virtual void Run(std::function<void()> onShown, std::function<void()> onCanceled) = 0;
    virtual void Finish() = 0;
    // The window it shows, for scripted runs; null when it shows none.
    virtual QWidget* Dialog() const = 0;
};

// The screens' side; an empty member keeps the behaviour without a window.
struct CloudDialogs
{
    std::function<std::unique_ptr<IUploadDialog>()> makeUploadDialog;
    std::function<std::unique_ptr<IExportWait>()> makeExportWait;
    // The listing-type dialog preset to access: true on Update with the
    // chosen type in access.
    std::function<bool(int& access)> askListingType;
    // Whether to overwrite the account's model that has the SKU.
    std::function<bool(const QString& modelId, const QString& sku, const SharedUserInfo& user)> askOverrideModel;
    // The SKU rule; a refused SKU is explained to the operator.
    std::function<bool(const QString& sku)> validateSku;
    // The mesh view as an upload preview over the background.
    std::function<QImage(bool plain, const QColor& background)> renderMeshPreview;
};

// Any thread; replaces every member installed before.
void Install(CloudDialogs dialogs);

// Null without an installed dialog.
std::unique_ptr<IUploadDialog> MakeUploadDialog();
// Never null: without an installed one, a wait that runs its own event loop
// and shows nothing.
std::unique_ptr<IExportWait> MakeExportWait();
bool AskListingType(int& access);
bool AskOverrideModel(const QString& modelId, const QString& sku, const SharedUserInfo& user);
bool ValidateSku(const QString& sku);
QImage RenderMeshPreview(bool plain, const QColor& background);

} // namespace clouddialogs
