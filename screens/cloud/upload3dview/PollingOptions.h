#pragma once

#include "Module/Cloud/Common/Model3DView/Polling.h"
#include "Module/Cloud/Common/CloudUtils/UploadDialogOptions.h"

// The upload dialog's options written into the 3D View upload's options.
// Fields of the description the dialog has no place for keep their values.
void FromDialogOptions(const UploadDialogOptions& options, cloud::model3dview::ViewDescription& description);

// The fill colour as a hash and six hex digits, red first (no alpha).
QByteArray FillColorText(const UploadFillColor& color);

// The background colour text as the processed pages show it: through the
// current colour processing, then the upload's JPEG encoding.
QByteArray MatchedBackgroundColor(const QByteArray& colorText);

// True when an account is there and usable; else "#UserTokenProblem" is
// shown and waited for.
bool CheckUploadAccount(const SharedUserInfo& user);
