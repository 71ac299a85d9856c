#include "screens/cloud/upload3dview/PollingOptions.h"

#include "Module/Cloud/Common/CloudUtils/CloudUtils.h"
#include "widgets/messagebox/ShowMessageFromAnyThread.h"

void FromDialogOptions(const UploadDialogOptions& options, cloud::model3dview::ViewDescription& description)
{
    CloudModelParams base;
    cloud::CloudUtils::ToModelParams(description, base);
    cloud::CloudUtils::ToViewDescription(ToCloudModelParams(options, base), description);
}

QByteArray FillColorText(const UploadFillColor& color)
{
    return QStringLiteral("#%1%2%3")
        .arg(color.red, 2, 16, QLatin1Char('0'))
        .arg(color.green, 2, 16, QLatin1Char('0'))
        .arg(color.blue, 2, 16, QLatin1Char('0'))
        .toUpper()
        .toLatin1();
}

QByteArray MatchedBackgroundColor(const QByteArray& colorText)
{
    return cloud::CloudUtils::GetJpegBackgroundColor(cloud::AdjustBackgroundColor(colorText));
}

bool CheckUploadAccount(const SharedUserInfo& user)
{
    if (user && user->IsValid())
        return true;
    ShowMessageFromAnyThread(QStringLiteral("#UserTokenProblem"));
    return false;
}
