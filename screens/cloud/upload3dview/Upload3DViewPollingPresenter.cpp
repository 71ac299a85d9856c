#include "screens/cloud/upload3dview/Upload3DViewPollingPresenter.h"

#include "Sources/Utils/RegService/RegService.h"
#include "widgets/messagebox/ShowMessageFromAnyThread.h"

int Upload3DViewPollingPresenter::Poll(cloud::model3dview::PollingResult& result)
{
    const SharedUserInfo user = RegService::Instance().GetCurrentUser();
    if (!user || user->jwt.isEmpty()) {
        ShowMessageFromAnyThread(QStringLiteral("#UserTokenProblem"));
        return cloud::model3dview::PollingUserTokenProblem;
    }
    result.user = user;
    return cloud::model3dview::PollingOk;
}
