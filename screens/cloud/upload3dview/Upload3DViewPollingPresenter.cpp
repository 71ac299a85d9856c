#include "screens/cloud/upload3dview/Upload3DViewPollingPresenter.h"

#include "Module/Cloud/Common/CloudUtils/CloudUtils.h"
#include "screens/cloud/upload3dview/PollingOptions.h"

int Upload3DViewPollingPresenter::Poll(cloud::model3dview::PollingResult& result)
{
    using namespace cloud::model3dview;
    result.user.reset();
    CloudModelParams params;
    cloud::CloudUtils::ToModelParams(result.viewDescription, params);
    if (m_typed && m_typed->kept) {
        params.name = m_typed->title;
        params.alias = m_typed->sku;
        params.description = m_typed->description;
    }
    ViewDescription& description = result.viewDescription;
    if (!cloud::CloudUtils::ShowUploadDialog(params, result.user, 1, result.replacement)) {
        // The session keeps the operator's player and hologram choices even
        // though nothing is uploaded.
        description.playerSettings.startViewFrame = params.startViewFrame;
        description.playerSettings.autoRotateTime = params.autoRotateTime;
        description.playerSettings.rotateMode = params.rotateMode;
        description.playerSettings.ttc = params.ttc;
        description.arFlag = params.arEnabled;
        return PollingUserCanceled;
    }
    if (m_typed)
        *m_typed = TypedUploadTexts{true, params.name, params.alias, params.description};
    if (!CheckUploadAccount(result.user))
        return PollingUserTokenProblem;
    cloud::CloudUtils::ToViewDescription(params, description);
    if (params.maskEnabled) {
        UploadFillColor fill;
        fill.red = params.maskColor[0];
        fill.green = params.maskColor[1];
        fill.blue = params.maskColor[2];
        description.backgroundColorText = FillColorText(fill);
    }
    description.backgroundColorText = MatchedBackgroundColor(description.backgroundColorText);
    return PollingOk;
}
