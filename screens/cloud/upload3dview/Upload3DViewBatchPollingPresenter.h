#pragma once

#include "Module/Cloud/Common/Model3DView/Polling.h"
#include "Module/Cloud/Common/CloudUtils/UploadDialogOptions.h"
#include "Sources/Utils/RegService/UserInfo.h"

// The polling step of one batch item's 3D View upload: the options the
// batch holds for the item and the account of its client token, no dialog.
// An account that cannot be used shows "#UserTokenProblem" (5). With a
// replaced model id, the upload replaces that model, which holds the item's
// SKU.
class Upload3DViewBatchPollingPresenter : public cloud::model3dview::IPollingDelegate
{
public:
    Upload3DViewBatchPollingPresenter(UploadDialogOptions options, SharedUserInfo user,
                                      QString replacedModelId = QString());

    int Poll(cloud::model3dview::PollingResult& result) override;

private:
    const UploadDialogOptions m_options;
    const SharedUserInfo m_user;
    const QString m_replacedModelId;
};
