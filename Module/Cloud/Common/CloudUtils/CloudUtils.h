#pragma once

#include "Module/Cloud/Common/Model3DView/Polling.h"
#include "Module/Cloud/Common/UploadService/ModelReplacement.h"
#include "Module/Cloud/Common/UploadService/UploadContent.h"
#include "Sources/Utils/Languages/Edition.h"
#include "Sources/Utils/RegService/UserInfo.h"

#include <QByteArray>
#include <QString>

// What the model and 3D View upload flows share. The dialogs and questions
// run on the GUI thread, and so does the SKU look-up, which blocks it while
// its request runs; the colour matching and the statistics
// keep no state and may run on any thread.
namespace cloud {
namespace CloudUtils {

// Runs the upload dialog (kind 0 a model upload, 1 a 3D View upload) until
// the user leaves it or its SKU may be used. user receives the account
// chosen in the dialog. True when accepted and the upload may go on (also
// when that account is missing or unusable: the caller reports it); false
// when the dialog was left, which still takes the player settings and the AR
// flag over from it. replacement receives the account's model that holds
// the SKU when the user chose to replace it, else nothing: the caller
// stores the new model without the SKU and completes the replacement once
// it is stored whole (CompleteModelReplacement).
bool ShowUploadDialog(CloudModelParams& params, SharedUserInfo& user, int dialogKind,
                      ModelReplacement& replacement);

// True when the upload may go on: an empty SKU, no model with this SKU, or a
// look-up that failed (other than by 404, with a message box). False when a
// model with the SKU exists; modelId receives its id.
bool CheckSku(const QString& sku, const SharedUserInfo& user, QString& modelId);

// Asks whether to replace the model with the SKU. Nothing is deleted here:
// the model goes only once its replacement is stored. True when the user
// chose to replace it; false when the user declined.
bool AskReplaceModel(const QString& modelId, const SharedUserInfo& user, const QString& sku);

// Field-by-field copies between the dialog's record and the view
// description. The zoom flags and the level limit convert into each other;
// ToModelParams sets modelType to 0. Fields the other record lacks are left
// as they are.
void ToViewDescription(const CloudModelParams& params, model3dview::ViewDescription& description);
void ToModelParams(const model3dview::ViewDescription& description, CloudModelParams& params);

// The colour as it comes out of the 3D View upload's JPEG settings: "#" and
// six upper-case hex digits. A text that is no colour, or any failure of the
// round trip, gives the input unchanged.
QByteArray GetJpegBackgroundColor(const QByteArray& colorText);

// Sends the "upload" statistics event of the model to the error-report
// service: who uploaded (the signed-in user), the model's page and the free
// space of the VXM folder. The page address follows the edition (the
// build's unless told). Without a signed-in user or a given user it only
// logs why.
void CollectUploadStatistics(const SharedUserInfo& user, const QString& modelId,
                             bool regionalEdition = IsRegionalEdition());

} // namespace CloudUtils

// The colour after the current 3D View colour processing (one pixel through
// the engine's colour filter), so that a page background matches the
// processed photos: "#" and six upper-case hex digits. A text that is no
// colour, or no filter to pass it through, gives the input unchanged.
QByteArray AdjustBackgroundColor(const QByteArray& colorText);

} // namespace cloud
