#include "Module/Cloud/Common/UploadService/ModelReplacement.h"

#include "Module/Cloud/Common/UploadService/UploadService.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Translator/TranslationContexts.h"

namespace cloud {

namespace {

constexpr int kNotFound = 404;

ReplacementResult Failed(ReplacementCode code, const orbqApi::OrbError& error)
{
    ReplacementResult result;
    result.code = code;
    result.error = error;
    return result;
}

} // namespace

ReplacementResult CompleteModelReplacement(UploadService& service, const QString& newModelId,
                                           const ModelReplacement& replacement, int access)
{
    if (!replacement.IsWanted() || newModelId.isEmpty() || newModelId == replacement.oldModelId)
        return {};
    // The SKU stays with the old model until it is gone: the cloud would
    // refuse it to a second model.
    if (!service.DeleteModel(replacement.oldModelId) && service.GetLastError().Code() != kNotFound) {
        LogHub::Log(QStringLiteral("Replacing model %1: not deleted, the new model %2 keeps no SKU")
                        .arg(replacement.oldModelId, newModelId),
                    false);
        return Failed(ReplacementCode::oldModelKept, service.GetLastError());
    }
    CloudModelParams before;
    before.access = access;
    CloudModelParams after = before;
    after.alias = replacement.sku;
    if (!service.UpdateModel(newModelId, before, after)) {
        LogHub::Log(QStringLiteral("Replacing model %1: deleted, the new model %2 did not take its SKU")
                        .arg(replacement.oldModelId, newModelId),
                    false);
        return Failed(ReplacementCode::skuNotSet, service.GetLastError());
    }
    LogHub::Log(QStringLiteral("Model %1 replaced by %2").arg(replacement.oldModelId, newModelId), false);
    ReplacementResult result;
    result.code = ReplacementCode::replaced;
    return result;
}

QString ReplacementFailureText(const ReplacementResult& result, const QString& sku)
{
    QString key;
    if (result.code == ReplacementCode::oldModelKept)
        key = QStringLiteral("#ReplacementOldModelKept");
    else if (result.code == ReplacementCode::skuNotSet)
        key = QStringLiteral("#ReplacementSkuNotSet");
    else
        return QString();
    QString text = TranslatorMessage::Tr(key).arg(sku);
    const QString reason = result.error.GetUserMessage();
    if (!reason.isEmpty())
        text += QLatin1Char('\n') + reason;
    return text;
}

QString ReplacedModelKeptText(const QString& sku)
{
    return TranslatorMessage::Tr(QStringLiteral("#ReplacedModelKept")).arg(sku);
}

} // namespace cloud
