#include "screens/cloud/upload3dview/Upload3DViewBatchPollingPresenter.h"

#include "screens/cloud/upload3dview/PollingOptions.h"

Upload3DViewBatchPollingPresenter::Upload3DViewBatchPollingPresenter(UploadDialogOptions options,
                                                                     SharedUserInfo user)
    : m_options(std::move(options)), m_user(std::move(user))
{
}

int Upload3DViewBatchPollingPresenter::Poll(cloud::model3dview::PollingResult& result)
{
    using namespace cloud::model3dview;
    result.user = m_user;
    if (!CheckUploadAccount(result.user))
        return PollingUserTokenProblem;
    FromDialogOptions(m_options, result.viewDescription);
    result.viewDescription.backgroundColorText = MatchedBackgroundColor(result.viewDescription.backgroundColorText);
    return PollingOk;
}
