#include "Module/Cloud/Common/CloudManager/CloudManager.h"

#include "Module/Cloud/Common/CloudUtils/CloudDialogs.h"
#include "Module/Cloud/Common/CloudUtils/CloudUtils.h"
#include "Sources/Utils/Languages/VexaPhrases.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/OperatorPrompts/OperatorPrompt.h"

bool CloudManager::UploadBackground(const QString& path, QString& url)
{
    if (!m_user)
        return false;
    LogHub::Log(QStringLiteral("CloudManager | UploadBackground"), false);
    m_cancelled = false;
    vprogress::ShowPlate(VexaPhrases::Uploading(), VexaPhrases::Completed().toLower());

    // A service of this call only: a running upload or export keeps its own.
    auto service = std::make_unique<UploadService>();
    service->SetUserInfo(m_user);
    connect(service.get(), &UploadService::UpServiceProgress, this, &CloudManager::OnUploadModelProgress);
    bool ok = false;
    if (service->UploadBackgroundFile(path)) {
        const QStringList urls = service->GetDownloadUrls(service->GetModelId());
        if (!urls.isEmpty()) {
            url = urls.first();
            ok = true;
        }
    }
    operatorprompt::ShowMessage(ok ? QStringLiteral("#BackgroundUploaded") : service->GetLastError().GetUserMessage());
    disconnect(service.get(), nullptr, this, nullptr);
    vprogress::HidePlate();
    return ok;
}

bool CloudManager::EditUploadAttributes(CloudModelParams& attributes, QString& overrideId, bool zoomAllowed,
                                        bool backgroundImageEditable)
{
    const std::unique_ptr<clouddialogs::IUploadDialog> dialog = clouddialogs::MakeUploadDialog();
    if (!dialog)
        return false;
    dialog->SetOptions(ToUploadDialogOptions(attributes));
    const QString skuBefore = attributes.alias;
    while (dialog->ExecUpdate(zoomAllowed, backgroundImageEditable)) {
        attributes = ToCloudModelParams(dialog->GetOptions(), attributes);
        if (attributes.alias == skuBefore)
            return true;
        QString existingId;
        if (cloud::CloudUtils::CheckSku(attributes.alias, m_user, existingId))
            return true;
        if (clouddialogs::AskOverrideModel(existingId, attributes.alias, m_user)) {
            overrideId = existingId;
            return true;
        }
    }
    return false;
}

bool CloudManager::ChangeListingType(CloudModelParams& attributes)
{
    int access = attributes.access;
    if (!clouddialogs::AskListingType(access))
        return false;
    attributes.access = access;
    return true;
}

bool CloudManager::CheckSkuFormat(const QString& sku)
{
    return clouddialogs::ValidateSku(sku);
}
