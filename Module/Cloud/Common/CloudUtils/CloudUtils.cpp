/*
 * Runs the upload dialog in a loop, so that a declined replacement brings the same dialog back
 * instead of ending the upload. Each accepted round copies the dialog's options into the caller's
 * parameters, then resolves the account behind the chosen token, then looks the SKU up as that
 * account, and each step needs the result of the one before. A yes to the replace question is only
 * recorded in the replacement record.
 */
#include "Module/Cloud/Common/CloudUtils/CloudUtils.h"

#include "Module/Cloud/Common/CloudUtils/ClientTokens.h"
#include "Module/Cloud/Common/CloudUtils/CloudDialogs.h"
#include "Module/Cloud/Common/UploadService/UploadService.h"
#include "Sources/Utils/OperatorPrompts/OperatorPrompt.h"
#include "Sources/Utils/RegService/RegService.h"
#include "Sources/Utils/Translator/TranslationContexts.h"

namespace cloud {
namespace CloudUtils {

namespace {

constexpr int kNotFound = 404;

// The account of the token chosen in the dialog: the signed-in user when no
// other token was chosen, else the account the token belongs to (empty when
// the sign-in service does not know it).
SharedUserInfo UserForToken(const QString& token)
{
    const SharedUserInfo current = RegService::Instance().GetCurrentUser();
    if (token.isEmpty() || (current && current->jwt == token))
        return current;
    return UserForClientToken(token);
}

// A left dialog still hands back its advanced choices.
void TakePlayerSettings(const UploadDialogOptions& from, CloudModelParams& to)
{
    to.startViewFrame = from.player.startViewFrame;
    to.autoRotateTime = from.player.autorotateTime;
    to.rotateMode = from.player.rotateMode;
    to.ttc = from.player.ttc;
    to.arEnabled = from.uploadARHologram;
}

} // namespace

bool ShowUploadDialog(CloudModelParams& params, SharedUserInfo& user, int dialogKind,
                      ModelReplacement& replacement)
{
    // Cleared first, so that a choice from an earlier call can't survive a path that returns
    // without one.
    replacement = ModelReplacement();
    const std::unique_ptr<clouddialogs::IUploadDialog> dialog = clouddialogs::MakeUploadDialog();
    if (!dialog)
        return false;
    dialog->SetOptions(ToUploadDialogOptions(params));
    while (dialog->ExecUpload(dialogKind == 1)) {
        // params is its own base here: fields the dialog doesn't return, such as previewSize and
        // noUploadType, keep their values through every round.
        params = ToCloudModelParams(dialog->GetOptions(), params);
        user = UserForToken(dialog->GetChosenToken());
        if (!user || !user->IsValid())
            return true;
        QString existingId;
        // existingId is filled only when this returns false, so the question below always has an
        // id to name.
        if (CheckSku(params.alias, user, existingId))
            return true;
        if (AskReplaceModel(existingId, user, params.alias)) {
            replacement = ModelReplacement{existingId, params.alias};
            return true;
        }
    }
    // After a declined replacement, params already holds that round's title, SKU and other
    // options, and user its account. Leaving the dialog then refreshes only the player fields and
    // the AR flag.
    TakePlayerSettings(dialog->GetOptions(), params);
    return false;
}

bool CheckSku(const QString& sku, const SharedUserInfo& user, QString& modelId)
{
    if (sku.isEmpty())
        return true;
    UploadService service;
    service.SetUserInfo(user);
    QString found;
    if (service.GetModelIdByKey(sku, found)) {
        modelId = found;
        return false;
    }
    const orbqApi::OrbError error = service.GetLastError();
    // A 404 is the ordinary answer for a free SKU and stays silent. Other errors are shown, yet
    // the upload may still go on.
    if (error.Code() != kNotFound) {
        operatorprompt::ShowMessage(TranslatorMessage::Tr(QStringLiteral("#SKUCheckProblem")) + QLatin1Char('\n') +
                                    error.GetUserMessage());
    }
    return true;
}

bool AskReplaceModel(const QString& modelId, const SharedUserInfo& user, const QString& sku)
{
    return clouddialogs::AskOverrideModel(modelId, sku, user);
}

} // namespace CloudUtils
} // namespace cloud
