#include "screens/cloud/upload3dview/Upload3DViewBatchPollingPresenter.h"

#include "screens/cloud/upload3dview/PollingOptions.h"

Upload3DViewBatchPollingPresenter::Upload3DViewBatchPollingPresenter(UploadDialogOptions options,
                                                                     SharedUserInfo user, QString replacedModelId)
    : m_options(std::move(options)), m_user(std::move(user)), m_replacedModelId(std::move(replacedModelId))
{
}

int Upload3DViewBatchPollingPresenter::Poll(cloud::model3dview::PollingResult& result)
{
    using namespace cloud::model3dview;
    result.user = m_user;
    if (!CheckUploadAccount(result.user))
        return PollingUserTokenProblem;
    FromDialogOptions(m_options, result.viewDescription);
    result.replacement = cloud::ModelReplacement{m_replacedModelId, m_options.sku};
    result.viewDescription.backgroundColorText = MatchedBackgroundColor(result.viewDescription.backgroundColorText);
    return PollingOk;
}
